#include "app/settings.h"

#include <charconv>

namespace halcyte {

namespace {

bool readInt(const std::string &text, int min, int max, int &out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    return false;
  out = value;
  return true;
}

} // namespace

std::string usage() {
  return "usage: halcyte-server --listen HOST:PORT --data DIR [--tls-cert FILE --tls-key FILE]\n"
         "                      [--seed-demo] [--simulate] [--fonts DIR]\n"
         "                      [--remote-host HOST] [--remote-ports FIRST-LAST]\n"
         "                      [--threads N] [--quiet]\n"
         "PORT 0 picks a free port. --seed-demo creates the demo account named by\n"
         "HALCYTE_DEMO_USER (default demo) with the password in HALCYTE_DEMO_PASSWORD.\n";
}

ParsedOptions parseOptions(const std::vector<std::string> &args) {
  ParsedOptions parsed;
  ServerSettings s;
#ifdef HALCYTE_SERVER_FONTS_DIR
  s.fontsDir = HALCYTE_SERVER_FONTS_DIR;
#endif
  bool haveListen = false;
  auto fail = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    auto value = [&](std::string &out) {
      if (i + 1 >= args.size())
        return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      return parsed;
    } else if (arg == "--seed-demo") {
      s.seedDemo = true;
    } else if (arg == "--simulate") {
      s.simulate = true;
    } else if (arg == "--quiet") {
      s.logRequests = false;
    } else if (arg == "--listen") {
      if (!value(v))
        return fail("--listen needs HOST:PORT");
      const auto colon = v.rfind(':');
      if (colon == std::string::npos || colon == 0 ||
          !readInt(v.substr(colon + 1), 0, 65535, s.port))
        return fail("--listen needs HOST:PORT, got " + v);
      s.host = v.substr(0, colon);
      haveListen = true;
    } else if (arg == "--data") {
      if (!value(s.dataDir) || s.dataDir.empty())
        return fail("--data needs a directory");
    } else if (arg == "--tls-cert") {
      if (!value(s.tlsCert))
        return fail("--tls-cert needs a file");
    } else if (arg == "--tls-key") {
      if (!value(s.tlsKey))
        return fail("--tls-key needs a file");
    } else if (arg == "--fonts") {
      if (!value(s.fontsDir))
        return fail("--fonts needs a directory");
    } else if (arg == "--remote-host") {
      if (!value(s.remoteHost) || s.remoteHost.empty())
        return fail("--remote-host needs a host name");
    } else if (arg == "--remote-ports") {
      const auto dash = value(v) ? v.find('-') : std::string::npos;
      if (dash == std::string::npos || !readInt(v.substr(0, dash), 1, 65535, s.remotePortFirst) ||
          !readInt(v.substr(dash + 1), s.remotePortFirst, 65535, s.remotePortLast))
        return fail("--remote-ports needs FIRST-LAST, for example 20000-29999");
    } else if (arg == "--threads") {
      if (!value(v) || !readInt(v, 2, 512, s.threads))
        return fail("--threads needs a number from 2 to 512");
    } else {
      return fail("unknown option " + arg);
    }
  }
  if (!haveListen)
    return fail("--listen is required");
  if (s.dataDir.empty())
    return fail("--data is required");
  if (s.tlsCert.empty() != s.tlsKey.empty())
    return fail("--tls-cert and --tls-key go together");
  parsed.settings = s;
  return parsed;
}

} // namespace halcyte
