#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace halcyte {

// What one request may cost before it is refused: the library bounds neither the number of
// header lines nor the time a client takes to send them, and buffers a chunked body of any size.
struct RequestLimits {
  std::size_t maxHeaderLines = 100;
  std::size_t maxHeadBytes = 32 * 1024; // request line and header lines together
  int headSeconds = 10;                 // the whole head, from connect or from its first byte
  int bodySeconds = 60;                 // the whole body, from the end of the head
  // Bytes of body (as sent, chunk framing included) for a method and target.
  std::function<std::size_t(std::string_view method, std::string_view target)> bodyLimit;
};

// Why a request was cut short.
enum class LimitHit { None, HeadTooLarge, HeadTooSlow, BodyTooLarge, BodyTooSlow, Malformed };

// Finds where a request ends in the bytes a client sends (head, then a body framed by
// Content-Length or chunks), byte by byte as they arrive, and holds it to the limits, so that
// only whole requests within them are handed on to be answered.
class RequestScanner {
public:
  explicit RequestScanner(const RequestLimits &limits) : m_limits(&limits) {}

  void reset();
  // Takes bytes up to the end of the request (or up to the byte that breaks a limit); answers how
  // many it took.
  std::size_t feed(std::string_view bytes);

  bool started() const { return m_headBytes > 0; }
  bool headDone() const { return m_phase != Phase::Head; }
  bool complete() const { return m_phase == Phase::Done; }
  LimitHit refused() const { return m_refused; }
  // A declared body over the limit is refused before any of it is kept; its length is then
  // read and thrown away, so that the client reads the refusal.
  std::size_t refusedBodyLength() const { return m_declaredLength; }
  // The client waits for "100 Continue" before it sends the body.
  bool expectsContinue() const { return m_expectContinue; }

private:
  enum class Phase { Head, Length, ChunkSize, ChunkData, ChunkDataEnd, Trailer, Done };

  bool refuse(LimitHit why);
  bool headByte(char c);
  bool bodyByte(char c);
  void noteHeader();
  bool endHead();
  std::size_t bodyLimit() const;

  const RequestLimits *m_limits;
  Phase m_phase = Phase::Head;
  LimitHit m_refused = LimitHit::None;
  std::size_t m_headBytes = 0;
  std::size_t m_lines = 0;
  std::size_t m_lineLength = 0;
  std::string m_requestLine;
  std::string m_line; // the start of the current header line
  bool m_hasLength = false;
  bool m_badLength = false;
  bool m_chunked = false;
  bool m_otherEncoding = false;
  bool m_expectContinue = false;
  std::size_t m_declaredLength = 0;
  std::size_t m_bodyLimit = SIZE_MAX;
  std::size_t m_bodyBytes = 0;
  std::size_t m_left = 0; // of the body (Length) or of the current chunk (ChunkData)
  std::string m_sizeLine;
};

} // namespace halcyte
