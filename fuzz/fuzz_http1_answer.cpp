// The HTTP/1.x answer reader, fed with whatever a server might send: the outcome does not depend
// on the pieces the bytes arrive in, nothing is read past the end of an answer, and the limits
// hold.
//
// Input: one byte of settings (bit 0: the connection closes after the bytes; bit 1: small limits;
// the other bits: the size of the pieces), then the bytes of the connection.
#include "core/api/http1_parser.h"
#include "fuzz_common.h"

namespace {

struct Outcome {
  Http1AnswerParser::State state;
  int status;
  QByteArray body;
  bool keepAlive;
  QString error;
  qsizetype used;
  qsizetype fields;
};

Outcome read(QByteArrayView bytes, qsizetype piece, bool close, Http1AnswerParser::Limits limits) {
  Http1AnswerParser parser(limits);
  QByteArray body;
  qsizetype used = 0;
  for (qsizetype at = 0; at < bytes.size(); at += piece) {
    const QByteArrayView part = bytes.sliced(at, std::min(piece, bytes.size() - at));
    const qsizetype n = parser.feed(part);
    FUZZ_CHECK(n >= 0 && n <= part.size());
    // Only an answer that has ended leaves bytes unread.
    FUZZ_CHECK(n == part.size() || parser.done() || parser.failed());
    used += n;
    body += parser.takeBody();
  }
  if (close)
    parser.closed();
  body += parser.takeBody();
  if (close)
    FUZZ_CHECK(parser.done() || parser.failed());
  FUZZ_CHECK(parser.failed() == !parser.error().isEmpty());
  FUZZ_CHECK(parser.bodySize() == body.size());
  if (limits.maxBody >= 0)
    FUZZ_CHECK(body.size() <= limits.maxBody);
  FUZZ_CHECK(parser.fields().size() <= limits.maxFields);
  for (const auto &[name, value] : parser.fields())
    FUZZ_CHECK(!name.isEmpty() && !value.contains('\n') && !value.contains('\r'));
  if (parser.done())
    FUZZ_CHECK(parser.status() >= 200 && parser.status() <= 999);
  return {parser.state(), parser.status(),       body, parser.keepAlive(), parser.error(),
          used,           parser.fields().size()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t settings = input.byte();
  size_t length = 0;
  const char *rest = input.rest(length);
  const QByteArrayView bytes(rest, qsizetype(length));

  const bool close = settings & 1;
  Http1AnswerParser::Limits limits;
  if (settings & 2) {
    limits.maxHeadBytes = 256;
    limits.maxFields = 4;
    limits.maxBody = 64;
  }
  const qsizetype piece = 1 + (settings >> 2);

  const Outcome whole = read(bytes, qMax<qsizetype>(1, bytes.size()), close, limits);
  const Outcome split = read(bytes, piece, close, limits);
  FUZZ_CHECK(whole.state == split.state);
  FUZZ_CHECK(whole.status == split.status);
  FUZZ_CHECK(whole.body == split.body);
  FUZZ_CHECK(whole.error == split.error);
  FUZZ_CHECK(whole.fields == split.fields);
  if (whole.state == Http1AnswerParser::State::Done) {
    FUZZ_CHECK(whole.keepAlive == split.keepAlive);
    FUZZ_CHECK(whole.used == split.used);
  }
  return 0;
}
