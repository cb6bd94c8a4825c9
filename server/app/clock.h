#pragma once

#include <chrono>
#include <cstdint>

namespace halcyte::clock {

// The service's time for its rules measured in minutes and days (session ends, login waits). It is
// the machine's, except in the test build, where it stands still from the start and moves only
// when a test moves it on, so that those rules are tested at their real values without waiting.
std::chrono::steady_clock::time_point steadyNow();
std::int64_t unixNow();

// Only the test build calls these: stops the service's time where it is, and moves it on by `by`.
void stop();
void advance(std::chrono::milliseconds by);

} // namespace halcyte::clock
