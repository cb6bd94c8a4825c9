/*
 * Serves each connection through a stream that counts and times the bytes before the HTTP library
 * gets them. The socket is made non-blocking, the TLS handshake is done if there is a certificate,
 * and then requests run one after another, each started by beginRequest(), which resets the
 * counters. The library pulls bytes through read(), which refills the buffer with fill() and
 * passes each byte to watch(). A broken limit is noted in a thread-local variable, so it has to be
 * asked for on the thread that serves the connection.
 */
#include "app/guarded_server.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <string>

namespace halcyte {

namespace {

using Clock = std::chrono::steady_clock;

// Stays set after a request until the next beginRequest() on this thread; while it is set, read()
// hands out nothing more.
thread_local LimitHit t_limitHit = LimitHit::None;

// Waits until the socket is ready or `until` passes; a hang-up or an error counts as ready, so
// that the next read or write reports it.
bool waitFor(int fd, short events, Clock::time_point until) {
  for (;;) {
    // Worked out again on each pass, so a signal that interrupts poll() does not start the wait
    // afresh. Less than a millisecond left counts as over.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0)
      return false;
    pollfd entry{fd, events, 0};
    const int rc = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
    if (rc > 0)
      return true;
    if (rc == 0 || errno != EINTR)
      return false;
  }
}

void describe(const sockaddr_storage &address, std::string &ip, int &port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto *v4 = reinterpret_cast<const sockaddr_in *>(&address);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    port = ntohs(v4->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&address);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    port = ntohs(v6->sin6_port);
  }
  // For any other address family the text is empty and the port keeps the caller's value.
  ip = text;
}

// One connection, plain or TLS, non-blocking underneath. It watches the bytes it hands to the
// library: the head's lines, size and time, then the body's size and time.
class GuardedStream : public httplib::Stream {
public:
  // Takes over the socket and the SSL object; close() releases both, which is why copying is
  // forbidden. The limits are held by reference and must outlive the stream.
  GuardedStream(int fd, SSL *ssl, const RequestLimits &limits,
                std::chrono::microseconds readTimeout, std::chrono::microseconds writeTimeout)
      : m_fd(fd), m_ssl(ssl), m_limits(limits), m_readTimeout(readTimeout),
        m_writeTimeout(writeTimeout) {}
  ~GuardedStream() override { close(); }
  GuardedStream(const GuardedStream &) = delete;
  GuardedStream &operator=(const GuardedStream &) = delete;

  bool handshake(Clock::time_point until) {
    for (;;) {
      // SSL_get_error() also looks at the thread's error queue, where an old entry would make a
      // plain "try again" look like a failure. The queue is therefore emptied before each TLS
      // call.
      ERR_clear_error();
      const int rc = SSL_accept(m_ssl);
      if (rc == 1)
        return true;
      const int error = SSL_get_error(m_ssl, rc);
      // Either side may have to move first in a handshake. All rounds share one deadline, so a
      // client sending byte by byte gains no time.
      if (error == SSL_ERROR_WANT_READ && waitFor(m_fd, POLLIN, until))
        continue;
      if (error == SSL_ERROR_WANT_WRITE && waitFor(m_fd, POLLOUT, until))
        continue;
      return false;
    }
  }

  // The read buffer is left alone on purpose: it may already hold the start of this request, sent
  // right behind the previous one. The body's deadline is set later, when the head ends.
  void beginRequest(Clock::time_point headDeadline) {
    m_phase = Phase::Head;
    m_headDeadline = headDeadline;
    m_headBytes = 0;
    m_lines = 0;
    m_lineLength = 0;
    m_requestLine.clear();
    m_line.clear();
    m_declaredLength = 0;
    m_otherEncoding = false;
    m_refuseBody = false;
    m_bodyBytes = 0;
    m_bodyLimit = SIZE_MAX;
    m_wrote = false;
    t_limitHit = LimitHit::None;
  }

