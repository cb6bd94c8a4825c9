/*
 * Keeps two counts under one mutex, so a full pass stands for one place taken.
 */
#include "app/hash_gate.h"

namespace halcyte {

HashGate::Pass HashGate::enter() {
  std::unique_lock lock(m_mutex);
  if (m_running >= m_atOnce) {
    if (m_waiting >= m_waitingMax)
      return Pass(nullptr);
    ++m_waiting;
    const bool got = m_free.wait_for(lock, m_patience, [this] { return m_running < m_atOnce; });
    --m_waiting;
    if (!got)
      return Pass(nullptr);
  }
  ++m_running;
  return Pass(this);
}

void HashGate::leave() {
  {
    std::lock_guard lock(m_mutex);
    --m_running;
  }
  // Notified after unlocking, so the woken waiter need not block on the mutex.
  m_free.notify_one();
}

} // namespace halcyte
