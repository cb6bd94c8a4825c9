#include "app/clock.h"

#include <atomic>

namespace halcyte::clock {

namespace {

std::atomic<std::int64_t> g_aheadMs{0};

} // namespace

std::chrono::steady_clock::time_point steadyNow() {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(g_aheadMs.load());
}

std::int64_t unixNow() {
  const auto now = std::chrono::system_clock::now() + std::chrono::milliseconds(g_aheadMs.load());
  return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

void advance(std::chrono::milliseconds by) {
  g_aheadMs += by.count();
}

} // namespace halcyte::clock
