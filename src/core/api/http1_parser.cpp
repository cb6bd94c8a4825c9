/*
 * A resumable state machine turns network input into an HTTP answer. feed() loops over its input:
 * m_step says what the next byte belongs to, while m_state tells the caller how far the answer is
 * and ends the loop at Done or Failed. Line-based steps go through takeLine(), which parks an
 * unfinished line in m_line until a later feed(), and the line handlers then choose the next step;
 * body steps go through appendBody(). headEnded() decides the body's framing, so the fields must
 * be complete before it runs. closed() comes last, when the connection ends.
 */
#include "core/api/http1_parser.h"

#include <cstring>

namespace {

// A chunk-size line with its extensions; real ones are a few bytes.
constexpr qsizetype kMaxChunkLine = 4096;
// Hex digits of a chunk size past its leading zeros: 15 keep it far from overflowing.
constexpr int kMaxChunkSizeDigits = 15;
// Decimal digits of a Content-Length, for the same reason.
constexpr int kMaxLengthDigits = 18;

// strchr() also finds the terminating NUL of its string, so without the extra test '\0' would
// count as a token character.
bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return true;
  return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text) {
  while (!text.isEmpty() && isBlank(text.front()))
    text = text.sliced(1);
  while (!text.isEmpty() && isBlank(text.back()))
    text.chop(1);
  return text;
}

// -1 marks a character that is no hex digit, which is how chunkLine() finds the end of the number.
int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// The comma-separated elements of every field with this name, without blanks, empty ones left
// out.
QList<QByteArrayView> listElements(const QList<std::pair<QByteArray, QByteArray>> &fields,
                                   QByteArrayView name) {
  // The elements are views into the values in `fields`, so that list must outlive them unchanged.
  // Repeated fields and comma lists come out the same: "a,, b" gives "a" and "b", as do two fields
  // "a" and "b".
  QList<QByteArrayView> out;
  for (const auto &[fieldName, value] : fields) {
    if (name.compare(fieldName, Qt::CaseInsensitive) != 0)
      continue;
    QByteArrayView rest = value;
    while (!rest.isEmpty()) {
      const qsizetype comma = rest.indexOf(',');
      const QByteArrayView element = trimmed(comma < 0 ? rest : rest.first(comma));
      if (!element.isEmpty())
        out.append(element);
      rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
    }
  }
  return out;
}

} // namespace

Http1AnswerParser::Http1AnswerParser(Limits limits) : m_limits(limits) {}

QByteArray Http1AnswerParser::field(QByteArrayView name) const {
  for (const auto &[fieldName, value] : m_fields)
    if (name.compare(fieldName, Qt::CaseInsensitive) == 0)
      return value;
  return {};
}

// Returning false lets a handler end with `return fail(...)`. Failed is final: feed() then takes
// nothing more and closed() changes nothing. Clearing m_line invalidates a line view that points
// into it, so handlers must not read their line afterwards.
bool Http1AnswerParser::fail(QString why) {
  m_state = State::Failed;
  m_error = std::move(why);
  m_line.clear();
  return false;
}

// False means either that the line is still incomplete or that the parser failed; callers just
// leave their step, and the loop condition in feed() tells the two apart.
bool Http1AnswerParser::takeLine(QByteArrayView data, qsizetype &pos, qsizetype limit,
                                 const char *what, QByteArrayView &line) {
  const qsizetype end = data.indexOf('\n', pos);
  const qsizetype taken = (end < 0 ? data.size() : end) - pos;
  // Checked before anything is stored, and for unfinished lines too, so a line that never ends
  // cannot grow m_line past the limit. The '\n' is not counted, but a '\r' is.
  if (m_line.size() + taken > limit)
    return fail(QStringLiteral("The server's answer has a %1 that is too long").arg(what));
  if (end < 0) {
    m_line.append(data.sliced(pos, taken));
    pos = data.size();
    return false;
  }
  // A line that arrived whole is read where it lies.
  if (m_line.isEmpty()) {
    line = data.sliced(pos, taken);
  } else {
    m_line.append(data.sliced(pos, taken));
    line = m_line;
  }
  pos = end + 1;
  // A bare '\n' ends a line as well. The '\r' is removed only now because it may have come in an
  // earlier piece: "abc\r" waits in m_line, then "\n" completes it and the line reads "abc". A
  // second '\r' is left in place and refused below.
  if (line.endsWith('\r'))
    line.chop(1);
  if (line.contains('\r') || line.contains('\0'))
    return fail(QStringLiteral("The server sent a malformed answer (control character in a line)"));
  return true;
}

