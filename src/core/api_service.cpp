/*
 * Describes each service operation as an Endpoint value plus an optional JSON body and hands both
 * to EndpointCall::perform, which sends the request and shapes the answer. Three small builders
 * fill in the settings that differ between operations. The session token lives in the secure store
 * behind a process-wide cache, which saving and removing update before they touch the store.
 * Signing in ties the two halves together: the token is taken from the accepted answer and saved
 * before the result goes back to the caller.
 */
#include "core/api_service.h"

#include "core/api/api_config.h"
#include "core/api/decoding.h"
#include "core/api/endpoint.h"
#include "core/api/request_builder.h"
#include "core/logging.h"
#include "core/secure_store.h"

#include <QCoreApplication>

namespace {

// Writing, reading and removing must use the same key: a changed value would leave tokens already
// stored unread.
const QString kTokenKey = QStringLiteral("auth_token");
// A function rather than a constant, because the translation is looked up at each call; a static
// initialised at start-up would run before any translator is installed.
QString connectionFailed() {
  return QCoreApplication::translate("ApiService", "تعذر الاتصال بالخادم. تأكد من الإنترنت.");
}

using json = nlohmann::ordered_json;

// Leaves the other Endpoint defaults in force: only status 200 is accepted, the body must be a
// JSON object, and the token is sent.
Endpoint get(QString path, FailureText text = FailureText::StatusAndBody) {
  Endpoint e;
  e.method = HttpMethod::Get;
  e.path = std::move(path);
  e.failureText = text;
  return e;
}

// Takes no failure text or accepted statuses, since this rule does not consult the status: a 422
// with the body {"success": false} comes back as that very object.
Endpoint passThrough(HttpMethod method, QString path, TextDecoding decoding) {
  Endpoint e;
  e.method = method;
  e.path = std::move(path);
  e.rule = AnswerRule::PassThrough;
  e.decoding = decoding;
  return e;
}

// The rule itself is the Endpoint default. A status missing from `accepted` is a failure even in
// the 2xx range, so 201 has to be listed where the service may answer with it.
Endpoint statusTested(HttpMethod method, QString path, FailureText text,
                      QList<int> accepted = {200}) {
  Endpoint e;
  e.method = method;
  e.path = std::move(path);
  e.failureText = text;
  e.accepted = std::move(accepted);
  return e;
}

// The session token of an accepted login: data.token, a string.
std::optional<QString> tokenIn(const ApiResult &result) {
  // find() returns end() on a value that is not an object, so this lookup needs no type check; the
  // checks below keep get<std::string>() from throwing on a token of another type.
  const auto data = result.find("data");
  if (data == result.end() || !data->is_object())
    return std::nullopt;
  const auto token = data->find("token");
  if (token == data->end() || !token->is_string())
    return std::nullopt;
  return QString::fromStdString(token->get<std::string>());
}

} // namespace

// ---- session token
// -------------------------------------------------------------------------------

namespace {
// The token as last stored, read or removed by this process. Every request needs it, and a
// keyring read is a D-Bus round trip that costs several times a request on the local network.
// A read that found nothing is not kept, so a keyring that was locked is asked again.
struct TokenCache {
  // Separates "not looked up yet" from "known to be absent": true with an empty `value` means the
  // token was removed, and getToken() then answers without asking the keyring.
  bool known = false;
  std::optional<QString> value;
};
TokenCache &tokenCache() {
  static TokenCache cache;
  return cache;
}
void remember(const std::optional<QString> &token) {
  tokenCache().known = true;
  tokenCache().value = token;
}
} // namespace

QCoro::Task<> ApiService::saveToken(QString token) {
  // Cached before the write suspends, so a request that starts meanwhile already gets the new
  // token.
  remember(token);
  co_await SecureStore::write(kTokenKey, token, SecureStore::WhenUnavailable::KeepForThisRun);
}

QCoro::Task<std::optional<QString>> ApiService::getToken() {
  if (tokenCache().known) {
    // A copy: g++ 12 moves from the operand of co_return even when it is not a local.
    std::optional<QString> cached = tokenCache().value;
    co_return cached;
  }
  std::optional<QString> token = co_await SecureStore::read(kTokenKey);
  // The flag is tested again because saveToken() or removeToken() may have run while the read was
  // suspended; the older stored value must not replace what they set.
  if (token && !tokenCache().known)
    remember(token);
  co_return token;
}

