#pragma once

#include "core/api/http_transport.h"
#include "core/api_result.h"

#include <QList>
#include <QString>

// How one endpoint's answer becomes an ApiResult. Each operation of ApiService is one row of
// these settings; the procedure that applies them is shared.
enum class AnswerRule {
  StatusTested, // an accepted status → the body must be a JSON object; else the failure text
  PassThrough,  // the body is decoded as a JSON object whatever the status
  // As PassThrough, but a success under a status that is not accepted raises: such an answer
  // carries no session, so it must not reach the screen as a success.
  SuccessNeedsAcceptedStatus,
  DataWrapped, // an accepted status → {success: true, data: the body, any JSON}; else the failure
  BodyIgnored, // an accepted status → {success: true}, the body unread; else the failure text
};

enum class FailureText {
  StatusAndBody,     // "HTTP 404: Not Found"
  StatusOnly,        // "HTTP 500"
  GenerationFailed,  // "حدث خطأ أثناء التوليد (HTTP 500)"
  ErrorStatusAndBody // "خطأ (HTTP 422): ..."
};

enum class TextDecoding { Charset, Utf8 };

struct Endpoint {
  HttpMethod method = HttpMethod::Get;
  QString path; // below the API root, already percent-encoded where needed
  AnswerRule rule = AnswerRule::StatusTested;
  QList<int> accepted{200};
  FailureText failureText = FailureText::StatusAndBody;
  TextDecoding decoding = TextDecoding::Charset;
  bool sendsToken = true;
  QString noTokenMessage = QStringLiteral("Token Not Found");
  // When set, anything that raises gives this text instead of "Exception: " and the description
  // (which may quote a half-read answer).
  QString exceptionText;
  // Set when an argument cannot be put into the address safely: nothing is sent and the result
  // is "Exception: " followed by this text.
  QString invalidArgument;
};

namespace EndpointCall {

// The common request procedure: read the token when the endpoint sends one (none → the
// not-found result, nothing sent), send once with the three headers, apply the answer rule;
// anything that raises becomes {success: false, message: "Exception: " + description} or the
// endpoint's exception text.
QCoro::Task<ApiResult> perform(Endpoint endpoint, std::optional<nlohmann::ordered_json> body);

// Sends one request below the API root with the JSON content headers and, when given, the
// bearer token; throws TransportError (an address the configuration refuses included).
QCoro::Task<HttpAnswer> exchange(HttpMethod method, QString path, std::optional<QString> token,
                                 std::optional<nlohmann::ordered_json> body);

// The failure text for a refused status, quoting the body where the form asks for it.
QString failureMessage(FailureText form, int status, const QString &bodyText);

// Turns bytes into text by the endpoint's decoding; throws on malformed bytes.
QString decode(TextDecoding decoding, const HttpAnswer &answer);

// The JSON text sent as a body: compact, UTF-8, keys in insertion order.
QByteArray bodyBytes(const nlohmann::ordered_json &body);

} // namespace EndpointCall
