/*
 * Passes the notifier's mode change on as the single changed signal, which makes bindings read the
 * theme's colours again, and does the arithmetic for tints and shades. It keeps no copy of the
 * mode: isLight asks the notifier on each call.
 */
#include "ui/theme/theme_palette.h"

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

QColor ThemePalette::withAlpha(const QColor &color, qreal alpha) {
  // Strengths that an animation carries past its end are held at the ends, as Qt.rgba does.
  QColor result = color;
  result.setAlphaF(float(qBound(0.0, alpha, 1.0)));
  return result;
}

QColor ThemePalette::blend(const QColor &from, const QColor &to, qreal amount) {
  // An amount outside 0 to 1 extrapolates and is then held: from 0.2 to 0.6, 1.5 gives 0.8, while
  // 3 gives 1.4, held at 1.
  const auto mix = [amount](float a, float b) {
    return qBound(0.0F, float(a + (b - a) * amount), 1.0F);
  };
  return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                          mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

QColor ThemePalette::scaled(const QColor &color, qreal factor) {
  const auto scale = [factor](float part) { return qBound(0.0F, float(part * factor), 1.0F); };
  return QColor::fromRgbF(scale(color.redF()), scale(color.greenF()), scale(color.blueF()), 1.0F);
}
