/*
 * Fills the form's plan and router choices from the service, turns what was entered into a request
 * body and sends it. _generate() declines while m_loading is set, which _fetchDependencies()
 * clears once both lists have arrived. Every wait is followed by a check of a QPointer to the
 * form, because the form may be destroyed in the meantime. closeRequested carries true after a
 * successful generation and false when the lists could not be loaded.
 */
#include "screens/cards/generate_cards_form.h"

#include "core/api_service.h"
#include "core/records/card_generation_request.h"

#include <QPointer>
#include <QTimer>

namespace {
constexpr qint64 kMinCount = 1;
constexpr qint64 kMaxCount = 5000;
constexpr qint64 kDefaultLength = 8;
} // namespace

GenerateCardsForm::GenerateCardsForm(std::function<void()> onSuccess, QObject *parent)
    : ScreenBackend(parent), m_onSuccess(std::move(onSuccess)),
      // Only routers with an integer id can be sent; a name that is not text shows empty.
      m_routers(new RouterChoices({RouterChoices::Listing::IntegerId,
                                   RouterChoices::Label::StringNameOnly,
                                   RouterChoices::OnReload::ChooseFirst},
                                  this)) {
  connect(m_routers, &RouterChoices::choiceChanged, this, &GenerateCardsForm::choicesChanged);
}

// Runs parallel to usernameTypeValues(): a row picked here is the index looked up there, so both
// lists must keep the same order and length.
QStringList GenerateCardsForm::usernameTypeLabels() {
  //: How card user names are made: digits only / letters only / digits and letters / mixed case.
  return {tr("أرقام فقط"), tr("حروف فقط"), tr("أرقام وحروف"), tr("خليط (كبير وصغير)")};
}

QStringList GenerateCardsForm::usernameTypeValues() {
  return {QStringLiteral("numbers"), QStringLiteral("letters"), QStringLiteral("mixed"),
          QStringLiteral("mixed_caps")};
}

// A plan's name that is not text shows empty.
QStringList GenerateCardsForm::serviceNames() const {
  QStringList names;
  for (const ServiceRecord &service : m_services)
    names << service.nameString().value_or(QString());
  return names;
}

QCoro::Task<> GenerateCardsForm::_fetchDependencies() {
  QPointer<GenerateCardsForm> self(this);
  const ApiResult services = co_await ApiService::getServices();
  if (!self)
    co_return;
  const ApiResult routers = co_await ApiService::getRouters();
  if (!self)
    co_return;
  // Either list missing makes the form unusable, so it closes with m_loading still as it was.
  if (!Results::isSuccess(services) || !Results::isSuccess(routers)) {
    Q_EMIT closeRequested(false);
    co_return;
  }
  const auto data = services.find("data");
  m_services = readList<ServiceRecord>(data == services.end() ? ApiResult() : *data);
  // A plan is sent by its id alone, so one without an id could not be requested.
  m_services.removeIf([](const ServiceRecord &service) { return !service.id; });
  m_serviceIndex = m_services.isEmpty() ? -1 : 0;
  m_routers->replaceFromAnswer(routers);
  // Cleared last, so views reacting to loadingChanged find both lists already filled.
  m_loading = false;
  Q_EMIT loadingChanged();
}

std::optional<nlohmann::ordered_json> GenerateCardsForm::request() const {
  CardGenerationRequest request;
  // The fallback 0 lies below kMinCount, so text such as "abc" is refused just as 0 or 5001 is.
  request.count = readWholeNumber(m_countText, 0);
  if (request.count < kMinCount || request.count > kMaxCount)
    return std::nullopt;
  request.routerId = m_routers->chosenId();
  if (m_serviceIndex >= 0 && m_serviceIndex < m_services.size())
    request.serviceId = m_services[m_serviceIndex].id;
  request.usernameLength = readWholeNumber(m_usernameLengthText, kDefaultLength);
  request.passwordLength = readWholeNumber(m_passwordLengthText, kDefaultLength);
  // An index outside the list falls back to the first value, "numbers".
  request.usernameType = usernameTypeValues().value(m_usernameTypeIndex, usernameTypeValues()[0]);
  request.usernameOnly = m_usernameOnly;
  request.prefix = m_prefixText;
  return request.toJson();
}

QCoro::Task<> GenerateCardsForm::_generate() {
  if (m_generating || m_loading)
    co_return;
  const std::optional<nlohmann::ordered_json> body = request();
  // Without a valid count nothing is sent and no notice is shown.
  if (!body)
    co_return;
  QPointer<GenerateCardsForm> self(this);
  // Set before the wait, so that a second press meanwhile returns at the guard above.
  m_generating = true;
  Q_EMIT generatingChanged();
  const nlohmann::ordered_json sent = *body;
  const ApiResult result = co_await ApiService::generateCards(sent);
  if (!self)
    co_return;
  m_generating = false;
  Q_EMIT generatingChanged();
  if (Results::isSuccess(result)) {
    // Not tied to this form: the sheet closes now and the list reloads a moment later.
    if (m_onSuccess)
      QTimer::singleShot(kRefreshDelayMs, m_onSuccess);
    Q_EMIT closeRequested(true);
  } else {
    const QString message = Results::message(result);
    notifyFailure(message.isEmpty() ? tr("حدث خطأ أثناء التوليد") : message);
  }
}
