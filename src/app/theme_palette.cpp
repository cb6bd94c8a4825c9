/*
 * Forwards ThemeNotifier's themeModeChanged as changed and passes isLight and toggle on to it,
 * holding no theme state of its own.
 */
#include "app/theme_palette.h"

#include "core/theme_notifier.h"

ThemePalette::ThemePalette(QObject *parent) : QObject(parent) {
  connect(ThemeNotifier::instance(), &ThemeNotifier::themeModeChanged, this,
          &ThemePalette::changed);
}

bool ThemePalette::isLight() const {
  return ThemeNotifier::instance()->isLight();
}

void ThemePalette::toggle() {
  auto task = ThemeNotifier::toggleTheme();
  (void)task;
}
