/*
 * Finds where a request ends as its bytes arrive in pieces of whatever size, without keeping the
 * body, and stops at the first limit broken. feed drives the phases: headByte collects lines,
 * noteHeader picks out the headers that shape the body, and endHead chooses between a fixed
 * length, chunks and no body. bodyByte then reads the framing around chunks, while feed skips the
 * data itself. After Done or a refusal feed takes nothing more until reset.
 */
#include "app/request_scanner.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace halcyte {

namespace {

// `name` must be in lower case, since only the line's letters are lowered, and it includes the
// colon.
bool named(std::string_view line, std::string_view name) {
  if (line.size() < name.size())
    return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != name[i])
      return false;
  return true;
}

std::string lowerValue(std::string_view line, std::size_t nameLength) {
  std::string value(line.substr(nameLength));
  const auto first = value.find_first_not_of(" \t");
  value.erase(0, first == std::string::npos ? value.size() : first);
  // For an empty value find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase is still
  // valid.
  value.erase(value.find_last_not_of(" \t\r") + 1);
  for (char &c : value)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value;
}

} // namespace

void RequestScanner::reset() {
  *this = RequestScanner(*m_limits);
}

bool RequestScanner::refuse(LimitHit why) {
  m_refused = why;
  return false;
}

std::size_t RequestScanner::feed(std::string_view bytes) {
  std::size_t taken = 0;
  while (taken < bytes.size() && m_phase != Phase::Done && m_refused == LimitHit::None) {
    // The bulk of a body is skipped, not looked at byte by byte.
    if (m_phase == Phase::Length || m_phase == Phase::ChunkData) {
      // With 1000 bytes to go and 300 here, n is 300 and m_left keeps 700 for the next feed.
      const std::size_t n = std::min(m_left, bytes.size() - taken);
      m_bodyBytes += n;
      if (m_bodyBytes > m_bodyLimit) {
        refuse(LimitHit::BodyTooLarge);
        break;
      }
      m_left -= n;
      taken += n;
      if (m_left == 0)
        m_phase = m_phase == Phase::Length ? Phase::Done : Phase::ChunkDataEnd;
      continue;
    }
    const char c = bytes[taken];
    const bool ok = m_phase == Phase::Head ? headByte(c) : bodyByte(c);
    if (!ok)
      break;
    ++taken;
  }
  return taken;
}

bool RequestScanner::headByte(char c) {
  if (++m_headBytes > m_limits->maxHeadBytes)
    return refuse(LimitHit::HeadTooLarge);
  if (c == '\r')
    return true;
  if (c != '\n') {
    ++m_lineLength;
    if (m_lines == 0)
      m_requestLine.push_back(c);
    else if (m_line.size() < 128)
      m_line.push_back(c);
    return true;
  }
  if (m_lineLength == 0 && m_lines > 0)
    return endHead();
  if (m_lines > 0)
    noteHeader();
  m_line.clear();
  m_lineLength = 0;
  // The 1 is for the request line: with maxHeaderLines 100, the 100th header makes m_lines 101 and
  // passes, the 101st makes it 102 and is refused.
  if (++m_lines > m_limits->maxHeaderLines + 1)
    return refuse(LimitHit::HeadTooLarge);
  return true;
}

void RequestScanner::noteHeader() {
  constexpr std::string_view kEncoding = "transfer-encoding:";
  constexpr std::string_view kLength = "content-length:";
  constexpr std::string_view kExpect = "expect:";
  if (named(m_line, kEncoding)) {
    // The library reads a body in chunks only when this says "chunked" alone.
    if (lowerValue(m_line, kEncoding.size()) == "chunked")
      m_chunked = true;
    else
      m_otherEncoding = true;
  } else if (named(m_line, kLength)) {
    if (m_hasLength)
      return; // the library reads the first
    m_hasLength = true;
    const std::string value = lowerValue(m_line, kLength.size());
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), m_declaredLength);
    // "12a" stops before its end and a number too big for the type sets `error`; both count as
    // bad.
    m_badLength = value.empty() || error != std::errc() || end != value.data() + value.size();
  } else if (named(m_line, kExpect)) {
    m_expectContinue = lowerValue(m_line, kExpect.size()) == "100-continue";
  }
}

bool RequestScanner::endHead() {
  m_bodyLimit = bodyLimit();
  if (m_otherEncoding && !m_chunked)
    return refuse(LimitHit::Malformed);
  if (m_chunked) {
    m_declaredLength = 0;
    m_phase = Phase::ChunkSize;
    return true;
  }
  if (m_badLength)
    return refuse(LimitHit::Malformed);
  // Refused on the declared length alone, before the body is read; a length equal to the limit
  // passes.
  if (m_declaredLength > m_bodyLimit)
    return refuse(LimitHit::BodyTooLarge);
  m_left = m_declaredLength;
  m_phase = m_left > 0 ? Phase::Length : Phase::Done;
  return true;
}

// The framing counts towards the limit as well as the data: a chunk "5\r\nhello\r\n" costs 10
// bytes, not 5.
bool RequestScanner::bodyByte(char c) {
  if (++m_bodyBytes > m_bodyLimit)
    return refuse(LimitHit::BodyTooLarge);
  switch (m_phase) {
  case Phase::ChunkSize: {
    if (c != '\n') {
      if (m_sizeLine.size() >= 1024)
        return refuse(LimitHit::Malformed);
      m_sizeLine.push_back(c);
      return true;
    }
    const std::string_view line(m_sizeLine);
    // "1a;x=1" gives the digits "1a", so a chunk of 26 bytes.
    const auto digits = line.substr(0, line.find_first_of(";\r \t"));
    std::size_t size = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
      return refuse(LimitHit::Malformed);
    m_sizeLine.clear();
    m_left = size;
    m_phase = size == 0 ? Phase::Trailer : Phase::ChunkData;
    return true;
  }
  case Phase::ChunkDataEnd:
    if (c == '\n')
      m_phase = Phase::ChunkSize;
    else if (c != '\r')
      return refuse(LimitHit::Malformed);
    return true;
  // Lines after the last chunk are passed over until an empty one ends the request; m_sizeLine
  // serves again to tell whether a line is empty.
  case Phase::Trailer:
    if (c == '\n') {
      if (m_sizeLine.empty())
        m_phase = Phase::Done;
      m_sizeLine.clear();
    } else if (c != '\r') {
      if (m_sizeLine.size() >= 1024)
        return refuse(LimitHit::Malformed);
      m_sizeLine.push_back(c);
    }
    return true;
  default:
    return refuse(LimitHit::Malformed);
  }
}

// Without a limit function the body is unlimited. The target is what lies between the first and
// the last space; a request line with fewer than two spaces gets 0, so no body is let through.
std::size_t RequestScanner::bodyLimit() const {
  if (!m_limits->bodyLimit)
    return SIZE_MAX;
  const std::string_view line(m_requestLine);
  const auto firstSpace = line.find(' ');
  const auto lastSpace = line.rfind(' ');
  if (firstSpace == std::string_view::npos || lastSpace <= firstSpace)
    return 0;
  return m_limits->bodyLimit(line.substr(0, firstSpace),
                             line.substr(firstSpace + 1, lastSpace - firstSpace - 1));
}

} // namespace halcyte
