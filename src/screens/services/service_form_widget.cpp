#include "screens/services/service_form_widget.h"

#include "core/api_service.h"
#include "core/json_text.h"
#include "screens/services/service_json.h"

#include <QPointer>

#include <cmath>
#include <limits>

namespace {
using json = nlohmann::ordered_json;
using ServiceJson::textOr;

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

ServiceFormWidget::ServiceFormWidget(std::optional<ServiceRecord> service, QObject *parent)
    : ScreenBackend(parent), m_service(std::move(service)),
      // A plan carries integer router ids only; the plan's own router stays chosen even when the
      // list does not hold it.
      m_routers(
          new RouterChoices({RouterChoices::Listing::IntegerId, RouterChoices::Label::NameOrUnknown,
                             RouterChoices::OnReload::KeepChosenId},
                            this)) {
  connect(m_routers, &RouterChoices::choiceChanged, this, &ServiceFormWidget::routerChoiceChanged);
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

  m_routers->chooseId(service.firstRouterId);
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

QCoro::Task<> ServiceFormWidget::_fetchRouters() {
  QPointer<ServiceFormWidget> self(this);
  const ApiResult result = co_await ApiService::getRouters();
  if (!self)
    co_return;
  if (!Results::isSuccess(result))
    co_return;
  m_routers->replaceFromAnswer(result);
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
  body.routerId = m_routers->chosenId();
  return body;
}

QCoro::Task<> ServiceFormWidget::_save() {
  if (m_saving || m_nameText.trimmed().isEmpty())
    co_return;
  // A plan that came without an integer id cannot be addressed for an update.
  if (m_service && !m_service->id) {
    notifyFailure(tr("خطأ في الحفظ"));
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
  notifyFailure(message.isEmpty() ? tr("خطأ في الحفظ") : message);
}
