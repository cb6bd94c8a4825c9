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
  // Fixed colours shared by several screens.
  Q_PROPERTY(QColor frameBackground READ frameBackground CONSTANT)
  Q_PROPERTY(QColor cyan READ cyan CONSTANT)
  Q_PROPERTY(QColor failure READ failure CONSTANT)
  Q_PROPERTY(QColor success READ success CONSTANT)
  Q_PROPERTY(QColor successDark READ successDark CONSTANT)
  Q_PROPERTY(int changeDuration READ changeDuration CONSTANT)

public:
  explicit ThemePalette(QObject *parent = nullptr);

  bool isLight() const;
  QColor screenBackground() const { return pick("#F0F4F8", "#0F2027"); }
  QColor primary() const { return pick("#448AFF", "#18FFFF"); }
  QColor onPrimary() const { return pick("#FFFFFF", "#000000"); }
  QColor secondary() const { return pick("#03A9F4", "#00BCD4"); }
  QColor onSecondary() const { return QColor("#000000"); }
  QColor error() const { return pick("#B00020", "#CF6679"); }
  QColor onError() const { return pick("#FFFFFF", "#000000"); }
  QColor surface() const { return pick("#FFFFFF", "#203A43"); }
  QColor onSurface() const { return pick("#000000", "#FFFFFF"); }
  QColor background() const { return pick("#E2E8F0", "#020E12"); }
  QColor onBackground() const { return pick("#000000", "#FFFFFF"); }
  QColor bodyText() const { return pick("#1E293B", "#FFFFFF"); }
  QColor displayText() const { return pick("#0F172A", "#FFFFFF"); }
  QColor frameBackground() const { return QColor("#020E12"); }
  QColor cyan() const { return QColor("#18FFFF"); }
  QColor failure() const { return QColor("#FF5252"); }
  QColor success() const { return QColor("#69F0AE"); }
  QColor successDark() const { return QColor("#388E3C"); }
  int changeDuration() const { return 200; }

  Q_INVOKABLE void toggle();

Q_SIGNALS:
  void changed();

private:
  QColor pick(const char *light, const char *dark) const {
    return QColor(isLight() ? light : dark);
  }
};