QCoro::Task<> ApiService::removeToken() {
  // Marks the token as absent first: a getToken() during the removal finds none, and a read still
  // pending cannot put the old one back into the cache.
  remember(std::nullopt);
  co_await SecureStore::remove(kTokenKey);
}

// ---- login
// ---------------------------------------------------------------------------------------

void ApiService::prepareConnections() {
  HttpTransport::warmUp(QUrl(ApiConfig::apiRoot()), 4);
}

// A refused sign-in returns the result of perform() unchanged. A success without a usable token is
// turned into a failure, because no later request could be authorised.
QCoro::Task<ApiResult> ApiService::login(QString username, QString password) {
  json body = json::object();
  // toStdString() yields UTF-8, the encoding the JSON library requires of its strings; it throws
  // on other bytes when serialising.
  body["username"] = username.toStdString();
  body["password"] = password.toStdString();
  Endpoint signIn;
  signIn.method = HttpMethod::Post;
  signIn.path = QStringLiteral("/login");
  signIn.rule = AnswerRule::SuccessNeedsAcceptedStatus;
  // Otherwise perform() would look for a stored token and, finding none before the first sign-in,
  // give the not-found result without sending anything.
  signIn.sendsToken = false;
  // The description stays out of the result and the log: a half-read answer may hold the token.
  signIn.exceptionText = connectionFailed();
  // The four tabs that fetch start together once signed in; their connections open meanwhile.
  HttpTransport::warmUp(QUrl(ApiConfig::apiRoot()), 3);
  ApiResult result = co_await EndpointCall::perform(signIn, body);
  if (!Results::isSuccess(result))
    co_return result;
  const std::optional<QString> token = tokenIn(result);
  if (!token) {
    qCInfo(lcApi) << "Login failed: the answer carries no token";
    co_return Results::failure(connectionFailed());
  }
  // Awaited before returning, so the requests the caller makes on success find the token.
  co_await saveToken(*token);
  co_return result;
}

// ---- dashboard and currency
// ----------------------------------------------------------------------

QCoro::Task<ApiResult> ApiService::getDashboardStats() {
  Endpoint e = get(QStringLiteral("/dashboard"));
  // Replaces the default text for this operation only; the others keep "Token Not Found".
  e.noTokenMessage =
      QCoreApplication::translate("ApiService", "لا يوجد توكن دخول (Token Not Found)");
  const Endpoint endpoint = e;
  co_return co_await EndpointCall::perform(endpoint, std::nullopt);
}

QCoro::Task<ApiResult> ApiService::resetDashboardStats() {
  const Endpoint endpoint =
      passThrough(HttpMethod::Post, QStringLiteral("/dashboard/reset"), TextDecoding::Utf8);
  co_return co_await EndpointCall::perform(endpoint, std::nullopt);
}

QCoro::Task<ApiResult> ApiService::changeCurrency(QString country, QString currency) {
  json body = json::object();
  body["country"] = country.toStdString();
  body["currency"] = currency.toStdString();
  const Endpoint endpoint =
      passThrough(HttpMethod::Post, QStringLiteral("/change-currency"), TextDecoding::Utf8);
  co_return co_await EndpointCall::perform(endpoint, body);
}

// ---- batches
// -------------------------------------------------------------------------------------

QCoro::Task<ApiResult> ApiService::getBatches() {
  const Endpoint endpoint = get(QStringLiteral("/batches"));
  co_return co_await EndpointCall::perform(endpoint, std::nullopt);
}

QCoro::Task<ApiResult> ApiService::getBatchCards(QString batchNumber, qint64 page) {
  const std::optional<QString> segment = RequestBuilder::pathSegment(batchNumber);
  // Batch "A/7" and page 2 give "/batches/A%2F7/cards?page=2". For a refused value the path is
  // still built, with an empty segment, but `invalidArgument` keeps it from being sent.
  Endpoint e = get(QStringLiteral("/batches/") + segment.value_or(QString()) +
                   QStringLiteral("/cards?page=") + QString::number(page));
  if (!segment)
    e.invalidArgument = QStringLiteral("Invalid batch number");
  const Endpoint endpoint = e;
  co_return co_await EndpointCall::perform(endpoint, std::nullopt);
}

