#pragma once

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
  // A kept-alive connection holds its thread, so this is also how many clients are served at once.
  int threads = 64;
  bool logRequests = true;

  bool tls() const { return !tlsCert.empty(); }
};

struct ParsedOptions {
  std::optional<ServerSettings> settings; // none: print `error` (or the usage) and stop
  std::string error;
  bool help = false;
};

ParsedOptions parseOptions(const std::vector<std::string> &args);
std::string usage();

} // namespace halcyte
