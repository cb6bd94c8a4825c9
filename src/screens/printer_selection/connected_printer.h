#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The thermal printer in use, as the printer chooser and the cards tab name it: its name and
// how it is reached (Bluetooth, USB, the network, or the virtual printer), or that none is.
class ConnectedPrinter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool connected READ connected NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString kind READ kind NOTIFY changed)
  // One line for a person: "الطابعة المتصلة: NAME (KIND)", or that no printer is connected.
  Q_PROPERTY(QString summary READ summary NOTIFY changed)

public:
  explicit ConnectedPrinter(QObject *parent = nullptr);

  bool connected() const;
  QString name() const;
  QString kind() const;
  QString summary() const;

Q_SIGNALS:
  void changed();
};
