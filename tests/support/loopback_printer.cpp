/*
 * Each accepted connection gets its own entry in `sessions`, and take() files the arriving bytes
 * there, applies the cut-off and answers status requests. The byte total and the request count run
 * across all connections, so a cut or a paper-out can fall in a later one.
 */
#include "support/loopback_printer.h"

#include <QTcpSocket>

bool LoopbackPrinter::listen(quint16 port) {
  if (!m_server.listen(QHostAddress::LocalHost, port))
    return false;
  m_port = m_server.serverPort();
  // Removes the handler of an earlier listen(); otherwise a printer switched on again would have
  // two.
  disconnect(&m_server, nullptr, this, nullptr);
  connect(&m_server, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
      // A printer answers at once, not after Nagle's wait for an acknowledgement.
      socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      const qsizetype session = sessions.size();
      sessions.append(QByteArray());
      connect(socket, &QTcpSocket::readyRead, this,
              [this, socket, session] { take(socket, session); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
  return true;
}

QString LoopbackPrinter::address() const {
  return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QByteArray LoopbackPrinter::allBytes() const {
  QByteArray all;
  for (const QByteArray &session : sessions)
    all += session;
  return all;
}

void LoopbackPrinter::take(QTcpSocket *socket, qsizetype session) {
  QByteArray bytes = socket->readAll();
  bool cut = false;
  // With cutAfter 10 and 8 bytes already taken, a read of 5 keeps 2 and then cuts.
  if (cutAfter >= 0 && m_total + bytes.size() >= cutAfter) {
    bytes.truncate(cutAfter - m_total);
    cut = true;
  }
  m_total += bytes.size();
  sessions[session].append(bytes);
  if (cut) {
    // Disarmed, so a printer made to listen again is not cut at once.
    cutAfter = -1;
    stopListening();
    socket->abort();
    return;
  }
  if (!answersStatus)
    return;
  for (qsizetype at = bytes.indexOf("\x10\x04"); at >= 0 && at + 2 < bytes.size();
       at = bytes.indexOf("\x10\x04", at + 3)) {
    const int n = bytes[at + 2];
    // Only request 1 advances the count, so the requests 2 and 4 that follow it get the same paper
    // state.
    if (n == 1)
      ++m_requests;
    const QByteArray answer =
        m_requests == paperOutOnRequest ? QByteArray("\x12\x32\x72", 3) : statusAnswer;
    // Requests 1, 2 and 4 pick bytes 0, 1 and 2 of the answer.
    socket->write(answer.mid(n == 4 ? 2 : n - 1, 1));
  }
}
