#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace halcyte {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 0; // 0: any free port
  std::string dataDir;
  std::string tlsCert;
  std::string tlsKey;
  bool seedDemo = false;
  bool simulate = false;
  std::string fontsDir;
  // Remote devices are reached from outside on this host, each on a port of this range.
  std::string remoteHost = "remote.halcyte.example";
  int remotePortFirst = 20000;
  int remotePortLast = 29999;
  // Threads answering requests; a connection waiting for its client holds none.
  int threads = 64;
  bool logRequests = true;

  // What one request may cost.
  std::size_t maxHeaderLines = 100;
  std::size_t maxHeadBytes = 32 * 1024;
  std::chrono::seconds headTimeout{10};
  std::chrono::seconds bodyTimeout{60};
  // Each password check takes 64 MiB and most of a core for a while: only this many at once, and
  // only this many more waiting; a login beyond that is told the server is busy.
  int hashesAtOnce = 2;
  int hashesWaiting = 16;
  // How long a waiting check waits for its turn before its login is told the server is busy.
  std::chrono::milliseconds hashPatience{10000};

  // Failed logins, counted per account name and per client address: the first few are free, then
  // each waits twice as long as the one before, and after `loginLockAfter` the name or address is
  // locked for `loginLock`. A success clears the count.
  int loginFreeFailures = 5;
  std::chrono::milliseconds loginFirstDelay{1000};
  std::chrono::milliseconds loginMaxDelay{60000};
  int loginLockAfter = 10;
  std::chrono::milliseconds loginLock{15 * 60 * 1000};
  // Behind a front on this machine every client comes from loopback: then the address the front
  // passes in X-Real-IP is the client's.
  bool trustFront = false;

  // Sessions end after this long unused, and this long after the login in any case.
  std::chrono::seconds sessionIdle{30 * 24 * 3600};
  std::chrono::seconds sessionLifetime{90 * 24 * 3600};

  // Shares of what all accounts draw from.
  int devicesPerAccount = 50;
  int pendingBatchesPerAccount = 10;

  bool tls() const { return !tlsCert.empty(); }
};

struct ParsedOptions {
  std::optional<ServerSettings> settings; // none: print `error` (or the usage) and stop
  std::string error;
  bool help = false;
};

// "250ms", "30s", "15m", "2h", "90d"; a bare number is seconds.
bool readDuration(const std::string &text, std::chrono::milliseconds &out);

ParsedOptions parseOptions(const std::vector<std::string> &args);
std::string usage();

} // namespace halcyte
