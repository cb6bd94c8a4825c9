#pragma once

#include <QSettings>
#include <QString>

// The persistent preferences store (QSettings in the XDG config folder). Holds the theme and the
// remembered user name; never a token or a password.
class Preferences {
public:
  Preferences();

  bool boolValue(const QString &key, bool fallback) const;
  QString stringValue(const QString &key) const;
  void setBool(const QString &key, bool value);
  void setString(const QString &key, const QString &value);
  void remove(const QString &key);

private:
  QSettings m_settings;
};
