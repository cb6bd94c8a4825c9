/*
 * Turns the command line into a ServerSettings, or into an error text or a request for help. One
 * pass over the arguments fills a local settings object that starts from the defaults; the small
 * readers check each number or duration and write their target only when the text is valid. Rules
 * that span several options are checked after the pass, so the order of the options does not
 * matter to them. The settings are handed over as the last step, so a result with an error or with
 * help set carries none.
 */
#include "app/settings.h"

#include <charconv>

namespace halcyte {

namespace {

// The whole text must be the number: "80x", " 80", "+80" and the empty string are refused, as is a
// value too large for int. Both ends of the range are allowed, and `out` keeps its old value on
// failure.
bool readInt(const std::string &text, int min, int max, int &out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    return false;
  out = value;
  return true;
}

// Parts of a second are cut off: "1500ms" gives 1 s, while "999ms" is refused because it is below
// one second.
bool readSeconds(const std::string &text, std::chrono::seconds &out) {
  std::chrono::milliseconds value{};
  if (!readDuration(text, value) || value < std::chrono::seconds(1))
    return false;
  out = std::chrono::duration_cast<std::chrono::seconds>(value);
  return true;
}

} // namespace

// "250ms", "30s", "15m", "2h", "90d"; a bare number is seconds.
bool readDuration(const std::string &text, std::chrono::milliseconds &out) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text is not an error here, since it is the unit; only a missing number, a negative
  // one or one past the cap is. Zero is allowed.
  if (ec != std::errc() || value < 0 || value > 100LL * 365 * 24 * 3600)
    return false;
  const std::string unit(end, text.data() + text.size());
  long long factor = 0;
  if (unit == "ms")
    factor = 1;
  else if (unit.empty() || unit == "s")
    factor = 1000;
  else if (unit == "m")
    factor = 60 * 1000;
  else if (unit == "h")
    factor = 3600 * 1000;
  else if (unit == "d")
    factor = 24 * 3600 * 1000;
  // An unknown unit leaves the factor at 0 and is refused before the division. Dividing the
  // hundred-year cap by the factor tests the product without computing it: for days the cap is
  // 36500, so "90d" passes and becomes 7,776,000,000 ms.
  if (factor == 0 || value > 100LL * 365 * 24 * 3600 * 1000 / factor)
    return false;
  out = std::chrono::milliseconds(value * factor);
  return true;
}

// The defaults in parentheses are typed by hand and repeat those in ServerSettings, so change both
// together.
std::string usage() {
  return "usage: halcyte-server --listen HOST:PORT --data DIR [--tls-cert FILE --tls-key FILE]\n"
         "                      [--seed-demo] [--simulate] [--fonts DIR]\n"
         "                      [--remote-host HOST] [--remote-ports FIRST-LAST]\n"
         "                      [--threads N] [--quiet] [LIMITS]\n"
         "PORT 0 picks a free port. --seed-demo creates the demo account named by\n"
         "HALCYTE_DEMO_USER (default demo) with the password in HALCYTE_DEMO_PASSWORD.\n"
         "LIMITS (durations such as 250ms, 30s, 15m, 2h, 90d):\n"
         "  --max-header-lines N (100)  --max-head-bytes N (32768)\n"
         "  --head-timeout T (10s)  --body-timeout T (60s)\n"
         "  --hashes-at-once N (2)  --hashes-waiting N (16)\n"
         "  --login-free-failures N (5)  --login-first-delay T (1s)  --login-max-delay T (60s)\n"
         "  --login-lock-after N (10)  --login-lock T (15m)  --trust-front\n"
         "  --session-idle T (30d)  --session-lifetime T (90d)\n"
         "  --devices-per-account N (50)  --pending-batches-per-account N (10)\n";
}