  // After a body declared too long was refused: reads it and throws it away, for a while, so that
  // the client, still sending, is not cut off before it reads the refusal. True when all of it
  // came: then the connection can serve the client's next request.
  bool discardRefusedBody() {
    if (!m_refuseBody)
      return false;
    const auto until = std::min(m_bodyDeadline, Clock::now() + std::chrono::seconds(10));
    std::size_t left = m_declaredLength;
    for (;;) {
      // With 5000 bytes declared and 1200 buffered, 1200 are dropped and 3800 remain. Bytes beyond
      // the body stay in the buffer as the start of the next request.
      const size_t take = std::min(left, m_end - m_begin);
      m_begin += take;
      left -= take;
      if (left == 0)
        return true;
      // The buffer is empty here, as fill() requires. Passing None keeps the limit already noted
      // from being replaced by a time-out.
      if (fill(until, LimitHit::None) <= 0)
        return false;
    }
  }

  bool waitForRequest(Clock::time_point until) const {
    return buffered() || waitFor(m_fd, POLLIN, until);
  }
  bool wroteAnything() const { return m_wrote; }

  void close() {
    // TLS goes first because its goodbye still needs the open socket. Clearing both members makes
    // a second call harmless, such as the destructor's.
    if (m_ssl) {
      ERR_clear_error();
      SSL_shutdown(m_ssl); // a courtesy only: never waited for
      SSL_free(m_ssl);
      m_ssl = nullptr;
    }
    if (m_fd >= 0) {
      ::shutdown(m_fd, SHUT_RDWR);
      ::close(m_fd);
      m_fd = -1;
    }
  }

  bool is_readable() const override {
    return buffered() || waitFor(m_fd, POLLIN, Clock::now() + m_readTimeout);
  }
  bool is_writable() const override {
    return waitFor(m_fd, POLLOUT, Clock::now() + m_writeTimeout);
  }