QCoro::Task<ApiResult> ApiService::generateCards(json request) {
  // A failure here does not prove that nothing was generated: the connection can break or time out
  // after the server has taken the request.
  const Endpoint endpoint = statusTested(HttpMethod::Post, QStringLiteral("/cards/generate"),
                                         FailureText::GenerationFailed);
  co_return co_await EndpointCall::perform(endpoint, request);
}

QCoro::Task<ApiResult> ApiService::deleteBatch(QString batchNumber) {
  json body = json::object();
  // Travels in the JSON body, where the serialiser escapes it, so it needs no pathSegment().
  body["batch_number"] = batchNumber.toStdString();
  const Endpoint endpoint =
      statusTested(HttpMethod::Post, QStringLiteral("/batches/delete"), FailureText::StatusAndBody);
  co_return co_await EndpointCall::perform(endpoint, body);
}

// ---- services and routers
// ------------------------------------------------------------------------

QCoro::Task<ApiResult> ApiService::getServices() {
  // Refusals read "HTTP 500" with no part of the body quoted.
  const Endpoint endpoint = get(QStringLiteral("/services"), FailureText::StatusOnly);
  co_return co_await EndpointCall::perform(endpoint, std::nullopt);
}

QCoro::Task<ApiResult> ApiService::createService(json body) {
  // Both 200 and 201 count as success; another status, 204 included, becomes the failure text.
  const Endpoint endpoint = statusTested(HttpMethod::Post, QStringLiteral("/services"),
                                         FailureText::ErrorStatusAndBody, {200, 201});
  co_return co_await EndpointCall::perform(endpoint, body);
}

QCoro::Task<ApiResult> ApiService::updateService(qint64 id, json body) {
  // The id is a number, so its digits need no percent-encoding. Unlike createService(), only 200
  // is accepted.
  const Endpoint endpoint =
      statusTested(HttpMethod::Put, QStringLiteral("/services/") + QString::number(id),
                   FailureText::ErrorStatusAndBody);
  co_return co_await EndpointCall::perform(endpoint, body);
}

QCoro::Task<ApiResult> ApiService::getRouters() {
  const Endpoint endpoint = get(QStringLiteral("/routers"));
  co_return co_await EndpointCall::perform(endpoint, std::nullopt);
}

// ---- password
// ------------------------------------------------------------------------------------

QCoro::Task<ApiResult> ApiService::changePassword(QString oldPassword, QString newPassword,
                                                  QString confirmation) {
  // The new password and its confirmation go out as given; they are not compared here, so a
  // mismatch is left to the service to answer.
  json body = json::object();
  body["old_password"] = oldPassword.toStdString();
  body["new_password"] = newPassword.toStdString();
  body["new_password_confirmation"] = confirmation.toStdString();
  const Endpoint endpoint =
      passThrough(HttpMethod::Post, QStringLiteral("/change-password"), TextDecoding::Charset);
  co_return co_await EndpointCall::perform(endpoint, body);
}

// ---- design settings
// -----------------------------------------------------------------------------

QCoro::Task<ApiResult> ApiService::getPrintSettings() {
  // An error status with a JSON object also comes back as that object, so callers must test
  // `success` before reading settings from it.
  const Endpoint endpoint =
      passThrough(HttpMethod::Get, QStringLiteral("/print-settings"), TextDecoding::Utf8);
  co_return co_await EndpointCall::perform(endpoint, std::nullopt);
}

QCoro::Task<ApiResult> ApiService::storePrintSettings(json settings) {
  // The settings are sent whole, with no key checked or added here.
  const Endpoint endpoint =
      passThrough(HttpMethod::Post, QStringLiteral("/print-settings"), TextDecoding::Utf8);
  co_return co_await EndpointCall::perform(endpoint, settings);
}

QCoro::Task<ApiResult> ApiService::saveHotspotSettings(json settings) {
  const Endpoint endpoint =
      passThrough(HttpMethod::Post, QStringLiteral("/hotspot-settings"), TextDecoding::Utf8);
  co_return co_await EndpointCall::perform(endpoint, settings);
}
