#pragma once

#include <QString>
#include <qcorotask.h>

#include <optional>

// Protected credential storage: the desktop's keyring through the Secret Service. Nothing is
// ever written in the clear; when no keyring answers, a value may be kept in memory for this run
// only, and only where the caller allows it.
class SecureStore {
public:
  enum class WhenUnavailable { KeepForThisRun, Drop };

  // Tests and headless runs: no keyring, no D-Bus, nothing persisted.
  static void useMemoryBackend();

  static QCoro::Task<std::optional<QString>> read(QString key);
  // True when the keyring holds the value (or the memory backend is in use).
  static QCoro::Task<bool> write(QString key, QString value,
                                 WhenUnavailable fallback = WhenUnavailable::Drop);
  static QCoro::Task<> remove(QString key);
};