ParsedOptions parseOptions(const std::vector<std::string> &args) {
  ParsedOptions parsed;
  ServerSettings s;
#ifdef HALCYTE_SERVER_FONTS_DIR
  // Only a default: --fonts replaces it in the loop below.
  s.fontsDir = HALCYTE_SERVER_FONTS_DIR;
#endif
  bool haveListen = false;
  auto fail = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    // Moves `i` past the value, so the loop does not read it as an option. `arg` still refers to
    // the option's name afterwards, which the error messages rely on.
    auto value = [&](std::string &out) {
      if (i + 1 >= args.size())
        return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      // Returns at once, so help works without --listen and --data.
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
      // The last colon divides host from port, so a host may hold colons itself: "[::1]:8080"
      // gives "[::1]" and 8080. A colon in first place would mean an empty host and is refused.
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
      // The first port is stored before the second is read and serves as its lower bound:
      // "20000-19999" fails, "20000-20000" is a range of one port.
      if (dash == std::string::npos || !readInt(v.substr(0, dash), 1, 65535, s.remotePortFirst) ||
          !readInt(v.substr(dash + 1), s.remotePortFirst, 65535, s.remotePortLast))
        return fail("--remote-ports needs FIRST-LAST, for example 20000-29999");
    } else if (arg == "--threads") {
      if (!value(v) || !readInt(v, 2, 512, s.threads))
        return fail("--threads needs a number from 2 to 512");
    } else if (arg == "--trust-front") {
      s.trustFront = true;
    } else if (arg == "--max-header-lines" || arg == "--max-head-bytes") {
      int n = 0;
      if (!value(v) || !readInt(v, arg == "--max-header-lines" ? 8 : 1024, 1 << 20, n))
        return fail(arg + " needs a number");
      (arg == "--max-header-lines" ? s.maxHeaderLines : s.maxHeadBytes) = static_cast<size_t>(n);
    } else if (arg == "--head-timeout" || arg == "--body-timeout" || arg == "--session-idle" ||
               arg == "--session-lifetime") {
      auto &target = arg == "--head-timeout"   ? s.headTimeout
                     : arg == "--body-timeout" ? s.bodyTimeout
                     : arg == "--session-idle" ? s.sessionIdle
                                               : s.sessionLifetime;
      if (!value(v) || !readSeconds(v, target))
        return fail(arg + " needs a duration of at least 1s, for example 30s or 90d");
    } else if (arg == "--login-first-delay" || arg == "--login-max-delay" ||
               arg == "--login-lock" || arg == "--hash-patience") {
      auto &target = arg == "--login-first-delay" ? s.loginFirstDelay
                     : arg == "--login-max-delay" ? s.loginMaxDelay
                     : arg == "--login-lock"      ? s.loginLock
                                                  : s.hashPatience;
      if (!value(v) || !readDuration(v, target))
        return fail(arg + " needs a duration, for example 500ms or 15m");
    } else if (arg == "--hashes-at-once" || arg == "--hashes-waiting" ||
               arg == "--login-free-failures" || arg == "--login-lock-after" ||
               arg == "--devices-per-account" || arg == "--pending-batches-per-account") {
      int &target = arg == "--hashes-at-once"        ? s.hashesAtOnce
                    : arg == "--hashes-waiting"      ? s.hashesWaiting
                    : arg == "--login-free-failures" ? s.loginFreeFailures
                    : arg == "--login-lock-after"    ? s.loginLockAfter
                    : arg == "--devices-per-account" ? s.devicesPerAccount
                                                     : s.pendingBatchesPerAccount;
      // No waiting places and no free failures are both valid choices; the other four counts need
      // at least 1.
      const int min = arg == "--hashes-waiting" || arg == "--login-free-failures" ? 0 : 1;
      if (!value(v) || !readInt(v, min, 100000, target))
        return fail(arg + " needs a number from " + std::to_string(min) + " to 100000");
    } else {
      return fail("unknown option " + arg);
    }
  }
  if (!haveListen)
    return fail("--listen is required");
  if (s.dataDir.empty())
    return fail("--data is required");
  // Compared with the defaults too: --login-free-failures 10 alone is refused, because the lock
  // then also stands at 10.
  if (s.loginLockAfter <= s.loginFreeFailures)
    return fail("--login-lock-after must be above --login-free-failures");
  // Shortened rather than refused: --session-lifetime 7d alone brings the default idle time of 30
  // days down to 7.
  if (s.sessionLifetime < s.sessionIdle)
    s.sessionIdle = s.sessionLifetime;
  // True when exactly one of the two is given; with neither, the server speaks plain HTTP.
  if (s.tlsCert.empty() != s.tlsKey.empty())
    return fail("--tls-cert and --tls-key go together");
  parsed.settings = s;
  return parsed;
}

} // namespace halcyte
