#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace halcyte {

// Lets a few password checks run at once and a few more wait their turn; anything beyond is turned
// away at once, so a flood of logins neither takes the memory the checks need nor holds every
// request thread while it waits.
class HashGate {
public:
  HashGate(int atOnce, int waiting, std::chrono::milliseconds patience)
      : m_atOnce(atOnce), m_waitingMax(waiting), m_patience(patience) {}

  class Pass {
  public:
    explicit Pass(HashGate *gate) : m_gate(gate) {}
    Pass(Pass &&other) noexcept : m_gate(other.m_gate) { other.m_gate = nullptr; }
    Pass(const Pass &) = delete;
    ~Pass() {
      if (m_gate)
        m_gate->leave();
    }
    explicit operator bool() const { return m_gate != nullptr; }

  private:
    HashGate *m_gate;
  };

  // A pass once a place is free; an empty one when too many wait already or after the gate's
  // patience.
  Pass enter();

private:
  void leave();
  const int m_atOnce;
  const int m_waitingMax;
  const std::chrono::milliseconds m_patience;
  int m_running = 0;
  int m_waiting = 0;
  std::mutex m_mutex;
  std::condition_variable m_free;
};

} // namespace halcyte
