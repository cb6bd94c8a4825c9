/*
 * Wraps an INI-format QSettings in typed getters and setters. Each change is followed by sync(),
 * so it reaches the file at once and not at some later point.
 */
#include "core/preferences.h"

Preferences::Preferences()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("halcyte"),
                 QStringLiteral("halcyte")) {}

bool Preferences::boolValue(const QString &key, bool fallback) const {
  const QVariant value = m_settings.value(key);
  // An invalid variant means the key is absent, which keeps a stored false distinct from the
  // fallback.
  if (!value.isValid())
    return fallback;
  return value.toBool();
}

QString Preferences::stringValue(const QString &key) const {
  return m_settings.value(key).toString();
}

QRect Preferences::rectValue(const QString &key) const {
  const QVariant value = m_settings.value(key);
  // The type is checked first, so text under this key gives a null rectangle.
  return value.typeId() == QMetaType::QRect ? value.toRect() : QRect();
}

void Preferences::setBool(const QString &key, bool value) {
  m_settings.setValue(key, value);
  m_settings.sync();
}

void Preferences::setString(const QString &key, const QString &value) {
  m_settings.setValue(key, value);
  m_settings.sync();
}

void Preferences::setRect(const QString &key, const QRect &value) {
  m_settings.setValue(key, value);
  m_settings.sync();
}

void Preferences::remove(const QString &key) {
  m_settings.remove(key);
  m_settings.sync();
}
