#pragma once

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

struct ssl_ctx_st;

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

// Why the last request on this thread was cut short, if it was.
enum class LimitHit { None, HeadTooLarge, HeadTooSlow, BodyTooLarge, BodyTooSlow };
LimitHit lastLimitHit();
// The status and Arabic message a request cut short is refused with.
std::pair<int, const char *> limitRefusal(LimitHit hit);

// The library's server with its own connection handling, so that every byte a client sends passes
// through the limits above; serves HTTPS itself when given a certificate.
class GuardedServer : public httplib::Server {
public:
  GuardedServer(RequestLimits limits, const std::string &certFile, const std::string &keyFile);
  ~GuardedServer() override;
  GuardedServer(const GuardedServer &) = delete;
  GuardedServer &operator=(const GuardedServer &) = delete;

  bool is_valid() const override { return m_valid; }
  bool tls() const { return m_tls != nullptr; }

private:
  bool process_and_close_socket(socket_t sock) override;

  RequestLimits m_limits;
  ssl_ctx_st *m_tls = nullptr;
  bool m_valid = true;
};

} // namespace halcyte
