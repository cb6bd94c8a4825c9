#pragma once

#include "app/guarded_server.h"
#include "app/hash_gate.h"
#include "app/login_throttle.h"
#include "app/settings.h"
#include "gen/generation_queue.h"
#include "routes/http.h"
#include "store/database.h"

#include <memory>
#include <string>
#include <thread>

namespace halcyte {

// The running service: storage, the generation worker and the HTTP(S) server with every route.
class Service {
public:
  explicit Service(ServerSettings settings);
  ~Service();
  Service(const Service &) = delete;
  Service &operator=(const Service &) = delete;

  // Binds the listening socket; answers the port. Throws when that fails.
  int bind();
  // Starts answering requests and writing batches, on threads of their own.
  void start();
  // Stops answering, lets a batch being written finish, and returns when all is quiet.
  void stop();

  const std::string &publicBase() const { return m_services->publicBase; }
  store::Database &database() { return *m_database; }
  const ServerSettings &settings() const { return m_settings; }

private:
  ServerSettings m_settings;
  std::unique_ptr<store::Database> m_database;
  std::unique_ptr<GenerationQueue> m_queue;
  std::unique_ptr<GuardedServer> m_server;
  std::unique_ptr<HashGate> m_hashes;
  std::unique_ptr<LoginThrottle> m_loginThrottle;
  std::unique_ptr<http::Services> m_services;
  std::unique_ptr<http::Api> m_api;
  std::thread m_listener;
  int m_listenSocket = -1;
};

} // namespace halcyte
