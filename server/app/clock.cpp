/*
 * Supplies steady and Unix time from the real clocks until stop() freezes both; advance() shifts
 * the two by one shared offset, frozen or running.
 */
#include "app/clock.h"

#include <atomic>

namespace halcyte::clock {

namespace {

std::atomic<bool> g_stopped{false};
// Survives stop(), so earlier advances still count.
std::atomic<std::int64_t> g_aheadMs{0};
std::chrono::steady_clock::time_point g_steadyAtStop;
std::chrono::system_clock::time_point g_systemAtStop;

} // namespace

std::chrono::steady_clock::time_point steadyNow() {
  const auto base = g_stopped ? g_steadyAtStop : std::chrono::steady_clock::now();
  return base + std::chrono::milliseconds(g_aheadMs.load());
}

std::int64_t unixNow() {
  const auto base = g_stopped ? g_systemAtStop : std::chrono::system_clock::now();
  // Added before the cut to whole seconds: 10.6 s plus 500 ms gives 11.
  const auto now = base + std::chrono::milliseconds(g_aheadMs.load());
  return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

void stop() {
  g_steadyAtStop = std::chrono::steady_clock::now();
  g_systemAtStop = std::chrono::system_clock::now();
  // Set last, because the bases are not atomic and a reader seeing true needs them filled in.
  g_stopped = true;
}

void advance(std::chrono::milliseconds by) {
  g_aheadMs += by.count();
}

} // namespace halcyte::clock
