#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace halcyte {

struct ThrottlePolicy {
  int freeFailures = 5;
  std::chrono::milliseconds firstDelay{1000};
  std::chrono::milliseconds maxDelay{60000};
  int lockAfter = 10;
  std::chrono::milliseconds lock{15 * 60 * 1000};
};

// Failed logins, counted per account (from every address) and per client address (at every
// account). Every admitted attempt is counted as a failure until it succeeds, so parallel guesses
// get no more tries than one after the other. A success forgives only the failures of that account
// from that address: an attacker who signs in to an account of its own keeps the count its guesses
// at other accounts earned.
class LoginThrottle {
public:
  using Clock = std::chrono::steady_clock;
  explicit LoginThrottle(ThrottlePolicy policy) : m_policy(policy) {}

  // Admits one attempt at `account` from `address` (empty: the account alone counts), or answers
  // how long to wait before the next one.
  std::optional<std::chrono::milliseconds> admit(const std::string &account,
                                                 const std::string &address);
  void succeeded(const std::string &account, const std::string &address);

  // How long after `failures` failures the next attempt must wait (0: at once).
  std::chrono::milliseconds pause(int failures) const;

private:
  struct Entry {
    int failures = 0;
    Clock::time_point lastAttempt;
    Clock::time_point nextAllowed;
  };
  void count(Entry &entry, Clock::time_point now);
  void forgive(const std::string &key, int failures);
  void forgetIdle(Clock::time_point now);

  ThrottlePolicy m_policy;
  std::mutex m_mutex;
  std::unordered_map<std::string, Entry> m_entries; // "account:…" and "address:…"
  std::unordered_map<std::string, int> m_pairs;     // failures of one account from one address
  Clock::time_point m_lastSweep;
};

} // namespace halcyte
