/*
 * Loads the plan list, turns each record into a card of display texts and hands both lists to the
 * model in the same order. It also creates the form for a chosen row or for a new plan, and a
 * successful save there starts another fetch. The tab is the form's QObject parent, so a form
 * lives until releaseServiceForm() or the end of the tab.
 */
#include "screens/services/services_tab.h"

#include "core/api_service.h"
#include "screens/services/service_json.h"

#include <QPointer>
#include <QQmlEngine>

namespace {
using ServiceJson::dataOf;
using ServiceJson::textOr;
} // namespace

ServicesTab::ServicesTab(QObject *parent)
    : ScreenBackend(parent), m_services(new ServiceListModel(this)) {}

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
  // The tab may have been destroyed during the await; the lines below would then touch freed
  // members.
  if (!self)
    co_return;
  // A failed fetch leaves the model alone, so plans from an earlier fetch stay listed.
  if (!Results::isSuccess(result)) {
    setLoading(false);
    notifyFailure(QStringLiteral("فشل في جلب الخدمات: ") + Results::message(result));
    co_return;
  }
  QList<ServiceRecord> records = readList<ServiceRecord>(dataOf(result));
  QList<ServiceCard> cards;
  cards.reserve(records.size());
  for (const ServiceRecord &record : records)
    cards.append(_buildServiceCard(record, _durationText(record), _typeText(record)));
  m_services->replace(std::move(records), std::move(cards));
  setLoading(false);
}

QString ServicesTab::_translateUnit(const QString &unit) {
  if (unit == u"minutes")
    return QStringLiteral("دقائق");
  if (unit == u"hours")
    return QStringLiteral("ساعات");
  if (unit == u"months")
    return QStringLiteral("شهور");
  // "days" has no test of its own: it and any unknown unit end up here.
  return QStringLiteral("أيام");
}

QString ServicesTab::_durationText(const ServiceRecord &service) {
  return textOr(service.validityDays, QStringLiteral("0")) + u' ' +
         _translateUnit(textOr(service.validityUnit, QStringLiteral("days")));
}

QString ServicesTab::_typeText(const ServiceRecord &service) {
  const QString type = textOr(service.validityType, QString());
  if (type == u"realtime")
    return QStringLiteral("من أول تسجيل دخول");
  if (type == u"continuous")
    return QStringLiteral("مستمر");
  return QStringLiteral("وقت حقيقي");
}

ServiceCard ServicesTab::_buildServiceCard(const ServiceRecord &service,
                                           const QString &durationText, const QString &typeText) {
  ServiceCard card;
  card.named = !service.name.is_null();
  card.title = textOr(service.name, QStringLiteral("باقة بدون اسم"));
  card.validityText =
      QStringLiteral("صلاحية: ") + durationText + QStringLiteral(" (") + typeText + u')';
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
