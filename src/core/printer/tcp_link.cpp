/*
 * Carries bytes to and from a network printer over TCP, and reads and writes the "host:port" text
 * that names one. open() waits for the connection and connects the socket's signals only once it
 * stands, so a failed open() throws and does not emit broken(). Afterwards the first error or
 * disconnect goes through breakOnce(), and isOpen() and write() answer false from then on.
 */
#include "core/printer/tcp_link.h"

#include "core/logging.h"

#include <QHostAddress>
#include <QTimer>
#include <qcoroabstractsocket.h>
#include <qcorosignal.h>

#include <chrono>

namespace {
QString reasonFor(QAbstractSocket::SocketError error, const QString &detail) {
  QString reason;
  switch (error) {
  case QAbstractSocket::ConnectionRefusedError:
    reason = QStringLiteral("The printer refused the connection; is this its port?");
    break;
  case QAbstractSocket::HostNotFoundError:
    reason = QStringLiteral("No printer is known by this name");
    break;
  case QAbstractSocket::RemoteHostClosedError:
    reason = QStringLiteral("The printer closed the connection");
    break;
  case QAbstractSocket::NetworkError:
    reason = QStringLiteral("The network to the printer is down");
    break;
  default:
    reason = QStringLiteral("The printer cannot be reached");
    break;
  }
  if (!detail.isEmpty() && detail != reason)
    reason += QStringLiteral(" (%1)").arg(detail);
  return reason;
}
} // namespace

TcpLink::TcpLink(QString host, quint16 port, QObject *parent)
    : PrinterLink(parent), m_host(std::move(host)), m_port(port) {}

TcpLink::~TcpLink() {
  if (m_socket) {
    // Without this, abort() on a live connection would emit disconnected and reach breakOnce() in
    // an object being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
  }
}

QCoro::Task<> TcpLink::open() {
  auto *socket = new QTcpSocket(this);
  m_socket = socket;
  socket->connectToHost(m_host, m_port);
  const bool connected =
      co_await qCoro(socket).waitForConnected(std::chrono::milliseconds(kConnectTimeoutMs));
  if (!connected) {
    // A socket that is still looking up or connecting has run out of time even if it reports no
    // timeout error. Both are read before abort(), which resets the state.
    const bool timedOut = socket->error() == QAbstractSocket::SocketTimeoutError ||
                          socket->state() != QAbstractSocket::UnconnectedState;
    const QString reason = timedOut ? QStringLiteral("The printer did not answer within %1 seconds")
                                          .arg(kConnectTimeoutMs / 1000)
                                    : reasonFor(socket->error(), socket->errorString());
    m_socket = nullptr;
    socket->abort();
    socket->deleteLater();
    throw PrinterError(reason);
  }
  // Small writes (a status request after a card) go out at once, not after Nagle's wait for
  // the printer's acknowledgement. Set once connected: there is no socket to set it on before.
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  connect(socket, &QTcpSocket::bytesWritten, this, &PrinterLink::bytesWritten);
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
    // TCP keeps no message borders: an answer may come in several pieces, and the receiver has to
    // collect them.
    const QByteArray bytes = socket->readAll();
    if (!bytes.isEmpty())
      Q_EMIT received(bytes);
  });
  connect(socket, &QTcpSocket::errorOccurred, this,
          [this, socket](QAbstractSocket::SocketError error) {
            breakOnce(reasonFor(error, socket->errorString()));
          });
  connect(socket, &QTcpSocket::disconnected, this,
          [this] { breakOnce(QStringLiteral("The printer closed the connection")); });
}

void TcpLink::breakOnce(const QString &reason) {
  if (m_broken)
    return;
  // Set before the signal, so a slot that asks isOpen() or calls write() already finds the link
  // broken.
  m_broken = true;
  Q_EMIT broken(reason);
}

bool TcpLink::isOpen() const {
  return m_socket && !m_broken && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool TcpLink::write(const QByteArray &bytes) {
  if (!isOpen())
    return false;
  return m_socket->write(bytes) == bytes.size();
}

std::optional<NetworkAddress> NetworkAddress::parse(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty())
    return std::nullopt;
  NetworkAddress address;
  QString portText;
  if (trimmed.startsWith(u'[')) {
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
      return std::nullopt;
    // For "[fe80::1]:9100" the bracket closes at index 8, so the host is the 7 characters
    // "fe80::1" and the rest is ":9100".
    address.host = trimmed.mid(1, close - 1);
    const QString rest = trimmed.mid(close + 1);
    if (!rest.isEmpty()) {
      if (!rest.startsWith(u':'))
        return std::nullopt;
      portText = rest.mid(1);
    }
  } else if (trimmed.count(u':') == 1) {
    // Exactly one colon parts host and port. "fe80::1" has two and is taken whole below, which is
    // why an IPv6 address needs brackets to carry a port.
    address.host = trimmed.section(u':', 0, 0);
    portText = trimmed.section(u':', 1);
  } else {
    address.host = trimmed; // a host name, an IPv4 address or a bare IPv6 address
  }
  if (address.host.isEmpty() || address.host.contains(u' '))
    return std::nullopt;
  // A null text means that no port was written, and the default of 9100 stays.
  if (!portText.isNull()) {
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    // Checked while still a uint: cut down to 16 bits, 70000 would quietly become port 4464.
    if (!ok || port == 0 || port > 65535)
      return std::nullopt;
    address.port = quint16(port);
  }
  return address;
}

QString NetworkAddress::text() const {
  // The port is written even when it is the default, so "printer" and "printer:9100" give the same
  // text. Brackets keep an IPv6 address readable by parse(), which would otherwise take the port
  // as part of the host.
  const bool v6 = host.contains(u':');
  return (v6 ? u'[' + host + u']' : host) + u':' + QString::number(port);
}
