#pragma once

#include <QObject>
#include <qcorotask.h>

// The process-wide theme mode. It starts dark; init() restores the stored choice before the first
// frame; toggleTheme() flips it and stores the new choice.
class ThemeNotifier : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isLight READ isLight NOTIFY themeModeChanged)

public:
  enum class ThemeMode { Dark, Light };

  static ThemeNotifier *instance();
  static QCoro::Task<> init();
  static QCoro::Task<> toggleTheme();
  static ThemeMode themeMode();

  bool isLight() const { return m_mode == ThemeMode::Light; }

Q_SIGNALS:
  void themeModeChanged();

private:
  ThemeNotifier() = default;
  void setMode(ThemeMode mode);
  ThemeMode m_mode = ThemeMode::Dark;
};
