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
    : ScreenBackend(parent), m_onSuccess(std::move(onSuccess)) {}

QStringList GenerateCardsForm::usernameTypeLabels() {
  return {QStringLiteral("أرقام فقط"), QStringLiteral("حروف فقط"), QStringLiteral("أرقام وحروف"),
          QStringLiteral("خليط (كبير وصغير)")};
}

QStringList GenerateCardsForm::usernameTypeValues() {
  return {QStringLiteral("numbers"), QStringLiteral("letters"), QStringLiteral("mixed"),
          QStringLiteral("mixed_caps")};
}

QStringList GenerateCardsForm::serviceNames() const {
  QStringList names;
  for (const Choice &choice : m_services)
    names << choice.name;
  return names;
}

QStringList GenerateCardsForm::routerNames() const {
  QStringList names;
  for (const Choice &choice : m_routers)
    names << choice.name;
  return names;
}

// Only "id" and "name" are read. An entry without an integer id cannot be sent, so it is not
// offered; a name that is not text shows empty.
QList<GenerateCardsForm::Choice> GenerateCardsForm::readChoices(const ApiResult &result) {
  QList<Choice> choices;
  const auto data = result.find("data");
  if (data == result.end() || !data->is_array())
    return choices;
  for (const auto &item : *data) {
    if (!item.is_object())
      continue;
    const auto id = item.find("id");
    if (id == item.end() || !id->is_number_integer())
      continue;
    Choice choice;
    choice.id = id->get<qint64>();
    const auto name = item.find("name");
    if (name != item.end() && name->is_string())
      choice.name = QString::fromStdString(name->get<std::string>());
    choices.append(choice);
  }
  return choices;
}

QCoro::Task<> GenerateCardsForm::_fetchDependencies() {
  QPointer<GenerateCardsForm> self(this);
  const ApiResult services = co_await ApiService::getServices();
  if (!self)
    co_return;
  const ApiResult routers = co_await ApiService::getRouters();
  if (!self)
    co_return;
  if (!Results::isSuccess(services) || !Results::isSuccess(routers)) {
    Q_EMIT closeRequested(false);
    co_return;
  }
  m_services = readChoices(services);
  m_routers = readChoices(routers);
  m_serviceIndex = m_services.isEmpty() ? -1 : 0;
  m_routerIndex = m_routers.isEmpty() ? -1 : 0;
  Q_EMIT choicesChanged();
  m_loading = false;
  Q_EMIT loadingChanged();
}

std::optional<nlohmann::ordered_json> GenerateCardsForm::request() const {
  CardGenerationRequest request;
  request.count = readWholeNumber(m_countText, 0);
  if (request.count < kMinCount || request.count > kMaxCount)
    return std::nullopt;
  if (m_routerIndex >= 0 && m_routerIndex < m_routers.size())
    request.routerId = m_routers[m_routerIndex].id;
  if (m_serviceIndex >= 0 && m_serviceIndex < m_services.size())
    request.serviceId = m_services[m_serviceIndex].id;
  request.usernameLength = readWholeNumber(m_usernameLengthText, kDefaultLength);
  request.passwordLength = readWholeNumber(m_passwordLengthText, kDefaultLength);
  request.usernameType = usernameTypeValues().value(m_usernameTypeIndex, usernameTypeValues()[0]);
  request.usernameOnly = m_usernameOnly;
  request.prefix = m_prefixText;
  return request.toJson();
}

QCoro::Task<> GenerateCardsForm::_generate() {
  if (m_generating || m_loading)
    co_return;
  const std::optional<nlohmann::ordered_json> body = request();
  if (!body)
    co_return;
  QPointer<GenerateCardsForm> self(this);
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
    notifyFailure(message.isEmpty() ? QStringLiteral("حدث خطأ أثناء التوليد") : message);
  }
}
