#include "app/login_throttle.h"

#include "app/clock.h"

#include <algorithm>
#include <vector>

namespace halcyte {

namespace {

std::string accountKey(const std::string &account) {
  return "account:" + account;
}
std::string addressKey(const std::string &address) {
  return "address:" + address;
}
std::string pairKey(const std::string &account, const std::string &address) {
  return account + '\n' + address;
}

} // namespace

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

void LoginThrottle::count(Entry &entry, Clock::time_point now) {
  // After a lock has run out the count starts again where the delays begin, so the name gets
  // its owner's next try at once but no free run of guesses.
  if (entry.failures >= m_policy.lockAfter)
    entry.failures = m_policy.freeFailures;
  ++entry.failures;
  entry.lastAttempt = now;
  entry.nextAllowed = now + pause(entry.failures);
}

std::optional<std::chrono::milliseconds> LoginThrottle::admit(const std::string &account,
                                                              const std::string &address) {
  // The time is read under the lock: read before it, an attempt that waited for the lock would
  // find the one that went first admitted "after" it, and be told to wait for nothing.
  std::lock_guard lock(m_mutex);
  const auto now = clock::steadyNow();
  forgetIdle(now);
  std::vector<std::string> keys = {accountKey(account)};
  if (!address.empty())
    keys.push_back(addressKey(address));
  Clock::time_point allowedAt = now;
  for (const auto &key : keys)
    if (auto it = m_entries.find(key); it != m_entries.end())
      allowedAt = std::max(allowedAt, it->second.nextAllowed);
  if (allowedAt > now)
    return std::chrono::ceil<std::chrono::milliseconds>(allowedAt - now);
  for (const auto &key : keys)
    count(m_entries[key], now);
  ++m_pairs[pairKey(account, address)];
  return std::nullopt;
}

void LoginThrottle::forgive(const std::string &key, int failures) {
  auto it = m_entries.find(key);
  if (it == m_entries.end())
    return;
  Entry &entry = it->second;
  entry.failures = std::max(0, entry.failures - failures);
  if (entry.failures == 0) {
    m_entries.erase(it);
    return;
  }
  entry.nextAllowed = std::min(entry.nextAllowed, entry.lastAttempt + pause(entry.failures));
}

void LoginThrottle::succeeded(const std::string &account, const std::string &address) {
  std::lock_guard lock(m_mutex);
  auto it = m_pairs.find(pairKey(account, address));
  if (it == m_pairs.end())
    return;
  const int failures = it->second;
  m_pairs.erase(it);
  forgive(accountKey(account), failures);
  if (!address.empty())
    forgive(addressKey(address), failures);
}

void LoginThrottle::forgetIdle(Clock::time_point now) {
  if (now - m_lastSweep < std::chrono::minutes(1) && m_entries.size() + m_pairs.size() < 100000)
    return;
  m_lastSweep = now;
  // An entry whose wait is over and which has been quiet for a lock's length counts no more.
  const auto quiet = std::max(m_policy.lock, m_policy.maxDelay);
  std::erase_if(m_entries, [&](const auto &item) {
    return item.second.nextAllowed <= now && now - item.second.lastAttempt > quiet;
  });
  // A pair outlives neither of its two counts.
  std::erase_if(m_pairs, [&](const auto &item) {
    const auto cut = item.first.find('\n');
    const std::string account = item.first.substr(0, cut);
    const std::string address = item.first.substr(cut + 1);
    return !m_entries.count(accountKey(account)) &&
           (address.empty() || !m_entries.count(addressKey(address)));
  });
}

} // namespace halcyte