qsizetype Http1AnswerParser::feed(QByteArrayView data) {
  if (m_state == State::Done || m_state == State::Failed)
    return 0;
  if (!data.isEmpty())
    m_started = true;
  qsizetype pos = 0;
  while (pos < data.size() && m_state != State::Done && m_state != State::Failed) {
    switch (m_step) {
    case Step::StatusLine:
    case Step::Field: {
      const qsizetype before = pos;
      // m_headBytes already includes the part of this line waiting in m_line, and takeLine()
      // counts that part again, so it is added back. With a limit of 100, 40 bytes read and 10 of
      // them waiting, the budget is 70: the 10 plus 60 new ones.
      const qsizetype budget = m_limits.maxHeadBytes - m_headBytes + m_line.size();
      QByteArrayView line;
      const bool whole = takeLine(data, pos, budget, "header", line);
      m_headBytes += pos - before;
      if (!whole)
        break;
      if (m_step == Step::StatusLine)
        statusLine(line);
      else if (line.isEmpty())
        headEnded();
      else
        fieldLine(line);
      // The handler is done with the line, which may lie in m_line; left there, it would be glued
      // to the front of the next one.
      m_line.resize(0);
      break;
    }
    case Step::FixedBody:
    case Step::ChunkData: {
      // m_remaining is above zero here, since a zero length or a zero chunk never enters these
      // steps; each pass therefore makes progress. The minimum leaves bytes behind the body or
      // chunk unread for the next step or for the caller.
      const qsizetype n = qsizetype(std::min<qint64>(m_remaining, data.size() - pos));
      if (!appendBody(data.sliced(pos, n)))
        break;
      pos += n;
      m_remaining -= n;
      if (m_remaining == 0) {
        if (m_step == Step::FixedBody)
          m_state = State::Done;
        else
          m_step = Step::ChunkEnd;
      }
      break;
    }
    case Step::ChunkLine: {
      QByteArrayView line;
      if (takeLine(data, pos, kMaxChunkLine, "chunk size line", line)) {
        chunkLine(line);
        m_line.resize(0);
      }
      break;
    }
    case Step::ChunkEnd: {
      // Only the line end may follow a chunk's data.
      QByteArrayView line;
      // The limit of 1 leaves room for just the '\r', so a chunk with more data than its announced
      // size fails at once instead of being gathered as a line.
      if (takeLine(data, pos, 1, "chunk", line)) {
        if (!line.isEmpty())
          fail(QStringLiteral("The server sent a malformed answer (chunk end)"));
        m_line.resize(0);
        m_step = Step::ChunkLine;
      }
      break;
    }
    case Step::Trailer: {
      const qsizetype before = pos;
      // Same reckoning as for the head, but with its own counter, so a large head leaves the
      // trailer its full allowance.
      const qsizetype budget = m_limits.maxHeadBytes - m_trailerBytes + m_line.size();
      QByteArrayView line;
      const bool whole = takeLine(data, pos, budget, "trailer", line);
      m_trailerBytes += pos - before;
      if (!whole)
        break;
      // Trailer fields carry nothing the client reads; they are only counted.
      if (line.isEmpty())
        m_state = State::Done;
      else if (++m_trailerFields > m_limits.maxFields)
        fail(QStringLiteral("The server's answer has too many trailer fields"));
      m_line.resize(0);
      break;
    }
    case Step::ToClose:
      if (appendBody(data.sliced(pos)))
        pos = data.size();
      break;
    }
  }
  return pos;
}

