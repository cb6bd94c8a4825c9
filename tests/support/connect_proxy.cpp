/*
 * Accepts clients on a free loopback port and gives each one a Tunnel, which gathers bytes until
 * the CONNECT head is complete, checks the target, then connects and copies both ways. Tunnels
 * append to the proxy's own target list through a reference, which holds because they are children
 * of the proxy. Everything runs from socket signals, so the event loop must be running.
 */
#include "support/connect_proxy.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Pipes one accepted client to its target once the client's CONNECT head is read.
class Tunnel : public QObject {
public:
  Tunnel(QTcpSocket *client, QList<QByteArray> &targets, QObject *parent)
      : QObject(parent), m_client(client), m_targets(targets) {
    client->setParent(this);
    connect(client, &QTcpSocket::readyRead, this, &Tunnel::fromClient);
    connect(client, &QTcpSocket::disconnected, this, &Tunnel::end);
  }

private:
  void fromClient() {
    // Once a target socket exists the head is finished, and whatever the client sends is payload.
    if (m_target) {
      m_target->write(m_client->readAll());
      return;
    }
    m_head += m_client->readAll();
    const qsizetype end = m_head.indexOf("\r\n\r\n");
    if (end < 0)
      return;
    const QList<QByteArray> words = m_head.left(m_head.indexOf("\r\n")).split(' ');
    // Bytes the client sent right behind its head belong to the tunnel and are passed on after the
    // 200 answer.
    const QByteArray rest = m_head.mid(end + 4);
    const QByteArray target = words.value(1);
    const qsizetype colon = target.lastIndexOf(':');
    QHostAddress host(QString::fromLatin1(target.left(colon)));
    if (host.isNull())
      host = QHostAddress::LocalHost;
    if (words.value(0) != "CONNECT" || colon < 0 || !host.isLoopback()) {
      m_client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      // The resulting disconnected signal runs end(), which frees the tunnel.
      m_client->disconnectFromHost();
      return;
    }
    m_targets.append(target);
    m_target = new QTcpSocket(this);
    connect(m_target, &QTcpSocket::connected, this, [this, rest] {
      m_client->write("HTTP/1.1 200 Connection established\r\n\r\n");
      m_target->write(rest);
    });
    connect(m_target, &QTcpSocket::readyRead, this,
            [this] { m_client->write(m_target->readAll()); });
    connect(m_target, &QTcpSocket::disconnected, this, &Tunnel::end);
    connect(m_target, &QTcpSocket::errorOccurred, this, &Tunnel::end);
    m_target->connectToHost(host, quint16(target.mid(colon + 1).toUInt()));
  }

  void end() {
    // Either socket can report its end, and closing one can set off the other, so only the first
    // call acts.
    if (m_ended)
      return;
    m_ended = true;
    m_client->disconnectFromHost();
    if (m_target)
      m_target->disconnectFromHost();
    deleteLater();
  }

  QTcpSocket *m_client;
  QTcpSocket *m_target = nullptr;
  QList<QByteArray> &m_targets;
  QByteArray m_head;
  bool m_ended = false;
};

} // namespace

ConnectProxy::ConnectProxy(QObject *parent) : QObject(parent), m_server(new QTcpServer(this)) {
  connect(m_server, &QTcpServer::newConnection, this, &ConnectProxy::accept);
}

bool ConnectProxy::listen() {
  return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 ConnectProxy::port() const {
  return m_server->serverPort();
}

QByteArray ConnectProxy::address() const {
  return "http://127.0.0.1:" + QByteArray::number(port());
}

void ConnectProxy::accept() {
  while (QTcpSocket *client = m_server->nextPendingConnection())
    new Tunnel(client, m_targets, this);
}
