#pragma once

#include "app/request_scanner.h"

#include <httplib.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

struct ssl_ctx_st;

namespace halcyte {

class ConnectionLoop;

// The status and Arabic message a request cut short is refused with.
std::pair<int, const char *> limitRefusal(LimitHit hit);

// The library's server for routing, with its own connection handling: one event loop holds every
// connection while it waits (the TLS handshake, an idle kept-alive connection, a head or body
// still arriving), each with its deadline from the moment it was accepted, and hands whole
// requests within the limits to a pool of `workers` threads, which answer them. A slow or idle
// client costs a socket, never a thread. The deadlines run on the service's clock (app/clock.h).
// Serves HTTPS itself when given a certificate.
class GuardedServer : public httplib::Server {
public:
  GuardedServer(RequestLimits limits, const std::string &certFile, const std::string &keyFile,
                int workers);
  ~GuardedServer() override;
  GuardedServer(const GuardedServer &) = delete;
  GuardedServer &operator=(const GuardedServer &) = delete;

  bool is_valid() const override { return m_valid; }
  bool tls() const { return m_tls != nullptr; }

  // Starts the event loop and the workers; before listening.
  void startConnections();
  // Closes the waiting connections and lets the requests being answered finish; after stop().
  void closeConnections();

  class Connection;

private:
  friend class ConnectionLoop;
  bool process_and_close_socket(socket_t sock) override;
  // Answers the whole request a connection holds; on a worker.
  void answer(Connection &connection, bool last);

  RequestLimits m_limits;
  ssl_ctx_st *m_tls = nullptr;
  bool m_valid = true;
  int m_workers;
  std::unique_ptr<ConnectionLoop> m_loop;
};

} // namespace halcyte
