/*
 * Gives QML the bundled fonts' family names as the singleton Fonts. Reading any name loads the
 * files first, so the names are settled before a view sees them, as CONSTANT requires.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Loads the bundled font files once and tells views the families' names.
class FontLoader : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Fonts)
  QML_SINGLETON
  Q_PROPERTY(QString cairo READ cairo CONSTANT)
  Q_PROPERTY(QString outfit READ outfit CONSTANT)
  Q_PROPERTY(QString tajawal READ tajawal CONSTANT)
  Q_PROPERTY(QString orbitron READ orbitron CONSTANT)
  Q_PROPERTY(QString icons READ icons CONSTANT)

public:
  using QObject::QObject;
  // Needs a QGuiApplication.
  static void loadAll();

  QString cairo() const;
  QString outfit() const;
  QString tajawal() const;
  QString orbitron() const;
  QString icons() const;
};
