#pragma once

#include <chrono>
#include <cstdint>

namespace halcyte::clock {

// The service's time. It is the machine's, except in the test build, whose tests move it on to
// reach the rules measured in days and minutes (session ends, login waits) without waiting.
std::chrono::steady_clock::time_point steadyNow();
std::int64_t unixNow();

// Moves the service's time on by `by`; only the test build calls it.
void advance(std::chrono::milliseconds by);

} // namespace halcyte::clock
