#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The window's width class, set once by the root window and read by every view that lays itself
// out differently on a wide window: compact below 600 points (the phone-shaped layout), medium
// up to 839, expanded from 840.
class SizeClass : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)
  Q_PROPERTY(Kind current READ current NOTIFY changed)
  Q_PROPERTY(bool wide READ wide NOTIFY changed)
  Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
  // The widest a screen's content grows to; wider windows centre it.
  Q_PROPERTY(qreal contentMaxWidth READ contentMaxWidth NOTIFY changed)
  // The widest a bottom sheet grows to; wider windows centre it at the bottom edge.
  Q_PROPERTY(qreal sheetMaxWidth READ sheetMaxWidth CONSTANT)

public:
  enum class Kind { Compact, Medium, Expanded };
  Q_ENUM(Kind)

  explicit SizeClass(QObject *parent = nullptr) : QObject(parent) {}

  static Kind classify(qreal width) {
    if (width >= 840)
      return Kind::Expanded;
    return width >= 600 ? Kind::Medium : Kind::Compact;
  }

  qreal windowWidth() const { return m_windowWidth; }
  void setWindowWidth(qreal width) {
    if (width == m_windowWidth)
      return;
    m_windowWidth = width;
    Q_EMIT changed();
  }
  Kind current() const { return classify(m_windowWidth); }
  bool wide() const { return current() != Kind::Compact; }
  bool expanded() const { return current() == Kind::Expanded; }
  qreal contentMaxWidth() const { return expanded() ? 1120 : 720; }
  qreal sheetMaxWidth() const { return 640; }

Q_SIGNALS:
  void changed();

private:
  qreal m_windowWidth = 0;
};
