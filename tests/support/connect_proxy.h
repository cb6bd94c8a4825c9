#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class QTcpServer;

// An HTTP CONNECT proxy on 127.0.0.1 for tests: opens the tunnel a client asks for, then copies
// bytes both ways. Every target is this machine: a loopback address as given, any host name taken
// to 127.0.0.1 (the client sends names to its proxy unresolved; nothing is looked up). Runs on
// the caller's event loop and records every target it was asked for, as "host:port".
class ConnectProxy : public QObject {
  Q_OBJECT
public:
  explicit ConnectProxy(QObject *parent = nullptr);

  bool listen();
  quint16 port() const;
  QByteArray address() const; // "http://127.0.0.1:PORT"
  QList<QByteArray> targets() const { return m_targets; }
  void clear() { m_targets.clear(); }

private:
  void accept();

  QTcpServer *m_server = nullptr;
  QList<QByteArray> m_targets;
};
