/*
 * Keeps client sockets on one epoll thread until a whole request has come, then has a pool thread
 * run the library's routing on it. process_and_close_socket wraps an accepted socket in a
 * Connection for ConnectionLoop, where step reads, scan feeds the scanner and dispatch passes the
 * request to a worker. The connection comes back through m_returned and the eventfd, and answered
 * readies it for the next request or closes it. A Connection has no lock of its own: the loop or
 * one worker uses it at a time. startConnections has to run before sockets are accepted.
 */
#include "app/guarded_server.h"

#include "app/clock.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace halcyte {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready or `until` passes; a hang-up or an error counts as ready, so
// that the next read or write reports it.
bool waitFor(int fd, short events, Clock::time_point until) {
  for (;;) {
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
  ip = text;
}

// The message goes into the JSON as it stands, so limitRefusal's texts must hold no quote or
// backslash. Content-Length is body.size(), the UTF-8 bytes, which for Arabic are more than the
// letters.
std::string refusalAnswer(LimitHit hit) {
  const auto [status, message] = limitRefusal(hit);
  const std::string body = std::string(R"({"success":false,"message":")") + message + "\"}";
  return "HTTP/1.1 " + std::to_string(status) +
         " Refused\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

} // namespace

// One client's connection, plain or TLS, non-blocking. The event loop owns it while it waits; a
// worker has it alone while it answers the request it holds.
class GuardedServer::Connection {
public:
  // A request goes through Head and Body to Answering; then the connection is Idle, or in Head
  // again if more bytes came along. TLS starts in Handshake. While Answering, the connection is
  // the worker's and no deadline counts.
  enum class State { Handshake, Idle, Head, Body, Discard, Answering };

  Connection(int fd, SSL *ssl, const RequestLimits &limits) : fd(fd), ssl(ssl), scanner(limits) {}
  ~Connection() {
    if (ssl) {
      ERR_clear_error();
      SSL_shutdown(ssl); // a courtesy only: never waited for
      SSL_free(ssl);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  enum class Io { Data, Again, End };
  Io receive(char *buffer, std::size_t size, std::size_t &got) {
    for (;;) {
      if (ssl) {
        // SSL_get_error also looks at the thread's error queue, and the thread serves many
        // connections: an error left by another one would make this one look broken.
        ERR_clear_error();
        const int n = SSL_read(ssl, buffer, static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
        if (n > 0) {
          got = static_cast<std::size_t>(n);
          return Io::Data;
        }
        const int error = SSL_get_error(ssl, n);
        wantWrite = error == SSL_ERROR_WANT_WRITE;
        return error == SSL_ERROR_WANT_READ || wantWrite ? Io::Again : Io::End;
      }
      const ssize_t n = ::recv(fd, buffer, size, 0);
      if (n > 0) {
        got = static_cast<std::size_t>(n);
        return Io::Data;
      }
      if (n < 0 && errno == EINTR)
        continue;
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Io::Again : Io::End;
    }
  }

  // Writes all of `bytes`, waiting up to `patience` each time the socket is full; false when the
  // client is gone or does not read.
  bool send(std::string_view bytes, std::chrono::microseconds patience) {
    // `patience` starts anew at each wait, so it limits a stall, not the whole answer: with 5 s, a
    // client that makes room every 4 s is served to the end. With zero it gives up at the first
    // full socket, so the event loop's thread, which passes {}, is not held up.
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, INT_MAX);
      short waitEvent = POLLOUT;
      if (ssl) {
        ERR_clear_error();
        const int n = SSL_write(ssl, bytes.data() + done, static_cast<int>(chunk));
        if (n > 0) {
          done += static_cast<std::size_t>(n);
          continue;
        }
        const int error = SSL_get_error(ssl, n);
        if (error == SSL_ERROR_WANT_READ)
          waitEvent = POLLIN;
        else if (error != SSL_ERROR_WANT_WRITE)
          return false;
      } else {
        // MSG_NOSIGNAL makes a vanished client an error here instead of a SIGPIPE, which by
        // default would end the process.
        const ssize_t n = ::send(fd, bytes.data() + done, chunk, MSG_NOSIGNAL);
        if (n > 0) {
          done += static_cast<std::size_t>(n);
          continue;
        }
        if (n < 0 && errno == EINTR)
          continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
          return false;
      }
      if (patience.count() == 0 || !waitFor(fd, waitEvent, Clock::now() + patience))
        return false;
    }
    return true;
  }

  const int fd;
  SSL *const ssl;
  State state = State::Head;
  Clock::time_point deadline;
  std::string in;          // bytes received and not yet answered
  std::size_t scanned = 0; // of `in`: the request being received, or the one to answer
  RequestScanner scanner;
  // At least 1 while a request is being received; counted down when the request is refused or
  // dispatched.
  std::size_t requestsLeft = 0;
  std::size_t discardLeft = 0;
  bool wantWrite = false; // TLS must write before it can read on
  bool watched = false;   // in the event loop's set
  bool continueSent = false;
  bool closeAfter = false; // set by the worker
};

namespace {

// The request a worker answers, read from what the event loop received; the answer goes straight
// to the client.
class RequestStream : public httplib::Stream {
public:
  RequestStream(GuardedServer::Connection &connection, std::chrono::microseconds writeTimeout)
      : m_connection(connection), m_writeTimeout(writeTimeout),
        m_swallowContinue(connection.continueSent) {}

  // Ends at `scanned`, not at the end of `in`: bytes after it belong to the client's next request.
  bool is_readable() const override { return m_read < m_connection.scanned; }
  bool is_writable() const override {
    return waitFor(m_connection.fd, POLLOUT, Clock::now() + m_writeTimeout);
  }
  ssize_t read(char *ptr, size_t size) override {
    const std::size_t n = std::min(size, m_connection.scanned - m_read);
    std::copy_n(m_connection.in.data() + m_read, n, ptr);
    m_read += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char *ptr, size_t size) override {
    const std::string_view bytes(ptr, size);
    // The event loop said "go on" when the head came; the library would say it again.
    if (m_swallowContinue && bytes == kContinue) {
      m_swallowContinue = false;
      return static_cast<ssize_t>(size);
    }
    m_swallowContinue = false;
    return m_connection.send(bytes, m_writeTimeout) ? static_cast<ssize_t>(size) : -1;
  }
  void get_remote_ip_and_port(std::string &ip, int &port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_connection.fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
      describe(address, ip, port);
  }
  void get_local_ip_and_port(std::string &ip, int &port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_connection.fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
      describe(address, ip, port);
  }
  socket_t socket() const override { return m_connection.fd; }

private:
  GuardedServer::Connection &m_connection;
  std::chrono::microseconds m_writeTimeout;
  std::size_t m_read = 0;
  bool m_swallowContinue;
};

} // namespace

struct LoopTimes {
  std::chrono::seconds head;
  std::chrono::seconds body;
  std::chrono::seconds keepAlive;
};

// Holds every connection that waits for its client, on one thread with epoll.
class ConnectionLoop {
public:
  using Connection = GuardedServer::Connection;
  using State = Connection::State;

  ConnectionLoop(GuardedServer &server, int workers, LoopTimes times)
      : m_server(server), m_times(times), m_pool(static_cast<std::size_t>(std::max(1, workers))) {
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    // The null pointer marks the eventfd among the events; connections carry their own address.
    event.data.ptr = nullptr;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
    m_thread = std::thread([this] { run(); });
  }

  ~ConnectionLoop() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    // The order matters: the loop's thread is joined first, then the workers finish, as they still
    // use the connections, m_returned and m_wake; only then may those go.
    wake();
    m_thread.join();
    m_pool.shutdown(); // the requests being answered are finished first
    m_connections.clear();
    for (Connection *adopted : m_adopted)
      delete adopted;
    ::close(m_wake);
    ::close(m_epoll);
  }
  ConnectionLoop(const ConnectionLoop &) = delete;
  ConnectionLoop &operator=(const ConnectionLoop &) = delete;

  // Takes over the connection. Once the loop is stopping nobody would collect it, so it is deleted
  // here, after the lock is let go; deleting the null left by a hand-over does nothing.
  void adopt(Connection *connection) {
    {
      std::lock_guard lock(m_mutex);
      if (!m_stopping) {
        m_adopted.push_back(connection);
        connection = nullptr;
      }
    }
    delete connection;
    wake();
  }

private:
  // Several wakes before the loop reads the eventfd merge into one, which is enough, since the
  // work itself stands in the two lists.
  void wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
  }

  void run() {
    std::vector<epoll_event> events(256);
    for (;;) {
      const int n = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), 100);
      // step closes no connection but its own, and expire comes later, so the pointers of this
      // batch stay good to its end.
      for (int i = 0; i < n; ++i) {
        auto *connection = static_cast<Connection *>(events[static_cast<std::size_t>(i)].data.ptr);
        if (connection)
          step(*connection);
      }
      std::vector<Connection *> adopted;
      std::vector<Connection *> returned;
      {
        // The lists are swapped out under the lock and worked off without it, so adopt and the
        // workers do not wait while sockets are read and written.
        std::lock_guard lock(m_mutex);
        if (m_stopping)
          return;
        adopted.swap(m_adopted);
        returned.swap(m_returned);
      }
      std::uint64_t count = 0;
      [[maybe_unused]] const auto read = ::read(m_wake, &count, sizeof count);
      for (Connection *connection : adopted) {
        m_connections.emplace(connection, std::unique_ptr<Connection>(connection));
        step(*connection);
      }
      for (Connection *connection : returned)
        answered(*connection);
      expire();
    }
  }

  void watch(Connection &c, std::uint32_t events) {
    epoll_event event{};
    event.events = events;
    event.data.ptr = &c;
    ::epoll_ctl(m_epoll, c.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &event);
    c.watched = true;
  }

  void unwatch(Connection &c) {
    if (c.watched)
      ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, c.fd, nullptr);
    c.watched = false;
  }

  // Destroys the connection, so callers must not touch `c` again.
  void close(Connection &c) {
    unwatch(c);
    m_connections.erase(&c);
  }

  // Moves a connection on as far as its client allows without waiting.
  void step(Connection &c) {
    if (c.state == State::Answering)
      return;
    if (c.state == State::Handshake) {
      ERR_clear_error();
      const int rc = SSL_accept(c.ssl);
      if (rc != 1) {
        const int error = SSL_get_error(c.ssl, rc);
        if (error == SSL_ERROR_WANT_READ)
          watch(c, EPOLLIN);
        else if (error == SSL_ERROR_WANT_WRITE)
          watch(c, EPOLLOUT);
        else
          close(c);
        return;
      }
      c.state = State::Head; // the deadline from the connection stands
    }
    char buffer[16 * 1024];
    for (;;) {
      // Bytes left from before are looked at ahead of the socket. Say one read brought 300 bytes
      // and the first request took 120: once it is answered, `in` holds 180 with `scanned` 0, and
      // the next request may be whole already, with no further event to come.
      if (c.scanned < c.in.size() || c.state == State::Discard) {
        if (!scan(c))
          return; // answered, refused or handed to a worker
      }
      std::size_t got = 0;
      const auto io = c.receive(buffer, sizeof buffer, got);
      if (io == Connection::Io::Again) {
        watch(c, c.wantWrite ? EPOLLOUT : EPOLLIN);
        return;
      }
      if (io == Connection::Io::End) {
        close(c);
        return;
      }
      // Only the first bytes after an idle spell set the head's deadline; later ones do not move
      // it, so sending byte by byte gains no time.
      if (c.state == State::Idle) {
        c.state = State::Head;
        c.deadline = clock::steadyNow() + m_times.head;
      }
      c.in.append(buffer, got);
    }
  }

  // Looks at what came; false once the connection is no longer waiting for its client.
  bool scan(Connection &c) {
    if (c.state == State::Discard) {
      const std::size_t n = std::min(c.discardLeft, c.in.size());
      c.in.erase(0, n);
      c.discardLeft -= n;
      if (c.discardLeft > 0)
        return true;
      c.scanned = 0;
      c.scanner.reset();
      if (c.requestsLeft == 0) {
        close(c);
        return false;
      }
      waitForNext(c);
      return c.in.empty() || scan(c);
    }
    // The scanner remembers where it was, so bytes it took are not fed again. It takes nothing
    // past the end of the request, which makes `scanned` the request's length once it is complete.
    c.scanned += c.scanner.feed(std::string_view(c.in).substr(c.scanned));
    if (const LimitHit hit = c.scanner.refused(); hit != LimitHit::None) {
      refuse(c, hit);
      return false;
    }
    if (c.state == State::Head && c.scanner.headDone()) {
      c.state = State::Body;
      c.deadline = clock::steadyNow() + m_times.body;
      // A refused head has returned above, so the client is told to go on only after its head was
      // accepted, and not when the whole body is here already.
      if (c.scanner.expectsContinue() && !c.scanner.complete()) {
        c.continueSent = c.send(kContinue, {});
        if (!c.continueSent) {
          close(c);
          return false;
        }
      }
    }
    if (!c.scanner.complete())
      return true;
    dispatch(c);
    return false;
  }

  // May end with `c` destroyed or given to a worker, so scan returns false after it without
  // looking at `c` again.
  void refuse(Connection &c, LimitHit hit) {
    const bool sent = c.send(refusalAnswer(hit), {});
    --c.requestsLeft;
    // A body declared too long is read and thrown away for a while, so that the client, still
    // sending it, is not cut off before it reads the refusal.
    if (sent && hit == LimitHit::BodyTooLarge && c.state == State::Head &&
        c.scanner.refusedBodyLength() > 0) {
      c.state = State::Discard;
      c.discardLeft = c.scanner.refusedBodyLength();
      c.in.erase(0, c.scanned);
      c.scanned = 0;
      // A body time of 30 s gives 10 s here; one of 5 s stays 5 s.
      c.deadline = clock::steadyNow() + std::min(m_times.body, std::chrono::seconds(10));
      if (scan(c))
        step(c);
      return;
    }
    close(c);
  }

  void dispatch(Connection &c) {
    // Taken out of the set altogether, as epoll reports a hang-up whatever events are asked for
    // and would wake the loop again and again while the worker answers. This and the state come
    // before enqueue, since a worker may start at once.
    unwatch(c);
    c.state = State::Answering;
    const bool last = --c.requestsLeft == 0;
    m_pool.enqueue([this, &c, last] {
      m_server.answer(c, last);
      // The lock passes what the worker wrote, closeAfter among it, on to the loop's thread, which
      // may destroy `c` as soon as the lock is released.
      std::lock_guard lock(m_mutex);
      m_returned.push_back(&c);
      const std::uint64_t one = 1;
      [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
    });
  }

  void waitForNext(Connection &c) {
    // Left set, it would make RequestStream hold back a go-ahead that the loop did not send for
    // the next request.
    c.continueSent = false;
    c.state = c.in.empty() ? State::Idle : State::Head;
    c.deadline = clock::steadyNow() + (c.in.empty() ? m_times.keepAlive : m_times.head);
  }

  // A worker has answered the connection's request.
  void answered(Connection &c) {
    if (c.closeAfter || c.requestsLeft == 0 || !m_server.is_running()) {
      close(c);
      return;
    }
    c.in.erase(0, c.scanned);
    c.scanned = 0;
    c.scanner.reset();
    waitForNext(c);
    // TLS may hold decrypted bytes no event announces: look at once.
    step(c);
  }

  void expire() {
    // Looked at every 50 ms of the machine's time; the deadlines are on the service's clock.
    if (Clock::now() - m_lastSweep < std::chrono::milliseconds(50))
      return;
    m_lastSweep = Clock::now();
    const auto now = clock::steadyNow();
    // Collected first: close erases from the map, which must not happen while it is walked.
    std::vector<Connection *> late;
    for (const auto &[key, connection] : m_connections)
      if (connection->state != State::Answering && connection->deadline <= now)
        late.push_back(key);
    for (Connection *c : late) {
      // One in Handshake, Idle or Discard is closed without a word: it has no request open that an
      // answer would fit.
      if (c->state == State::Head || c->state == State::Body)
        c->send(
            refusalAnswer(c->state == State::Head ? LimitHit::HeadTooSlow : LimitHit::BodyTooSlow),
            {});
      close(*c);
    }
    // Nobody waits to connect while the server stops: the idle ones go at once.
    if (!m_server.is_running()) {
      std::vector<Connection *> idle;
      for (const auto &[key, connection] : m_connections)
        if (connection->state == State::Idle)
          idle.push_back(key);
      for (Connection *c : idle)
        close(*c);
    }
  }

  GuardedServer &m_server;
  LoopTimes m_times;
  httplib::ThreadPool m_pool;
  int m_epoll = -1;
  int m_wake = -1;
  std::thread m_thread;
  // Guards m_stopping, m_adopted and m_returned.
  std::mutex m_mutex;
  bool m_stopping = false;
  std::vector<Connection *> m_adopted;
  std::vector<Connection *> m_returned;
  // Touched by the loop's thread alone, and by the destructor once that thread is joined, so it
  // needs no lock.
  std::unordered_map<Connection *, std::unique_ptr<Connection>> m_connections;
  Clock::time_point m_lastSweep;
};

