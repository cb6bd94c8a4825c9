#pragma once

#include <QRect>
#include <QSettings>
#include <QString>

// The persistent preferences store (QSettings in the XDG config folder). Holds the theme, the
// remembered user name, where the window was and the folder last saved to; never a token or a
// password.
class Preferences {
public:
  Preferences();

  bool boolValue(const QString &key, bool fallback) const;
  QString stringValue(const QString &key) const;
  // An invalid rectangle when none is stored or the stored value is not a rectangle.
  QRect rectValue(const QString &key) const;
  void setBool(const QString &key, bool value);
  void setString(const QString &key, const QString &value);
  void setRect(const QString &key, const QRect &value);
  void remove(const QString &key);

private:
  QSettings m_settings;
};
