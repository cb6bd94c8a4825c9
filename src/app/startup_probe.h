#pragma once

#include <QString>

class QQmlApplicationEngine;

// For the start-up benchmark: when HALCYTE_STARTUP_PROBE=1, the first frame shown with the
// item named `itemName` in it prints "startup-probe first-frame-ns <CLOCK_MONOTONIC ns> cpu-ns
// <CPU time of all threads so far>" on standard output and ends the program. Without the
// variable it does nothing.
namespace StartupProbe {

inline constexpr char kEnvironmentVariable[] = "HALCYTE_STARTUP_PROBE";

bool enabled();
// Watches the engine's windows as they are created.
void watch(QQmlApplicationEngine &engine, const QString &itemName);

} // namespace StartupProbe