  ssize_t read(char *ptr, size_t size) override {
    if (t_limitHit != LimitHit::None || size == 0)
      return -1;
    // fill() resets the buffer, so it may be called only once everything in it has been used.
    if (m_begin == m_end) {
      const ssize_t got = fill();
      if (got <= 0)
        return got;
    }
    const size_t n = std::min(size, m_end - m_begin);
    // When a byte breaks a limit, nothing of this piece is handed over and m_begin stays put,
    // although the bytes before it have been counted.
    for (size_t i = 0; i < n; ++i)
      if (!watch(m_buffer[m_begin + i]))
        return -1;
    std::copy_n(m_buffer + m_begin, n, ptr);
    m_begin += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char *ptr, size_t size) override {
    size_t done = 0;
    while (done < size) {
      const size_t chunk = std::min<size_t>(size - done, INT_MAX);
      short waitEvent = POLLOUT;
      if (m_ssl) {
        ERR_clear_error();
        // May send less than asked, since partial writes are switched on; the loop carries on from
        // the first unsent byte.
        const int n = SSL_write(m_ssl, ptr + done, static_cast<int>(chunk));
        if (n > 0) {
          done += static_cast<size_t>(n);
          continue;
        }
        const int error = SSL_get_error(m_ssl, n);
        // TLS may have to receive something before it can send, so the wait is then for reading.
        if (error == SSL_ERROR_WANT_READ)
          waitEvent = POLLIN;
        else if (error != SSL_ERROR_WANT_WRITE)
          return -1;
      } else {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE,
        // which by default ends the whole process.
        const ssize_t n = ::send(m_fd, ptr + done, chunk, MSG_NOSIGNAL);
        if (n > 0) {
          done += static_cast<size_t>(n);
          continue;
        }
        if (n < 0 && errno == EINTR)
          continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
          return -1;
      }
      // The time-out starts again at each wait: it bounds a stall, not the time for the whole
      // answer.
      if (!waitFor(m_fd, waitEvent, Clock::now() + m_writeTimeout))
        return -1;
    }
    m_wrote = true;
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string &ip, int &port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // If the call fails, for instance because the client is gone, ip and port keep the caller's
    // values.
    if (::getpeername(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
      describe(address, ip, port);
  }
  void get_local_ip_and_port(std::string &ip, int &port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
      describe(address, ip, port);
  }
  socket_t socket() const override { return m_fd; }

private:
  enum class Phase { Head, Body };

  // Bytes may sit in m_buffer or inside the TLS layer, where poll() on the socket cannot see them.
  // Waiting without asking here first could time out with a request already at hand.
  bool buffered() const { return m_begin < m_end || (m_ssl && SSL_pending(m_ssl) > 0); }

  bool hit(LimitHit what) {
    t_limitHit = what;
    return false;
  }

  // Accounts for one byte handed to the library; false when it breaks a limit.
  bool watch(char c) {
    // With a limit of 64 the 64th byte passes and the 65th is refused. A body refused in advance
    // fails at its first byte.
    if (m_phase == Phase::Body)
      return (!m_refuseBody && ++m_bodyBytes <= m_bodyLimit) || hit(LimitHit::BodyTooLarge);
    if (++m_headBytes > m_limits.maxHeadBytes)
      return hit(LimitHit::HeadTooLarge);
    // Counted in the head's size but not in the line's length, so "\r\n" and a bare "\n" both
    // leave an empty line at length 0.
    if (c == '\r')
      return true;
    if (c != '\n') {
      ++m_lineLength;
      if (m_lines == 0)
        m_requestLine.push_back(c);
      else if (m_line.size() < 64)
        m_line.push_back(c);
      return true;
    }
    // An empty line ends the head, unless it is the very first line, which is merely counted.
    if (m_lineLength == 0 && m_lines > 0) {
      m_phase = Phase::Body;
      m_bodyDeadline = Clock::now() + std::chrono::seconds(m_limits.bodySeconds);
      m_bodyLimit = bodyLimit();
      // A body declared too long is refused before a byte of it is kept.
      m_refuseBody = !m_otherEncoding && m_declaredLength > m_bodyLimit;
      return true;
    }
    if (m_lines > 0)
      noteHeader();
    m_line.clear();
    m_lineLength = 0;
    // The extra one is the request line: with 100 header lines allowed, the count may reach 101,
    // and the 101st header line makes it 102 and fails.
    if (++m_lines > m_limits.maxHeaderLines + 1)
      return hit(LimitHit::HeadTooLarge);
    return true;
  }

  // The name must be given in lower case, as only the line's letters are lowered. A line with
  // nothing after the name does not match.
  static bool named(std::string_view line, std::string_view name) {
    if (line.size() <= name.size())
      return false;
    for (size_t i = 0; i < name.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(line[i])) != name[i])
        return false;
    return true;
  }

  void noteHeader() {
    if (named(m_line, "transfer-encoding:")) {
      // The size is then not known in advance, so the early refusal is skipped and the limit is
      // enforced by counting in watch().
      m_otherEncoding = true;
      return;
    }
    constexpr std::string_view kName = "content-length:";
    if (!named(m_line, kName))
      return;
    std::string_view value(m_line);
    value.remove_prefix(kName.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    // A number too large for size_t, or text such as "-5", counts as the largest length, so it is
    // refused under any smaller limit.
    m_declaredLength = error == std::errc() ? length : SIZE_MAX;
  }

  std::size_t bodyLimit() const {
    // No function given means no limit on bodies.
    if (!m_limits.bodyLimit)
      return SIZE_MAX;
    const std::string_view line(m_requestLine);
    // In "POST /api/x HTTP/1.1" the spaces are at 4 and 11, so the method is "POST" and the target
    // the 6 characters from 5. A line without two separate spaces allows no body at all.
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || lastSpace <= firstSpace)
      return 0;
    return m_limits.bodyLimit(line.substr(0, firstSpace),
                              line.substr(firstSpace + 1, lastSpace - firstSpace - 1));
  }

  // Reads what the socket has; 0 at the end of the stream, -1 on an error or a time-out.
  ssize_t fill() {
    const auto until = Clock::now() + m_readTimeout;
    const auto deadline = m_phase == Phase::Head ? m_headDeadline : m_bodyDeadline;
    // Whichever comes first decides. With 2 seconds left for the head and a read time-out of 5,
    // the wait is 2 seconds and counts as a broken limit; a plain read time-out only fails the
    // read.
    if (deadline <= until)
      return fill(deadline, m_phase == Phase::Head ? LimitHit::HeadTooSlow : LimitHit::BodyTooSlow);
    return fill(until, LimitHit::None);
  }

  ssize_t fill(Clock::time_point until, LimitHit onTimeout) {
    m_begin = m_end = 0;
    for (;;) {
      short waitEvent = POLLIN;
      if (m_ssl) {
        ERR_clear_error();
        // Reading is tried before waiting, because TLS may already hold decrypted bytes that would
        // never wake poll().
        const int n = SSL_read(m_ssl, m_buffer, sizeof m_buffer);
        if (n > 0) {
          m_end = static_cast<size_t>(n);
          return n;
        }
        // A proper TLS goodbye and a connection dropped without one both count as the end of the
        // stream.
        const int error = SSL_get_error(m_ssl, n);
        if (error == SSL_ERROR_WANT_WRITE)
          waitEvent = POLLOUT;
        else if (error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && n == 0))
          return 0;
        else if (error != SSL_ERROR_WANT_READ)
          return -1;
      } else {
        const ssize_t n = ::recv(m_fd, m_buffer, sizeof m_buffer, 0);
        if (n > 0) {
          m_end = static_cast<size_t>(n);
          return n;
        }
        if (n == 0)
          return 0;
        if (errno == EINTR)
          continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
          return -1;
      }
      if (!waitFor(m_fd, waitEvent, until)) {
        if (onTimeout != LimitHit::None)
          t_limitHit = onTimeout;
        return -1;
      }
    }
  }

