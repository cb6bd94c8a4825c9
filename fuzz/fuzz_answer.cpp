// Answer decoding: the charset of the Content-Type (UTF-8, Latin-1, windows-1256 and whatever
// else ICU knows), the JSON object rule, and the answer rules of an endpoint, fed with whatever
// a server might send.
//
// Input: one byte of settings (decoding, rule, failure text), one byte picking the status, the
// Content-Type up to the first newline, then the body.
#include "core/api/decoding.h"
#include "core/api/endpoint.h"
#include "core/api_result.h"
#include "fuzz_common.h"

#include <QStringDecoder>

namespace {

constexpr int kStatuses[] = {200, 201, 204, 302, 400, 401, 403, 404, 409, 422, 429, 500, 502, 503};

// The same steps, in the same order, as the shared request procedure once an answer is in.
ApiResult applyRule(const Endpoint &endpoint, const HttpAnswer &answer) {
  try {
    if (endpoint.rule == AnswerRule::StatusTested && !endpoint.accepted.contains(answer.status)) {
      const QString bodyText = (endpoint.failureText == FailureText::StatusAndBody ||
                                endpoint.failureText == FailureText::ErrorStatusAndBody)
                                   ? Decoding::charsetDecode(answer.contentType, answer.body)
                                   : QString();
      return Results::failure(
          EndpointCall::failureMessage(endpoint.failureText, answer.status, bodyText));
    }
    return Decoding::parseObject(EndpointCall::decode(endpoint.decoding, answer));
  } catch (const std::exception &error) {
    return Results::failure(QStringLiteral("Exception: ") + QString::fromUtf8(error.what()));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t settings = input.byte();
  const uint8_t statusPick = input.byte();
  size_t typeLength = 0;
  const char *type = input.until('\n', typeLength);
  size_t bodyLength = 0;
  const char *body = input.rest(bodyLength);

  HttpAnswer answer;
  answer.status = statusPick < 200 ? kStatuses[statusPick % std::size(kStatuses)] : statusPick * 3;
  answer.contentType = QByteArray(type, qsizetype(typeLength));
  answer.body = QByteArray(body, qsizetype(bodyLength));

  Endpoint endpoint;
  endpoint.decoding = (settings & 1) ? TextDecoding::Utf8 : TextDecoding::Charset;
  endpoint.rule = (settings & 2) ? AnswerRule::PassThrough : AnswerRule::StatusTested;
  endpoint.failureText = FailureText((settings >> 2) % 4);
  if (settings & 16)
    endpoint.accepted = {200, 201};

  const ApiResult result = applyRule(endpoint, answer);
  // Whatever came in, the caller gets an object it can ask for success and a message.
  FUZZ_CHECK(result.is_object());
  const bool success = Results::isSuccess(result);
  const QString message = Results::message(result);
  const auto flag = result.find("success");
  FUZZ_CHECK(success == (flag != result.end() && flag->is_boolean() && flag->get<bool>()));
  Q_UNUSED(message);

  // Bytes that UTF-8 accepts come back unchanged (a leading byte-order mark is dropped).
  try {
    const QString text = Decoding::utf8Decode(answer.body);
    const QByteArray back = text.toUtf8();
    const bool bom = answer.body.startsWith("\xEF\xBB\xBF");
    FUZZ_CHECK(back == (bom ? answer.body.mid(3) : answer.body));
  } catch (const DecodingError &) {
  }

  // Any charset name, however odd, decodes or throws DecodingError; nothing else.
  try {
    const QString text = Decoding::charsetDecode(answer.contentType, answer.body);
    Q_UNUSED(text);
  } catch (const DecodingError &) {
  }
  return 0;
}
