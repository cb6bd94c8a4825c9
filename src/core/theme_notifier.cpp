/*
 * Holds one theme mode for the whole process and ties it to a stored preference. Changes go
 * through setMode(), which signals only when the mode really differs; init() applies the stored
 * flag without writing it back, while toggleTheme() applies the new mode first and stores it
 * afterwards.
 */
#include "core/theme_notifier.h"

#include "core/preferences.h"

namespace {
const QString kLightModeKey = QStringLiteral("is_light_mode");
}

ThemeNotifier *ThemeNotifier::instance() {
  static ThemeNotifier *notifier = new ThemeNotifier;
  return notifier;
}

QCoro::Task<> ThemeNotifier::init() {
  const bool light = Preferences().boolValue(kLightModeKey, false);
  instance()->setMode(light ? ThemeMode::Light : ThemeMode::Dark);
  co_return;
}

QCoro::Task<> ThemeNotifier::toggleTheme() {
  ThemeNotifier *notifier = instance();
  const ThemeMode next = notifier->m_mode == ThemeMode::Light ? ThemeMode::Dark : ThemeMode::Light;
  notifier->setMode(next);
  Preferences().setBool(kLightModeKey, next == ThemeMode::Light);
  co_return;
}

ThemeNotifier::ThemeMode ThemeNotifier::themeMode() {
  return instance()->m_mode;
}

void ThemeNotifier::setMode(ThemeMode mode) {
  if (m_mode == mode)
    return;
  m_mode = mode;
  Q_EMIT themeModeChanged();
}