  int m_fd;
  SSL *m_ssl;
  const RequestLimits &m_limits;
  std::chrono::microseconds m_readTimeout;
  std::chrono::microseconds m_writeTimeout;
  // A TLS record carries at most 16 KB of plain text, so one read can take a whole record.
  char m_buffer[16 * 1024];
  size_t m_begin = 0;
  size_t m_end = 0;

  Phase m_phase = Phase::Head;
  Clock::time_point m_headDeadline;
  Clock::time_point m_bodyDeadline;
  std::size_t m_headBytes = 0;
  std::size_t m_lines = 0;
  std::size_t m_lineLength = 0;
  std::string m_requestLine;
  std::string m_line; // the start of the current header line
  std::size_t m_declaredLength = 0;
  bool m_otherEncoding = false;
  bool m_refuseBody = false;
  std::size_t m_bodyBytes = 0;
  std::size_t m_bodyLimit = SIZE_MAX;
  bool m_wrote = false;
};

std::chrono::microseconds duration(time_t sec, time_t usec) {
  return std::chrono::seconds(sec) + std::chrono::microseconds(usec);
}

} // namespace

LimitHit lastLimitHit() {
  return t_limitHit;
}

GuardedServer::GuardedServer(RequestLimits limits, const std::string &certFile,
                             const std::string &keyFile)
    : m_limits(std::move(limits)) {
  if (certFile.empty())
    return;
  m_tls = SSL_CTX_new(TLS_server_method());
  // Stops at the first step that fails. The last one checks that the key belongs to the
  // certificate, so both must be loaded before it.
  m_valid = m_tls && SSL_CTX_set_min_proto_version(m_tls, TLS1_2_VERSION) == 1 &&
            SSL_CTX_use_certificate_chain_file(m_tls, certFile.c_str()) == 1 &&
            SSL_CTX_use_PrivateKey_file(m_tls, keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
            SSL_CTX_check_private_key(m_tls) == 1;
  if (m_tls) {
    SSL_CTX_set_options(m_tls, SSL_OP_NO_COMPRESSION);
    // Lets SSL_write() return after part of the data and be retried from another address; write()
    // counts on the first.
    SSL_CTX_set_mode(m_tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  }
}

GuardedServer::~GuardedServer() {
  SSL_CTX_free(m_tls);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  // Taken before the handshake, so handshake and first head share one allowance: of 10 seconds, a
  // handshake of 4 leaves 6 for the head.
  const auto accepted = Clock::now();
  const auto headTime = std::chrono::seconds(m_limits.headSeconds);
  ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
  const int on = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

  SSL *ssl = nullptr;
  if (m_tls) {
    ssl = SSL_new(m_tls);
    // No stream owns the socket yet, so it is closed by hand; from the stream's construction on,
    // its destructor does that on each return.
    if (!ssl) {
      ::close(sock);
      return false;
    }
    SSL_set_fd(ssl, sock);
  }
  GuardedStream stream(sock, ssl, m_limits, duration(read_timeout_sec_, read_timeout_usec_),
                       duration(write_timeout_sec_, write_timeout_usec_));
  if (ssl && !stream.handshake(accepted + headTime))
    return false;

  // The first head is timed from the connection, so that a client who never sends one is let go
  // as soon as one who sends it too slowly.
  auto headStart = accepted;
  for (size_t left = keep_alive_max_count_; left > 0 && is_running(); --left) {
    // Between requests the longer or shorter keep-alive time applies, and the head's clock starts
    // only once something has arrived.
    if (left != keep_alive_max_count_) {
      if (!stream.waitForRequest(Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_)))
        break;
      headStart = Clock::now();
    }
    stream.beginRequest(headStart + headTime);
    bool closed = false;
    // The last request allowed on this connection tells the library to close after it.
    const bool answered =
        process_request(stream, left == 1, closed, [ssl](httplib::Request &req) { req.ssl = ssl; });
    const LimitHit hit = t_limitHit;
    // Only if the library has not answered: a second answer behind the first would be taken for
    // the reply to another request.
    if (hit != LimitHit::None && !stream.wroteAnything()) {
      const auto [status, message] = limitRefusal(hit);
      // The message goes into the JSON unescaped, so the texts of limitRefusal() must contain no
      // quotes or backslashes. Content-Length counts bytes, which for Arabic text are more than
      // its characters.
      const std::string body = std::string(R"({"success":false,"message":")") + message + "\"}";
      const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                                 " Refused\r\nContent-Type: application/json; charset=utf-8\r\n"
                                 "Content-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                 body;
      stream.write(answer.data(), answer.size());
    }
    // Only a body refused by its declared length can be skipped to its end. After any other broken
    // limit it is unclear where the next request would start, so the connection ends.
    const bool bodyDiscarded = hit == LimitHit::BodyTooLarge && stream.discardRefusedBody();
    if (!answered || closed || (hit != LimitHit::None && !bodyDiscarded))
      break;
  }
  return true;
}

// A value without a case of its own gets the general 400 at the end.
std::pair<int, const char *> limitRefusal(LimitHit hit) {
  switch (hit) {
  case LimitHit::HeadTooLarge:
    return {431, "ترويسات الطلب أكبر من المسموح"};
  case LimitHit::HeadTooSlow:
  case LimitHit::BodyTooSlow:
    return {408, "انتهت مهلة استلام الطلب، حاول مرة أخرى"};
  case LimitHit::BodyTooLarge:
    return {413, "حجم الطلب أكبر من المسموح"};
  case LimitHit::None:
    break;
  }
  return {400, "الطلب غير صالح"};
}

} // namespace halcyte
