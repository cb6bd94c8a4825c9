#include "screens/services/services_tab.h"

#include "core/api_service.h"
#include "core/json_text.h"

#include <QPointer>
#include <QQmlEngine>

#include <cmath>
#include <limits>

namespace {
using json = nlohmann::ordered_json;

// Text form of a value, or `fallback` when it is null.
QString textOr(const json &value, const QString &fallback) {
  return value.is_null() ? fallback : textForm(value);
}

const json &dataOf(const ApiResult &result) {
  static const json null;
  if (!result.is_object())
    return null;
  const auto it = result.find("data");
  return it == result.end() ? null : *it;
}

// Typed numbers are read leniently: anything that is not a whole number gives nothing.
std::optional<qint64> wholeNumber(const QString &text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok, 10);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> realNumber(const QString &text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // NaN and infinities have no JSON form, so they count as unreadable.
  return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A stored quota as a whole number of megabytes; a real without a fraction counts as whole.
std::optional<qint64> storedMegabytes(const json &value) {
  if (value.is_number_float()) {
    const double real = value.get<double>();
    if (std::isfinite(real) && real == std::trunc(real) && std::abs(real) < 9.0e18)
      return qint64(real);
    return std::nullopt;
  }
  return wholeNumber(textForm(value));
}

// A stored rate as the form shows it: letters dropped, except a trailing "K". Saving appends
// "M" to a bare number, so dropping the "K" would turn 512 kbit/s into 512 Mbit/s unseen.
QString rateForField(const QString &piece) {
  QString digits = piece;
  digits.removeIf([](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
  const QString trimmed = piece.trimmed();
  if (trimmed.endsWith(u'K', Qt::CaseInsensitive) && !digits.trimmed().isEmpty())
    digits = digits.trimmed() + trimmed.back();
  return digits;
}

QString withRateUnit(const QString &rate) {
  if (rate.endsWith(u'M', Qt::CaseInsensitive) || rate.endsWith(u'K', Qt::CaseInsensitive))
    return rate;
  return rate + u'M';
}
} // namespace

// ---- the tab ----------------------------------------------------------------------------------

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
  if (!self)
    co_return;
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

ServiceFormWidget *ServicesTab::_showServiceForm(std::optional<ServiceRecord> service) {
  auto *form = new ServiceFormWidget(std::move(service), this);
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
  if (form && form->parent() == this)
    form->deleteLater();
}

// ---- the form ---------------------------------------------------------------------------------

ServiceFormWidget::ServiceFormWidget(std::optional<ServiceRecord> service, QObject *parent)
    : ScreenBackend(parent), m_service(std::move(service)), m_routers(new RouterListModel(this)) {
  if (m_service)
    prefill(*m_service);
}

void ServiceFormWidget::prefill(const ServiceRecord &service) {
  m_nameText = textOr(service.name, QString());

  const QString speed = textOr(service.speedLimit, QString());
  if (!speed.isEmpty() && speed.contains(u'/')) {
    const QStringList pieces = speed.split(u'/');
    m_uploadText = rateForField(pieces.at(0));
    if (pieces.size() >= 2)
      m_downloadText = rateForField(pieces.at(1));
  }

  m_durationText = textOr(service.validityDays, QStringLiteral("30"));
  m_validityUnit = textOr(service.validityUnit, QStringLiteral("days"));
  const QString type = textOr(service.validityType, QStringLiteral("uptime"));
  m_validityType = (type == u"realtime") ? type : QStringLiteral("uptime");
  m_priceText = textOr(service.price, QStringLiteral("0"));

  if (!service.dataLimitMb.is_null()) {
    const std::optional<qint64> megabytes = storedMegabytes(service.dataLimitMb);
    if (megabytes && *megabytes >= 1 && *megabytes % 1024 == 0) {
      m_dataLimitText = QString::number(*megabytes / 1024);
      m_dataUnit = QStringLiteral("GB");
    } else {
      // A quota that is not a whole number is still shown as it came, so the operator sees it.
      m_dataLimitText = megabytes ? QString::number(*megabytes) : textForm(service.dataLimitMb);
      m_dataUnit = QStringLiteral("MB");
    }
  }

  m_routerChoice = service.firstRouterId;
}

void ServiceFormWidget::setField(QString &field, const QString &value) {
  if (field == value)
    return;
  field = value;
  Q_EMIT fieldsChanged();
}

void ServiceFormWidget::setSaving(bool value) {
  if (m_saving == value)
    return;
  m_saving = value;
  Q_EMIT savingChanged();
}

void ServiceFormWidget::chooseRouter(int row) {
  const QList<RouterRecord> &routers = m_routers->routers();
  if (row < 0 || row >= routers.size() || m_routerChoice == routers.at(row).id)
    return;
  m_routerChoice = routers.at(row).id;
  Q_EMIT routerChoiceChanged();
}

QCoro::Task<> ServiceFormWidget::_fetchRouters() {
  QPointer<ServiceFormWidget> self(this);
  const ApiResult result = co_await ApiService::getRouters();
  if (!self)
    co_return;
  if (!Results::isSuccess(result))
    co_return;
  m_routers->replace(readList<RouterRecord>(dataOf(result)));
  // The choice is kept as it was; only where it sits in the list may have moved.
  Q_EMIT routerChoiceChanged();
}

ServiceBody ServiceFormWidget::body() const {
  ServiceBody body;
  body.name = m_nameText.trimmed();

  // A field of blanks counts as empty: "M" alone is no rate.
  const QString upload = m_uploadText.trimmed();
  const QString download = m_downloadText.trimmed();
  if (!upload.isEmpty() && !download.isEmpty())
    body.speedLimit = withRateUnit(upload) + u'/' + withRateUnit(download);

  if (!m_dataLimitText.isEmpty()) {
    std::optional<qint64> megabytes = wholeNumber(m_dataLimitText);
    if (megabytes && m_dataUnit == u"GB") {
      qint64 scaled = 0;
      megabytes = __builtin_mul_overflow(*megabytes, qint64(1024), &scaled)
                      ? std::nullopt
                      : std::optional<qint64>(scaled);
    }
    body.dataLimitMb = megabytes;
  }

  body.validityDays = wholeNumber(m_durationText).value_or(30);
  body.validityUnit = m_validityUnit;
  body.validityType = m_validityType;
  body.price = realNumber(m_priceText).value_or(0.0);
  body.routerId = m_routerChoice;
  return body;
}

QCoro::Task<> ServiceFormWidget::_save() {
  if (m_saving || m_nameText.trimmed().isEmpty())
    co_return;
  // A plan that came without an integer id cannot be addressed for an update.
  if (m_service && !m_service->id) {
    notifyFailure(QStringLiteral("خطأ في الحفظ"));
    co_return;
  }

  QPointer<ServiceFormWidget> self(this);
  setSaving(true);
  const nlohmann::ordered_json request = body().toJson();
  ApiResult result;
  if (m_service) {
    const qint64 id = *m_service->id;
    result = co_await ApiService::updateService(id, request);
  } else {
    result = co_await ApiService::createService(request);
  }
  if (!self)
    co_return;
  setSaving(false);

  if (Results::isSuccess(result)) {
    if (m_afterSave)
      m_afterSave();
    co_return;
  }
  const QString message = Results::message(result);
  notifyFailure(message.isEmpty() ? QStringLiteral("خطأ في الحفظ") : message);
}
