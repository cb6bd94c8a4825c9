#include "app/login_throttle.h"

#include <algorithm>

namespace halcyte {

std::chrono::milliseconds LoginThrottle::pause(int failures) const {
  if (failures >= m_policy.lockAfter)
    return m_policy.lock;
  if (failures < m_policy.freeFailures)
    return std::chrono::milliseconds(0);
  auto grown = m_policy.firstDelay;
  for (int i = m_policy.freeFailures; i < failures && grown < m_policy.maxDelay; ++i)
    grown *= 2;
  return std::min(grown, m_policy.maxDelay);
}

std::optional<std::chrono::milliseconds>
LoginThrottle::admit(const std::vector<std::string> &keys) {
  const auto now = Clock::now();
  std::lock_guard lock(m_mutex);
  forgetIdle(now);
  Clock::time_point allowedAt = now;
  for (const auto &key : keys) {
    auto it = m_entries.find(key);
    if (it != m_entries.end())
      allowedAt = std::max(allowedAt, it->second.nextAllowed);
  }
  if (allowedAt > now)
    return std::chrono::ceil<std::chrono::milliseconds>(allowedAt - now);
  for (const auto &key : keys) {
    Entry &entry = m_entries[key];
    // After a lock has run out the count starts again where the delays begin, so the name gets
    // its owner's next try at once but no free run of guesses.
    if (entry.failures >= m_policy.lockAfter)
      entry.failures = m_policy.freeFailures;
    ++entry.failures;
    entry.nextAllowed = now + pause(entry.failures);
    entry.lastSeen = now;
  }
  return std::nullopt;
}

void LoginThrottle::succeeded(const std::vector<std::string> &keys) {
  std::lock_guard lock(m_mutex);
  for (const auto &key : keys)
    m_entries.erase(key);
}

void LoginThrottle::forgetIdle(Clock::time_point now) {
  if (now - m_lastSweep < std::chrono::minutes(1) && m_entries.size() < 100000)
    return;
  m_lastSweep = now;
  // An entry whose wait is over and which has been quiet for a lock's length counts no more.
  const auto quiet = std::max(m_policy.lock, m_policy.maxDelay);
  std::erase_if(m_entries, [&](const auto &item) {
    return item.second.nextAllowed <= now && now - item.second.lastSeen > quiet;
  });
}

} // namespace halcyte