GuardedServer::GuardedServer(RequestLimits limits, const std::string &certFile,
                             const std::string &keyFile, int workers)
    : m_limits(std::move(limits)), m_workers(workers) {
  // Accepting only hands the socket to the event loop.
  new_task_queue = [] { return new httplib::ThreadPool(1); };
  // Without a certificate m_tls stays null and m_valid true: plain HTTP.
  if (certFile.empty())
    return;
  m_tls = SSL_CTX_new(TLS_server_method());
  // The first step that fails ends the chain and leaves m_valid false, which is_valid reports; the
  // key is checked last, against the certificate loaded before it.
  m_valid = m_tls && SSL_CTX_set_min_proto_version(m_tls, TLS1_2_VERSION) == 1 &&
            SSL_CTX_use_certificate_chain_file(m_tls, certFile.c_str()) == 1 &&
            SSL_CTX_use_PrivateKey_file(m_tls, keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
            SSL_CTX_check_private_key(m_tls) == 1;
  if (m_tls) {
    SSL_CTX_set_options(m_tls, SSL_OP_NO_COMPRESSION);
    SSL_CTX_set_mode(m_tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  }
}

GuardedServer::~GuardedServer() {
  // The loop's threads call answer and is_running on this object, so they must be finished before
  // any part of it goes.
  closeConnections();
  SSL_CTX_free(m_tls);
}

void GuardedServer::startConnections() {
  if (!m_loop)
    m_loop =
        std::make_unique<ConnectionLoop>(*this, m_workers,
                                         LoopTimes{std::chrono::seconds(m_limits.headSeconds),
                                                   std::chrono::seconds(m_limits.bodySeconds),
                                                   std::chrono::seconds(keep_alive_timeout_sec_)});
}

void GuardedServer::closeConnections() {
  m_loop.reset();
}

// Takes the socket over whatever the result: each way out closes it or gives it to the loop. The
// answering happens later, on a worker.
bool GuardedServer::process_and_close_socket(socket_t sock) {
  const auto accepted = clock::steadyNow();
  ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
  const int on = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  SSL *ssl = nullptr;
  if (m_tls) {
    ssl = SSL_new(m_tls);
    if (!ssl) {
      ::close(sock);
      return false;
    }
    SSL_set_fd(ssl, sock);
  }
  auto *connection = new Connection(sock, ssl, m_limits);
  connection->state = ssl ? Connection::State::Handshake : Connection::State::Head;
  // The first head is timed from the connection, so that a client who never sends one is let go
  // as soon as one who sends it too slowly.
  connection->deadline = accepted + std::chrono::seconds(m_limits.headSeconds);
  // At least 1, since dispatch and refuse count down first: from 0 the unsigned count would wrap
  // to a huge number and the last request would not be noticed.
  connection->requestsLeft = std::max<std::size_t>(1, keep_alive_max_count_);
  if (!m_loop) {
    delete connection;
    return false;
  }
  m_loop->adopt(connection);
  return true;
}

void GuardedServer::answer(Connection &connection, bool last) {
  RequestStream stream(connection, std::chrono::seconds(write_timeout_sec_) +
                                       std::chrono::microseconds(write_timeout_usec_));
  bool closed = false;
  SSL *ssl = connection.ssl;
  // The library is told to close after the connection's last request or while the server stops; a
  // failed request closes it too.
  const bool answered = process_request(stream, last || !is_running(), closed,
                                        [ssl](httplib::Request &req) { req.ssl = ssl; });
  connection.closeAfter = !answered || closed;
}

std::pair<int, const char *> limitRefusal(LimitHit hit) {
  switch (hit) {
  case LimitHit::HeadTooLarge:
    return {431, "ترويسات الطلب أكبر من المسموح"};
  case LimitHit::HeadTooSlow:
  case LimitHit::BodyTooSlow:
    return {408, "انتهت مهلة استلام الطلب، حاول مرة أخرى"};
  case LimitHit::BodyTooLarge:
    return {413, "حجم الطلب أكبر من المسموح"};
  case LimitHit::Malformed:
  case LimitHit::None:
    break;
  }
  return {400, "الطلب غير صالح"};
}

} // namespace halcyte