void Http1AnswerParser::closed() {
  if (m_state == State::Done || m_state == State::Failed)
    return;
  // Only a body without framing may end this way; with a Content-Length or chunks, a close means
  // that part of the answer is lost.
  if (m_step == Step::ToClose) {
    m_state = State::Done;
    return;
  }
  fail(m_started ? QStringLiteral("Connection closed before the whole answer arrived")
                 : QStringLiteral("Connection closed before the answer arrived"));
}

bool Http1AnswerParser::statusLine(QByteArrayView line) {
  // Empty lines before a status line are tolerated, as many clients do.
  if (line.isEmpty())
    return true;
  // HTTP/1.x SP 3DIGIT [SP reason]
  if (line.size() < 12 || !line.startsWith("HTTP/1.") || line[7] < '0' || line[7] > '9' ||
      line[8] != ' ')
    return fail(QStringLiteral("The server sent a malformed answer (status line)"));
  int status = 0;
  for (int i = 9; i < 12; ++i) {
    if (line[i] < '0' || line[i] > '9')
      return fail(QStringLiteral("The server sent a malformed answer (status line)"));
    status = status * 10 + (line[i] - '0');
  }
  if (status < 100 || (line.size() > 12 && line[12] != ' '))
    return fail(QStringLiteral("The server sent a malformed answer (status line)"));
  m_status = status;
  m_minorVersion = line[7] - '0';
  // Drops the fields of an interim answer, so only those of the final one remain. m_headBytes is
  // not reset, which also bounds a long run of interim answers or empty lines.
  m_fields.clear();
  m_step = Step::Field;
  return true;
}

bool Http1AnswerParser::fieldLine(QByteArrayView line) {
  // A line folded onto the previous one is obsolete and refused, as is a name with blanks.
  const qsizetype colon = line.indexOf(':');
  // Refuses a missing colon (-1) and an empty name (0). A folded line that does hold a colon
  // begins with a blank and fails the token check below.
  if (colon <= 0)
    return fail(QStringLiteral("The server sent a malformed answer (header field)"));
  const QByteArrayView name = line.first(colon);
  for (const char c : name)
    if (!isTokenChar(c))
      return fail(QStringLiteral("The server sent a malformed answer (header field)"));
  if (m_fields.size() >= m_limits.maxFields)
    return fail(QStringLiteral("The server's answer has too many header fields"));
  // Copies are needed: the line points into the caller's data or into m_line, and neither lasts.
  m_fields.append({name.toByteArray(), trimmed(line.sliced(colon + 1)).toByteArray()});
  return true;
}

bool Http1AnswerParser::headEnded() {
  if (m_status < 200) {
    // The client never asks to switch protocols; any other interim answer is skipped.
    if (m_status == 101)
      return fail(QStringLiteral("The server switched to another protocol"));
    m_step = Step::StatusLine;
    return true;
  }
  bool close = false;
  bool keep = false;
  for (const QByteArrayView option : listElements(m_fields, "Connection")) {
    close = close || option.compare("close", Qt::CaseInsensitive) == 0;
    keep = keep || option.compare("keep-alive", Qt::CaseInsensitive) == 0;
  }
  // "close" wins over "keep-alive". Without either, HTTP/1.1 stays open and HTTP/1.0 does not.
  m_keepAlive = !close && (m_minorVersion >= 1 || keep);
  m_state = State::Body;

  // These statuses have no body even when a Content-Length is present; waiting for one would stall
  // until the connection closed.
  if (m_status == 204 || m_status == 304) {
    m_state = State::Done;
    return true;
  }

  const QList<QByteArrayView> codings = listElements(m_fields, "Transfer-Encoding");
  const QList<QByteArrayView> lengths = listElements(m_fields, "Content-Length");
  if (!codings.isEmpty()) {
    // Only chunked is read: anything else would hand out bytes the client cannot decode.
    if (codings.size() != 1 || codings.front().compare("chunked", Qt::CaseInsensitive) != 0)
      return fail(QStringLiteral("The server answered with a transfer coding the client does "
                                 "not read"));
    // With a Content-Length as well, the framing is in doubt: the connection is not reused.
    if (!lengths.isEmpty())
      m_keepAlive = false;
    m_step = Step::ChunkLine;
    return true;
  }
  if (!lengths.isEmpty()) {
    qint64 length = -1;
    // Repeated lengths must agree: "5, 5" is read as 5, while "5, 6" fails. At most 18 digits stay
    // below 10^18, which fits in qint64, so the multiplication cannot overflow.
    for (const QByteArrayView text : lengths) {
      if (text.size() > kMaxLengthDigits)
        return fail(QStringLiteral("The server sent a malformed answer (Content-Length)"));
      qint64 value = 0;
      for (const char c : text) {
        if (c < '0' || c > '9')
          return fail(QStringLiteral("The server sent a malformed answer (Content-Length)"));
        value = value * 10 + (c - '0');
      }
      if (length >= 0 && value != length)
        return fail(QStringLiteral("The server sent a malformed answer (Content-Length)"));
      length = value;
    }
    if (m_limits.maxBody >= 0 && length > m_limits.maxBody)
      return fail(tooLargeText());
    m_remaining = length;
    m_step = Step::FixedBody;
    // feed() runs the body step only when more bytes come, so an empty body has to be finished
    // here.
    if (length == 0)
      m_state = State::Done;
    return true;
  }
  // No framing: the body runs until the server closes the connection.
  m_keepAlive = false;
  m_step = Step::ToClose;
  return true;
}

