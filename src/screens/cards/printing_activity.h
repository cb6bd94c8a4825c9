#pragma once

#include <QObject>
#include <QQmlEngine>

// Whether cards are on their way to the thermal printer, for the window to ask before closing.
class PrintingActivity : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
  static PrintingActivity *instance();
  static PrintingActivity *create(QQmlEngine *, QJSEngine *);

  bool busy() const { return m_running > 0; }
  void add(int delta);

Q_SIGNALS:
  void busyChanged();

private:
  using QObject::QObject;
  int m_running = 0;
};
