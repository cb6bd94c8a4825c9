#include "core/api/endpoint.h"

#include "core/api/api_config.h"
#include "core/api/decoding.h"
#include "core/api/request_builder.h"
#include "core/api_service.h"

namespace EndpointCall {

QString failureMessage(FailureText form, int status, const QString &bodyText) {
  const QString code = QString::number(status);
  switch (form) {
  case FailureText::StatusAndBody:
    return QStringLiteral("HTTP ") + code + QStringLiteral(": ") + bodyText;
  case FailureText::StatusOnly:
    return QStringLiteral("HTTP ") + code;
  case FailureText::GenerationFailed:
    return QStringLiteral("حدث خطأ أثناء التوليد (HTTP ") + code + QStringLiteral(")");
  case FailureText::ErrorStatusAndBody:
    return QStringLiteral("خطأ (HTTP ") + code + QStringLiteral("): ") + bodyText;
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

QCoro::Task<HttpAnswer> exchange(HttpMethod method, QString path, std::optional<QString> token,
                                 std::optional<nlohmann::ordered_json> body) {
  const QNetworkRequest request = RequestBuilder::build(path, token);
  const QString refusal = ApiConfig::refusalFor(request.url());
  if (!refusal.isNull())
    throw TransportError(refusal.toStdString());
  std::optional<QByteArray> payload;
  if (body)
    payload = bodyBytes(*body);
  co_return co_await HttpTransport::send(method, request, payload);
}

QCoro::Task<ApiResult> perform(Endpoint endpoint, std::optional<nlohmann::ordered_json> body) {
  const std::optional<QString> token = co_await ApiService::getToken();
  if (!token)
    co_return Results::failure(endpoint.noTokenMessage);
  if (!endpoint.invalidArgument.isEmpty())
    co_return Results::failure(QStringLiteral("Exception: ") + endpoint.invalidArgument);

  try {
    const HttpAnswer answer = co_await exchange(endpoint.method, endpoint.path, token, body);
    if (endpoint.rule == AnswerRule::StatusTested && !endpoint.accepted.contains(answer.status)) {
      const QString bodyText = (endpoint.failureText == FailureText::StatusAndBody ||
                                endpoint.failureText == FailureText::ErrorStatusAndBody)
                                   ? Decoding::charsetDecode(answer.contentType, answer.body)
                                   : QString();
      co_return Results::failure(failureMessage(endpoint.failureText, answer.status, bodyText));
    }
    co_return Decoding::parseObject(decode(endpoint.decoding, answer));
  } catch (const std::exception &error) {
    co_return Results::failure(QStringLiteral("Exception: ") + QString::fromUtf8(error.what()));
  }
}

} // namespace EndpointCall
