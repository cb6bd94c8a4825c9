/*
 * Gives views the theme's light or dark state with a change signal, plus helpers that compute
 * colours.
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
  // The task is not awaited; views learn of the new mode through changed().
  auto task = ThemeNotifier::toggleTheme();
  (void)task;
}

QColor ThemePalette::withAlpha(const QColor &color, qreal alpha) {
  QColor result = color;
  result.setAlphaF(float(alpha));
  return result;
}

QColor ThemePalette::blend(const QColor &from, const QColor &to, qreal amount) {
  // Linear per channel, alpha included: from 0.2 to 1.0 with amount 0.25 gives 0.4.
  const auto mix = [amount](float a, float b) { return float(a + (b - a) * amount); };
  return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                          mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

QColor ThemePalette::scaled(const QColor &color, qreal factor) {
  // The colour's own alpha is dropped; the result is opaque.
  return QColor::fromRgbF(float(color.redF() * factor), float(color.greenF() * factor),
                          float(color.blueF() * factor), 1.0F);
}