bool Http1AnswerParser::chunkLine(QByteArrayView line) {
  qsizetype i = 0;
  qint64 size = 0;
  int digits = 0;
  for (; i < line.size(); ++i) {
    const int value = hexValue(line[i]);
    if (value < 0)
      break;
    // Leading zeros are not counted: "001F4" has three digits and grows 1, 31, 500. Fifteen
    // counted digits stay below 2^60, and the check precedes the multiplication.
    if (size != 0 || value != 0)
      ++digits;
    if (digits > kMaxChunkSizeDigits)
      return fail(QStringLiteral("The server sent a malformed answer (chunk size)"));
    size = size * 16 + value;
  }
  // No hex digit at all, as in an empty line or one that starts with a blank, must not pass for
  // size 0, which would end the body.
  if (i == 0)
    return fail(QStringLiteral("The server sent a malformed answer (chunk size)"));
  while (i < line.size() && isBlank(line[i]))
    ++i;
  // Chunk extensions carry nothing the client reads.
  if (i < line.size() && line[i] != ';')
    return fail(QStringLiteral("The server sent a malformed answer (chunk size)"));
  if (size == 0) {
    m_step = Step::Trailer;
    return true;
  }
  // Refuses the chunk by its announced size, before any of its data is read. m_bodyTotal never
  // exceeds the limit, so the subtraction cannot go negative, whereas adding the two sizes could
  // overflow without need.
  if (m_limits.maxBody >= 0 && size > m_limits.maxBody - m_bodyTotal)
    return fail(tooLargeText());
  m_remaining = size;
  m_step = Step::ChunkData;
  return true;
}

bool Http1AnswerParser::appendBody(QByteArrayView bytes) {
  // m_bodyTotal keeps counting after takeBody() empties m_body, so the limit covers the whole body
  // and not just what is held. With a limit of 10 and 7 bytes so far, a piece of 5 adds 3 and then
  // fails. Framed bodies were measured beforehand, so this cut matters for a body that runs to the
  // close.
  if (m_limits.maxBody >= 0 && bytes.size() > m_limits.maxBody - m_bodyTotal) {
    // What fits is kept, so that where the bytes were split makes no difference.
    const qsizetype fits = qsizetype(m_limits.maxBody - m_bodyTotal);
    m_body.append(bytes.first(fits));
    m_bodyTotal += fits;
    return fail(tooLargeText());
  }
  m_body.append(bytes);
  m_bodyTotal += bytes.size();
  return true;
}

// Called only where a limit is set, so the -1 for "no limit" never reaches the text.
QString Http1AnswerParser::tooLargeText() const {
  return QStringLiteral("The server's answer is larger than the client accepts (%1 MB)")
      .arg(m_limits.maxBody / (1024 * 1024));
}
