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
  Q_PROPERTY(QColor surface READ surface NOTIFY changed)
  Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
  Q_PROPERTY(QColor bodyText READ bodyText NOTIFY changed)
  Q_PROPERTY(QColor displayText READ displayText NOTIFY changed)
  // Secondary text (captions) and the faintest text and icons (hints, field icons).
  Q_PROPERTY(QColor mutedText READ mutedText NOTIFY changed)
  Q_PROPERTY(QColor faintText READ faintText NOTIFY changed)
  // Subtitles of rows and the profile's e-mail; hints beside a row; details on a card.
  Q_PROPERTY(QColor subtleText READ subtleText NOTIFY changed)
  Q_PROPERTY(QColor hintText READ hintText NOTIFY changed)
  Q_PROPERTY(QColor detailText READ detailText NOTIFY changed)
  // The icon and text of an empty list.
  Q_PROPERTY(QColor emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(QColor emptyIcon READ emptyIcon NOTIFY changed)
  // Text that opens an address.
  Q_PROPERTY(QColor link READ link NOTIFY changed)
  // Cyan as text and icons on the theme's background: deeper on light, where pure cyan is faint.
  Q_PROPERTY(QColor accent READ accent NOTIFY changed)
  // Cyan on a card where the light theme needs more contrast still.
  Q_PROPERTY(QColor strongAccent READ strongAccent NOTIFY changed)
  // The thin border of cards and rows.
  Q_PROPERTY(QColor outline READ outline NOTIFY changed)
  Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY changed)
  // A list row over the page: opaque on light, the dark surface a little see-through.
  Q_PROPERTY(QColor rowSurface READ rowSurface NOTIFY changed)
  // A card held down; on dark, cards are a white veil of growing strength.
  Q_PROPERTY(QColor pressedSurface READ pressedSurface NOTIFY changed)
  Q_PROPERTY(QColor hoveredSurface READ hoveredSurface NOTIFY changed)
  Q_PROPERTY(QColor restingSurface READ restingSurface NOTIFY changed)
  // The round placeholder of the profile picture.
  Q_PROPERTY(QColor avatarBackground READ avatarBackground NOTIFY changed)
  Q_PROPERTY(QColor avatarIcon READ avatarIcon NOTIFY changed)
  // The profit chart: its panel, grid lines and the tip over a chosen point.
  Q_PROPERTY(QColor chartSurface READ chartSurface NOTIFY changed)
  Q_PROPERTY(QColor chartGrid READ chartGrid NOTIFY changed)
  Q_PROPERTY(QColor chartTip READ chartTip NOTIFY changed)
  Q_PROPERTY(QColor onChartTip READ onChartTip NOTIFY changed)
  // A good state (online, connected): green that reads on either background, and ink on it.
  Q_PROPERTY(QColor goodStatus READ goodStatus NOTIFY changed)
  Q_PROPERTY(QColor onGoodStatus READ onGoodStatus NOTIFY changed)
  // The services banner's gradient and the ink on it.
  Q_PROPERTY(QColor bannerStart READ bannerStart NOTIFY changed)
  Q_PROPERTY(QColor bannerEnd READ bannerEnd NOTIFY changed)
  Q_PROPERTY(QColor bannerInk READ bannerInk NOTIFY changed)
  // The tint of the glass tab bar and navigation rail.
  Q_PROPERTY(QColor barTint READ barTint NOTIFY changed)
  // A notice of no particular kind, and its text.
  Q_PROPERTY(QColor noticeInfo READ noticeInfo NOTIFY changed)
  Q_PROPERTY(QColor onNoticeInfo READ onNoticeInfo NOTIFY changed)
  // The fixed dark palette of the window frame, the sign-in screen and the designers.
  Q_PROPERTY(QColor frameBackground READ frameBackground CONSTANT)
  Q_PROPERTY(QColor darkBackground READ darkBackground CONSTANT)
  Q_PROPERTY(QColor darkSurface READ darkSurface CONSTANT)
  Q_PROPERTY(QColor darkPopup READ darkPopup CONSTANT)
  // Text, lines and veils on the dark palette, at the strength each needs.
  Q_PROPERTY(QColor onDark READ onDark CONSTANT)
  // Shadows and dimming veils.
  Q_PROPERTY(QColor shadow READ shadow CONSTANT)
  // Mid grey for lines that read on both themes.
  Q_PROPERTY(QColor neutral READ neutral CONSTANT)
  // What dims the page behind a dialog or sheet.
  Q_PROPERTY(QColor scrim READ scrim CONSTANT)
  Q_PROPERTY(QColor modalScrim READ modalScrim CONSTANT)
  // Colours shared by several screens.
  Q_PROPERTY(QColor cyan READ cyan CONSTANT)
  Q_PROPERTY(QColor failure READ failure CONSTANT)
  Q_PROPERTY(QColor success READ success CONSTANT)
  Q_PROPERTY(QColor successDark READ successDark CONSTANT)
  Q_PROPERTY(QColor successMaterial READ successMaterial CONSTANT)
  Q_PROPERTY(QColor orange READ orange CONSTANT)
  Q_PROPERTY(QColor amber READ amber CONSTANT)
  Q_PROPERTY(QColor yellow READ yellow CONSTANT)
  Q_PROPERTY(QColor gold READ gold CONSTANT)
  Q_PROPERTY(QColor pink READ pink CONSTANT)
  Q_PROPERTY(QColor purple READ purple CONSTANT)
  Q_PROPERTY(QColor deepPurple READ deepPurple CONSTANT)
  Q_PROPERTY(QColor blue READ blue CONSTANT)
  Q_PROPERTY(QColor lightBlue READ lightBlue CONSTANT)
  Q_PROPERTY(QColor teal READ teal CONSTANT)
  // The deep teal circle behind the sign-in form.
  Q_PROPERTY(QColor loginGlow READ loginGlow CONSTANT)
  // The card designer: the default accent of a card, and the classic card's paper and ink.
  Q_PROPERTY(QColor cardAccent READ cardAccent CONSTANT)
  Q_PROPERTY(QColor cardPaper READ cardPaper CONSTANT)
  Q_PROPERTY(QColor cardRule READ cardRule CONSTANT)
  Q_PROPERTY(QColor cardInk READ cardInk CONSTANT)
  Q_PROPERTY(QColor cardFaintInk READ cardFaintInk CONSTANT)
  Q_PROPERTY(QColor grey READ grey CONSTANT)
  // The hotspot designer's login pages: their night backgrounds and the preview's frame.
  Q_PROPERTY(QColor pageNight READ pageNight CONSTANT)
  Q_PROPERTY(QColor pageMidnight READ pageMidnight CONSTANT)
  Q_PROPERTY(QColor previewBackdrop READ previewBackdrop CONSTANT)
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
  explicit ThemePalette(QObject *parent = nullptr);

  bool isLight() const;
  QColor screenBackground() const { return pick("#F0F4F8", "#0F2027"); }
  QColor primary() const { return pick("#448AFF", "#18FFFF"); }
  QColor onPrimary() const { return pick("#FFFFFF", "#000000"); }
  QColor surface() const { return pick("#FFFFFF", "#203A43"); }
  QColor onSurface() const { return pick("#000000", "#FFFFFF"); }
  QColor bodyText() const { return pick("#1E293B", "#FFFFFF"); }
  QColor displayText() const { return pick("#0F172A", "#FFFFFF"); }
  QColor mutedText() const { return isLight() ? QColor("#475569") : white(0.7F); }
  QColor faintText() const { return isLight() ? QColor("#94A3B8") : white(0.6F); }
  QColor subtleText() const { return isLight() ? QColor("#64748B") : white(0.6F); }
  QColor hintText() const { return isLight() ? QColor("#94A3B8") : white(0.45F); }
  QColor detailText() const { return isLight() ? QColor("#475569") : white(0.75F); }
  QColor emptyText() const { return isLight() ? QColor("#64748B") : white(0.7F); }
  QColor emptyIcon() const { return isLight() ? black(0.25F) : white(0.3F); }
  QColor link() const { return pick("#1565C0", "#64B5F6"); }
  QColor accent() const { return pick("#0097A7", "#18FFFF"); }
  QColor strongAccent() const { return pick("#00838F", "#18FFFF"); }
  QColor outline() const { return isLight() ? QColor("#E2E8F0") : white(0.08F); }
  QColor cardBorder() const { return isLight() ? black(0.06F) : white(0.08F); }
  QColor rowSurface() const {
    return isLight() ? QColor("#FFFFFF") : withAlpha(QColor("#203A43"), 0.85F);
  }
  QColor pressedSurface() const { return isLight() ? QColor("#E8EEF4") : white(0.10F); }
  QColor hoveredSurface() const { return isLight() ? QColor("#FFFFFF") : white(0.07F); }
  QColor restingSurface() const { return isLight() ? QColor("#FFFFFF") : white(0.05F); }
  QColor avatarBackground() const { return pick("#E2E8F0", "#203A43"); }
  QColor avatarIcon() const { return pick("#475569", "#FFFFFF"); }
  QColor chartSurface() const { return isLight() ? QColor("#FFFFFF") : white(0.04F); }
  QColor chartGrid() const { return isLight() ? black(0.12F) : white(0.10F); }
  QColor chartTip() const { return pick("#263238", "#E0F7FA"); }
  QColor onChartTip() const { return pick("#FFFFFF", "#020E12"); }
  QColor goodStatus() const { return pick("#388E3C", "#69F0AE"); }
  QColor onGoodStatus() const { return pick("#FFFFFF", "#000000"); }
  QColor bannerStart() const { return pick("#448AFF", "#00838F"); }
  QColor bannerEnd() const { return pick("#03A9F4", "#18FFFF"); }
  QColor bannerInk() const { return pick("#FFFFFF", "#021418"); }
  QColor barTint() const {
    return QColor::fromRgbF(0.06F, 0.13F, 0.16F, isLight() ? 0.82F : 0.55F);
  }
  QColor noticeInfo() const { return pick("#323232", "#E0E0E0"); }
  QColor onNoticeInfo() const { return pick("#FFFFFF", "#000000"); }
  QColor frameBackground() const { return QColor("#020E12"); }
  QColor darkBackground() const { return QColor("#0F2027"); }
  QColor darkSurface() const { return QColor("#203A43"); }
  QColor darkPopup() const { return QColor("#10262C"); }
  QColor onDark() const { return QColor("#FFFFFF"); }
  QColor shadow() const { return QColor("#000000"); }
  QColor neutral() const { return QColor("#808080"); }
  QColor scrim() const { return black(0.45F); }
  QColor modalScrim() const { return black(0.55F); }
  QColor cyan() const { return QColor("#18FFFF"); }
  QColor failure() const { return QColor("#FF5252"); }
  QColor success() const { return QColor("#69F0AE"); }
  QColor successDark() const { return QColor("#388E3C"); }
  QColor successMaterial() const { return QColor("#4CAF50"); }
  QColor orange() const { return QColor("#FF9800"); }
  QColor amber() const { return QColor("#FFAB40"); }
  QColor yellow() const { return QColor("#FFC107"); }
  QColor gold() const { return QColor("#FFD740"); }
  QColor pink() const { return QColor("#FF4081"); }
  QColor purple() const { return QColor("#E040FB"); }
  QColor deepPurple() const { return QColor("#7C4DFF"); }
  QColor blue() const { return QColor("#448AFF"); }
  QColor lightBlue() const { return QColor("#40C4FF"); }
  QColor teal() const { return QColor("#009688"); }
  QColor loginGlow() const { return QColor("#00695C"); }
  QColor cardAccent() const { return QColor("#C2410C"); }
  QColor cardPaper() const { return QColor("#FFFBF0"); }
  QColor cardRule() const { return QColor("#E0E0E0"); }
  QColor cardInk() const { return QColor("#424242"); }
  QColor cardFaintInk() const { return QColor("#BDBDBD"); }
  QColor grey() const { return QColor("#9E9E9E"); }
  QColor pageNight() const { return QColor("#2B2E4A"); }
  QColor pageMidnight() const { return QColor("#1A1A2E"); }
  QColor previewBackdrop() const { return QColor("#0F0F13"); }
  int changeDuration() const { return 200; }

  // A colour at another strength, for tints and veils of a role.
  Q_INVOKABLE static QColor withAlpha(const QColor &color, qreal alpha);
  // The colour `amount` of the way from `from` to `to`, alpha included.
  Q_INVOKABLE static QColor blend(const QColor &from, const QColor &to, qreal amount);
  // The colour with its red, green and blue scaled by `factor`, opaque: a darker shade.
  Q_INVOKABLE static QColor scaled(const QColor &color, qreal factor);

  Q_INVOKABLE void toggle();

Q_SIGNALS:
  void changed();

private:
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

  static QColor white(float alpha) { return QColor::fromRgbF(1.0F, 1.0F, 1.0F, alpha); }
  static QColor black(float alpha) { return QColor::fromRgbF(0.0F, 0.0F, 0.0F, alpha); }
  QColor pick(const char *light, const char *dark) const {
    return QColor(isLight() ? light : dark);
  }
};
