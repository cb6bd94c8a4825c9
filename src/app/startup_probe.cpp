/*
 * Measures start-up by waiting until a named item is part of a drawn frame, then printing the
 * clocks and quitting. The search runs on the GUI thread and arms a flag; the frame-swap handler
 * reports once that flag is set.
 */
#include "app/startup_probe.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {
// Searches depth first through visual children, since an item's QObject parent can differ from its
// visual one.
bool contains(const QQuickItem *item, const QString &name) {
  if (item->objectName() == name)
    return true;
  const QList<QQuickItem *> children = item->childItems();
  for (const QQuickItem *child : children) {
    if (contains(child, name))
      return true;
  }
  return false;
}

long long clockNs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void watchWindow(QQuickWindow *window, const QString &name) {
  // Looked for on the GUI thread before each frame is synchronised; the frame drawn after
  // that holds the item. frameSwapped may come from the render thread.
  auto armed = std::make_shared<std::atomic<bool>>(false);
  auto reported = std::make_shared<std::atomic<bool>>(false);
  QObject::connect(window, &QQuickWindow::afterAnimating, window, [window, name, armed] {
    if (!*armed && contains(window->contentItem(), name))
      *armed = true;
  });
  // A direct connection reads the clocks on the emitting thread, without the delay of a queued
  // call; hence the atomic flags.
  QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [armed, reported] {
        // More frames may be swapped before the quit is handled; exchange lets only the first one
        // report.
        if (!*armed || reported->exchange(true))
          return;
        const long long shown = clockNs(CLOCK_MONOTONIC);
        std::printf("startup-probe first-frame-ns %lld cpu-ns %lld\n", shown,
                    clockNs(CLOCK_PROCESS_CPUTIME_ID));
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
      },
      Qt::DirectConnection);
}
} // namespace

bool StartupProbe::enabled() {
  return qEnvironmentVariableIntValue(kEnvironmentVariable) == 1;
}

// Call it before the engine loads, or objectCreated will have passed.
void StartupProbe::watch(QQmlApplicationEngine &engine, const QString &itemName) {
  QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine,
                   [itemName](QObject *object) {
                     if (auto *window = qobject_cast<QQuickWindow *>(object))
                       watchWindow(window, itemName);
                   });
}
