#include "app/service.h"

#include "app/data_folder.h"
#include "routes/routes.h"

#include <sys/socket.h>

#include <cstdio>
#include <stdexcept>

namespace halcyte {

Service::Service(ServerSettings settings) : m_settings(std::move(settings)) {
  secureDataFolder(m_settings.dataDir);
  // One idle connection for every request thread, the generation worker and the simulation.
  m_database = std::make_unique<store::Database>(m_settings.dataDir + "/halcyte.db",
                                                 static_cast<std::size_t>(m_settings.threads) + 2);
  m_queue = std::make_unique<GenerationQueue>(*m_database, m_settings.pendingBatchesPerAccount);

  RequestLimits limits;
  limits.maxHeaderLines = m_settings.maxHeaderLines;
  limits.maxHeadBytes = m_settings.maxHeadBytes;
  limits.headSeconds = static_cast<int>(m_settings.headTimeout.count());
  limits.bodySeconds = static_cast<int>(m_settings.bodyTimeout.count());
  limits.bodyLimit = http::bodyLimitFor;
  m_server = std::make_unique<GuardedServer>(limits, m_settings.tlsCert, m_settings.tlsKey,
                                             m_settings.threads);
  if (!m_server->is_valid())
    throw std::runtime_error("cannot load the TLS certificate or key");
  m_hashes = std::make_unique<HashGate>(m_settings.hashesAtOnce, m_settings.hashesWaiting,
                                        m_settings.hashPatience);
  m_loginThrottle = std::make_unique<LoginThrottle>(
      ThrottlePolicy{m_settings.loginFreeFailures, m_settings.loginFirstDelay,
                     m_settings.loginMaxDelay, m_settings.loginLockAfter, m_settings.loginLock});
  m_server->set_payload_max_length(http::kMaxPictureBody);
  m_server->set_keep_alive_timeout(5);
  // The library's default closes a connection after five requests, and every new connection
  // costs the client and the server a TLS handshake worth hundreds of small answers.
  m_server->set_keep_alive_max_count(1000);
  // An answer leaves in more than one write (head, then body); without this the body waits for
  // the client's delayed acknowledgement, some 40 ms, on every kept-alive connection.
  m_server->set_tcp_nodelay(true);
  // The library listens with a queue of five pending connections; when more clients connect at
  // once the rest are dropped and retry a second later. Remember the socket to widen it.
  m_server->set_socket_options([this](socket_t sock) {
    httplib::default_socket_options(sock);
    m_listenSocket = sock;
  });
  if (m_settings.logRequests)
    m_server->set_logger([](const httplib::Request &req, const httplib::Response &res) {
      // The path only: queries may carry a session token.
      std::fprintf(stderr, "%s %s %d\n", http::loggable(req.method).c_str(),
                   http::loggable(req.path).c_str(), res.status);
    });
  http::installFallbacks(*m_server);

  const store::SessionPolicy sessions{m_settings.sessionIdle.count(),
                                      m_settings.sessionLifetime.count()};
  m_services.reset(new http::Services{*m_database, *m_queue, m_settings, *m_hashes,
                                      *m_loginThrottle, sessions, std::string()});
  m_api = std::make_unique<http::Api>(*m_server, *m_services);
  routes::addAccountRoutes(*m_api);
  routes::addDashboardRoutes(*m_api);
  routes::addBatchRoutes(*m_api);
  routes::addPdfRoutes(*m_api);
  routes::addCatalogRoutes(*m_api);
  routes::addDeviceRoutes(*m_api);
  routes::addDesignRoutes(*m_api);
}

Service::~Service() {
  stop();
}

int Service::bind() {
  const int port =
      m_settings.port == 0
          ? m_server->bind_to_any_port(m_settings.host.c_str())
          : (m_server->bind_to_port(m_settings.host.c_str(), m_settings.port) ? m_settings.port
                                                                              : -1);
  if (port <= 0)
    throw std::runtime_error("cannot listen on " + m_settings.host + ":" +
                             std::to_string(m_settings.port));
  if (m_listenSocket >= 0 && ::listen(m_listenSocket, SOMAXCONN) != 0)
    std::fprintf(stderr, "could not widen the queue of pending connections\n");
  // Addresses handed to clients (page links, pictures) need a host they can reach.
  const std::string host = m_settings.host == "0.0.0.0" ? "127.0.0.1" : m_settings.host;
  m_services->publicBase =
      std::string(m_settings.tls() ? "https://" : "http://") + host + ":" + std::to_string(port);
  return port;
}

void Service::start() {
  m_queue->start();
  m_server->startConnections();
  m_listener = std::thread([this] { m_server->listen_after_bind(); });
}

void Service::stop() {
  if (m_server)
    m_server->stop();
  if (m_listener.joinable())
    m_listener.join();
  if (m_server)
    m_server->closeConnections();
  if (m_queue)
    m_queue->stop();
}

} // namespace halcyte
