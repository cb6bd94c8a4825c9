/*
 * Gives QML one object, named Theme, from which screens read colours and font sizes.
 * Theme-dependent getters ask isLight at the moment of the call and cache nothing, so a binding is
 * right again once changed makes it read anew. That one signal serves every theme-dependent
 * property, while the colours and sizes marked CONSTANT are the same in both themes and are not
 * watched. A new colour that differs between themes therefore needs NOTIFY changed, or bindings
 * would keep the old theme's value.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The two themes' colours for views, following ThemeNotifier.
class ThemePalette : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Theme)
  QML_SINGLETON
  Q_PROPERTY(bool isLight READ isLight NOTIFY changed)
  Q_PROPERTY(QColor screenBackground READ screenBackground NOTIFY changed)
  Q_PROPERTY(QColor primary READ primary NOTIFY changed)
  Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
  Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
  Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
  Q_PROPERTY(QColor error READ error NOTIFY changed)
  Q_PROPERTY(QColor onError READ onError NOTIFY changed)
  Q_PROPERTY(QColor surface READ surface NOTIFY changed)
  Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
  Q_PROPERTY(QColor background READ background NOTIFY changed)
  Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed)
  Q_PROPERTY(QColor bodyText READ bodyText NOTIFY changed)
  Q_PROPERTY(QColor displayText READ displayText NOTIFY changed)
  // Secondary text (captions) and the faintest text and icons (hints, field icons).
  Q_PROPERTY(QColor mutedText READ mutedText NOTIFY changed)
  Q_PROPERTY(QColor faintText READ faintText NOTIFY changed)
  // Cyan as text and icons on the theme's background: deeper on light, where pure cyan is faint.
  Q_PROPERTY(QColor accent READ accent NOTIFY changed)
  // The thin border of cards and rows.
  Q_PROPERTY(QColor outline READ outline NOTIFY changed)
  // Fixed colours shared by several screens.
  Q_PROPERTY(QColor frameBackground READ frameBackground CONSTANT)
  Q_PROPERTY(QColor cyan READ cyan CONSTANT)
  Q_PROPERTY(QColor failure READ failure CONSTANT)
  Q_PROPERTY(QColor success READ success CONSTANT)
  Q_PROPERTY(QColor successDark READ successDark CONSTANT)
  Q_PROPERTY(QColor orange READ orange CONSTANT)
  Q_PROPERTY(QColor amber READ amber CONSTANT)
  Q_PROPERTY(QColor gold READ gold CONSTANT)
  Q_PROPERTY(QColor pink READ pink CONSTANT)
  // What dims the page behind a dialog or sheet.
  Q_PROPERTY(QColor scrim READ scrim CONSTANT)
  // The type scale, in pixels, smallest first.
  Q_PROPERTY(int fontMicro MEMBER m_fontMicro CONSTANT)
  Q_PROPERTY(int fontTiny MEMBER m_fontTiny CONSTANT)
  Q_PROPERTY(int fontSmall MEMBER m_fontSmall CONSTANT)
  Q_PROPERTY(int fontCaption MEMBER m_fontCaption CONSTANT)
  Q_PROPERTY(int fontBody MEMBER m_fontBody CONSTANT)
  Q_PROPERTY(int fontBodyLarge MEMBER m_fontBodyLarge CONSTANT)
  Q_PROPERTY(int fontSubtitle MEMBER m_fontSubtitle CONSTANT)
  Q_PROPERTY(int fontButton MEMBER m_fontButton CONSTANT)
  Q_PROPERTY(int fontTitle MEMBER m_fontTitle CONSTANT)
  Q_PROPERTY(int fontTitleLarge MEMBER m_fontTitleLarge CONSTANT)
  Q_PROPERTY(int fontHeadline MEMBER m_fontHeadline CONSTANT)
  Q_PROPERTY(int fontHeadlineLarge MEMBER m_fontHeadlineLarge CONSTANT)
  Q_PROPERTY(int fontDisplay MEMBER m_fontDisplay CONSTANT)
  Q_PROPERTY(int fontHero MEMBER m_fontHero CONSTANT)
  Q_PROPERTY(int changeDuration READ changeDuration CONSTANT)

public:
  // The default parent lets the QML engine construct the singleton itself, with no arguments.
  explicit ThemePalette(QObject *parent = nullptr);

  bool isLight() const;
  // Light comes first in every pick: here #F0F4F8 on light and #0F2027 on dark. Swapping the two
  // arguments would still compile and would invert the theme for this colour alone.
  QColor screenBackground() const { return pick("#F0F4F8", "#0F2027"); }
  QColor primary() const { return pick("#448AFF", "#18FFFF"); }
  QColor onPrimary() const { return pick("#FFFFFF", "#000000"); }
  QColor secondary() const { return pick("#03A9F4", "#00BCD4"); }
  // Black in both themes, so pick is not needed and a re-read after a switch gives the same
  // colour.
  QColor onSecondary() const { return QColor("#000000"); }
  QColor error() const { return pick("#B00020", "#CF6679"); }
  QColor onError() const { return pick("#FFFFFF", "#000000"); }
  QColor surface() const { return pick("#FFFFFF", "#203A43"); }
  QColor onSurface() const { return pick("#000000", "#FFFFFF"); }
  QColor background() const { return pick("#E2E8F0", "#020E12"); }
  QColor onBackground() const { return pick("#000000", "#FFFFFF"); }
  QColor bodyText() const { return pick("#1E293B", "#FFFFFF"); }
  QColor displayText() const { return pick("#0F172A", "#FFFFFF"); }
  QColor mutedText() const {
    // The dark variant is white at 70 per cent opacity, so what lies beneath shows through and the
    // grey that is seen depends on the surface.
    return isLight() ? QColor("#475569") : QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.7F);
  }
  QColor faintText() const {
    return isLight() ? QColor("#94A3B8") : QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.6F);
  }
  QColor accent() const { return pick("#0097A7", "#18FFFF"); }
  QColor outline() const {
    // On light this is the same #E2E8F0 as background, so it stands out against the white surface
    // and not against the page.
    return isLight() ? QColor("#E2E8F0") : QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.08F);
  }
  // The dark theme's background value, used whichever theme is on.
  QColor frameBackground() const { return QColor("#020E12"); }
  QColor cyan() const { return QColor("#18FFFF"); }
  QColor failure() const { return QColor("#FF5252"); }
  QColor success() const { return QColor("#69F0AE"); }
  QColor successDark() const { return QColor("#388E3C"); }
  QColor orange() const { return QColor("#FF9800"); }
  QColor amber() const { return QColor("#FFAB40"); }
  QColor gold() const { return QColor("#FFD740"); }
  QColor pink() const { return QColor("#FF4081"); }
  QColor scrim() const { return QColor::fromRgbF(0.0F, 0.0F, 0.0F, 0.45F); }
  int changeDuration() const { return 200; }

  Q_INVOKABLE void toggle();

Q_SIGNALS:
  void changed();

private:
  // Initialised here and not assigned elsewhere in the class. The properties are CONSTANT, so QML
  // bindings would not notice a size changed at run time.
  int m_fontMicro = 10;
  int m_fontTiny = 11;
  int m_fontSmall = 12;
  int m_fontCaption = 13;
  int m_fontBody = 14;
  int m_fontBodyLarge = 15;
  int m_fontSubtitle = 16;
  int m_fontButton = 17;
  int m_fontTitle = 18;
  int m_fontTitleLarge = 20;
  int m_fontHeadline = 22;
  int m_fontHeadlineLarge = 24;
  int m_fontDisplay = 28;
  int m_fontHero = 40;

  // Both arguments must be names QColor can parse; an unreadable one gives an invalid colour, not
  // an error. The string is parsed on each call, so pick("#FFFFFF", "#203A43") yields #203A43
  // while isLight is false.
  QColor pick(const char *light, const char *dark) const {
    return QColor(isLight() ? light : dark);
  }
};
