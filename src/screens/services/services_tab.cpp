#include "screens/services/services_tab.h"

#include "core/api_service.h"
#include "core/app_language.h"
#include "screens/services/service_json.h"

#include <QPointer>
#include <QQmlEngine>

namespace {
using ServiceJson::dataOf;
using ServiceJson::textOr;
} // namespace

namespace {
QList<ServiceCard> cardsOf(const QList<ServiceRecord> &records) {
  QList<ServiceCard> cards;
  cards.reserve(records.size());
  for (const ServiceRecord &record : records)
    cards.append(ServicesTab::_buildServiceCard(record, ServicesTab::_durationText(record),
                                                ServicesTab::_typeText(record)));
  return cards;
}
} // namespace

ServicesTab::ServicesTab(QObject *parent)
    : ScreenBackend(parent), m_services(new ServiceListModel(this)) {
  connect(AppLanguage::instance(), &AppLanguage::changed, this,
          [this] { m_services->relabel(cardsOf(m_services->records())); });
}

void ServicesTab::setLoading(bool value) {
  if (m_loading == value)
    return;
  m_loading = value;
  Q_EMIT loadingChanged();
}

QCoro::Task<> ServicesTab::_fetch() {
  QPointer<ServicesTab> self(this);
  setLoading(true);
  const ApiResult result = co_await ApiService::getServices();
  if (!self)
    co_return;
  if (!Results::isSuccess(result)) {
    setLoading(false);
    notifyFailure(tr("فشل في جلب الخدمات: %1").arg(Results::message(result)));
    co_return;
  }
  QList<ServiceRecord> records = readList<ServiceRecord>(dataOf(result));
  QList<ServiceCard> cards = cardsOf(records);
  m_services->replace(std::move(records), std::move(cards));
  setLoading(false);
}

QString ServicesTab::_translateUnit(const QString &unit) {
  if (unit == u"minutes")
    //: A plan's validity unit, after its number.
    return tr("دقائق");
  if (unit == u"hours")
    //: A plan's validity unit, after its number.
    return tr("ساعات");
  if (unit == u"months")
    //: A plan's validity unit, after its number.
    return tr("شهور");
  //: A plan's validity unit, after its number.
  return tr("أيام");
}

QString ServicesTab::_durationText(const ServiceRecord &service) {
  const QString count = textOr(service.validityDays, QStringLiteral("0"));
  const QString unit = textOr(service.validityUnit, QStringLiteral("days"));
  // A whole number takes its unit in the number's own form where a language has several
  // ("1 hour", "2 hours"); the Arabic reads "<number> <unit>" as before.
  bool whole = false;
  const int n = count.toInt(&whole);
  if (!whole)
    return count + u' ' + _translateUnit(unit);
  if (unit == u"minutes")
    //: A plan's validity: its number and unit.
    return tr("%n دقائق", nullptr, n);
  if (unit == u"hours")
    //: A plan's validity: its number and unit.
    return tr("%n ساعات", nullptr, n);
  if (unit == u"months")
    //: A plan's validity: its number and unit.
    return tr("%n شهور", nullptr, n);
  //: A plan's validity: its number and unit.
  return tr("%n أيام", nullptr, n);
}

QString ServicesTab::_typeText(const ServiceRecord &service) {
  const QString type = textOr(service.validityType, QString());
  if (type == u"realtime")
    //: How a plan's validity counts: from the first sign-in.
    return tr("من أول تسجيل دخول");
  if (type == u"continuous")
    //: How a plan's validity counts: continuously (also while signed out).
    return tr("مستمر");
  //: How a plan's validity counts: real time.
  return tr("وقت حقيقي");
}

ServiceCard ServicesTab::_buildServiceCard(const ServiceRecord &service,
                                           const QString &durationText, const QString &typeText) {
  ServiceCard card;
  card.named = !service.name.is_null();
  card.title = textOr(service.name, tr("باقة بدون اسم"));
  //: A plan's validity: its duration, then how it counts in brackets.
  card.validityText = tr("صلاحية: %1 (%2)").arg(durationText, typeText);
  card.priceText = textOr(service.price, QStringLiteral("0"));
  return card;
}

void ServicesTab::showServiceForm(int row) {
  const QList<ServiceRecord> &records = m_services->records();
  if (row >= 0 && row < records.size())
    _showServiceForm(records.at(row));
  else
    _showServiceForm(std::nullopt);
}

// Takes the record by value, so the form keeps its copy when a later fetch replaces the model's
// lists.
ServiceFormWidget *ServicesTab::_showServiceForm(std::optional<ServiceRecord> service) {
  auto *form = new ServiceFormWidget(std::move(service), this);
  // Keeps the QML engine from garbage-collecting a form that the tab owns.
  QQmlEngine::setObjectOwnership(form, QQmlEngine::CppOwnership);
  form->setNotices(notices());
  form->setPlatform(platform());
  form->setAfterSave([this, form] {
    fetch();
    Q_EMIT form->closeRequested();
  });
  Q_EMIT serviceFormOpened(form);
  form->fetchRouters();
  return form;
}

void ServicesTab::releaseServiceForm(ServiceFormWidget *form) {
  // The parent test skips forms owned elsewhere. deleteLater() lets a handler still running on the
  // form return first.
  if (form && form->parent() == this)
    form->deleteLater();
}
