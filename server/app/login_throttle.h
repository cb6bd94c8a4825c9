#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace halcyte {

struct ThrottlePolicy {
  int freeFailures = 5;
  std::chrono::milliseconds firstDelay{1000};
  std::chrono::milliseconds maxDelay{60000};
  int lockAfter = 10;
  std::chrono::milliseconds lock{15 * 60 * 1000};
};

// Failed logins per key (an account name, a client address). Every admitted attempt is counted as
// a failure until it succeeds, so parallel guesses get no more tries than one after the other.
class LoginThrottle {
public:
  using Clock = std::chrono::steady_clock;
  explicit LoginThrottle(ThrottlePolicy policy) : m_policy(policy) {}

  // Admits one attempt for all the keys, or answers how long to wait before the next one.
  std::optional<std::chrono::milliseconds> admit(const std::vector<std::string> &keys);
  void succeeded(const std::vector<std::string> &keys);

  // How long after `failures` failures the next attempt must wait (0: at once).
  std::chrono::milliseconds pause(int failures) const;

private:
  struct Entry {
    int failures = 0;
    Clock::time_point nextAllowed;
    Clock::time_point lastSeen;
  };
  void forgetIdle(Clock::time_point now);

  ThrottlePolicy m_policy;
  std::mutex m_mutex;
  std::unordered_map<std::string, Entry> m_entries;
  Clock::time_point m_lastSweep;
};

} // namespace halcyte
