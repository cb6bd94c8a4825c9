/*
 * Carries one API call from its description to a result. perform() gets the token if the endpoint
 * sends one, exchange() builds, checks and sends the request, and applyRule() reads status and
 * body as the endpoint's rule demands. Standard exceptions from those last two steps, be it a
 * refused address or unreadable JSON, become failure results, so callers look at the result for
 * them.
 */
#include "core/api/endpoint.h"

#include "core/api/api_config.h"
#include "core/api/decoding.h"
#include "core/api/request_builder.h"
#include "core/api_service.h"
#include "core/logging.h"

#include <QCoreApplication>

namespace EndpointCall {

QString failureMessage(FailureText form, int status, const QString &bodyText) {
  const QString code = QString::number(status);
  switch (form) {
  case FailureText::StatusAndBody:
    return QStringLiteral("HTTP ") + code + QStringLiteral(": ") + bodyText;
  case FailureText::StatusOnly:
    return QStringLiteral("HTTP ") + code;
  case FailureText::GenerationFailed:
    //: Generating cards failed; %1 is the HTTP status code.
    return QCoreApplication::translate("ApiService", "حدث خطأ أثناء التوليد (HTTP %1)").arg(code);
  case FailureText::ErrorStatusAndBody:
    //: %1 is the HTTP status code, %2 what the service answered.
    return QCoreApplication::translate("ApiService", "خطأ (HTTP %1): %2").arg(code, bodyText);
  }
  return QStringLiteral("HTTP ") + code;
}

QString decode(TextDecoding decoding, const HttpAnswer &answer) {
  return decoding == TextDecoding::Utf8 ? Decoding::utf8Decode(answer.body)
                                        : Decoding::charsetDecode(answer.contentType, answer.body);
}

QByteArray bodyBytes(const nlohmann::ordered_json &body) {
  // Invalid UTF-8 in a string is replaced rather than thrown: a body is always sendable.
  return QByteArray::fromStdString(
      body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// The parameters are taken by value because a coroutine can outlive its caller's temporaries once
// it suspends.
QCoro::Task<HttpAnswer> exchange(HttpMethod method, QString path, std::optional<QString> token,
                                 std::optional<nlohmann::ordered_json> body) {
  const QNetworkRequest request = RequestBuilder::build(path, token);
  // The address is checked before anything is sent, so a refused one does not receive the token.
  const QString refusal = ApiConfig::refusalFor(request.url());
  if (!refusal.isNull())
    throw TransportError(refusal.toStdString());
  std::optional<QByteArray> payload;
  if (body)
    payload = bodyBytes(*body);
  co_return co_await HttpTransport::send(method, request, payload);
}

namespace {

// Under these rules a status outside the accepted set is a failure in itself; under the others the
// body is still read.
bool statusMayFail(AnswerRule rule) {
  return rule == AnswerRule::StatusTested || rule == AnswerRule::DataWrapped ||
         rule == AnswerRule::BodyIgnored;
}

ApiResult succeeded(std::optional<nlohmann::ordered_json> data) {
  ApiResult result = ApiResult::object();
  result["success"] = true;
  if (data)
    result["data"] = std::move(*data);
  return result;
}

// The answer as the endpoint's rule reads it; throws on what the rule cannot read.
ApiResult applyRule(const Endpoint &endpoint, const HttpAnswer &answer) {
  const bool accepted = endpoint.accepted.contains(answer.status);
  if (statusMayFail(endpoint.rule) && !accepted) {
    // The body is decoded only for the forms that quote it, so malformed bytes cannot replace a
    // message that shows just the status.
    const QString bodyText = (endpoint.failureText == FailureText::StatusAndBody ||
                              endpoint.failureText == FailureText::ErrorStatusAndBody)
                                 ? Decoding::charsetDecode(answer.contentType, answer.body)
                                 : QString();
    return Results::failure(failureMessage(endpoint.failureText, answer.status, bodyText));
  }
  switch (endpoint.rule) {
  case AnswerRule::DataWrapped:
    // Any JSON value can be wrapped, an array for instance, hence no demand for an object here.
    return succeeded(Decoding::parseJson(decode(endpoint.decoding, answer)));
  case AnswerRule::BodyIgnored:
    return succeeded(std::nullopt);
  case AnswerRule::SuccessNeedsAcceptedStatus: {
    ApiResult result = Decoding::parseObject(decode(endpoint.decoding, answer));
    // A failure the service reports is passed on under any status, but a success claimed under,
    // say, an unaccepted 500 throws, and perform() turns that into a failure.
    if (!accepted && Results::isSuccess(result))
      throw DecodingError("A success under status " + std::to_string(answer.status));
    return result;
  }
  // StatusTested has had its status checked above and PassThrough needs no check; both return the
  // service's object as it came.
  case AnswerRule::StatusTested:
  case AnswerRule::PassThrough:
    break;
  }
  return Decoding::parseObject(decode(endpoint.decoding, answer));
}

} // namespace

QCoro::Task<ApiResult> perform(Endpoint endpoint, std::optional<nlohmann::ordered_json> body) {
  std::optional<QString> token;
  if (endpoint.sendsToken) {
    token = co_await ApiService::getToken();
    if (!token)
      co_return Results::failure(endpoint.noTokenMessage);
  }
  // A missing token is reported ahead of a bad argument, and neither case reaches the network.
  if (!endpoint.invalidArgument.isEmpty())
    co_return Results::failure(QStringLiteral("Exception: ") + endpoint.invalidArgument);

  try {
    const HttpAnswer answer = co_await exchange(endpoint.method, endpoint.path, token, body);
    co_return applyRule(endpoint, answer);
  } catch (const std::exception &error) {
    // Without a text of its own the endpoint shows the exception's message; with one, that message
    // goes into neither the result nor the log.
    if (endpoint.exceptionText.isEmpty())
      co_return Results::failure(QStringLiteral("Exception: ") + QString::fromUtf8(error.what()));
    qCInfo(lcApi).noquote() << endpoint.path +
                                   QStringLiteral(": no usable answer from the service");
    co_return Results::failure(endpoint.exceptionText);
  }
}

} // namespace EndpointCall
