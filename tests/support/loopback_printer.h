#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A network thermal printer on 127.0.0.1: records what each connection carried, answers DLE EOT
// status requests (online, paper in, unless told otherwise), and can be made to cut a
// connection after a given number of bytes and refuse new ones, as a printer switched off in
// the middle of a card does.
class LoopbackPrinter : public QObject {
public:
  QList<QByteArray> sessions; // the bytes each connection carried, in order
  bool answersStatus = true;
  QByteArray statusAnswer = QByteArray("\x12\x12\x12", 3); // for DLE EOT 1, 2 and 4
  qint64 cutAfter = -1; // total bytes over all connections after which to go dark
  // The status request (counted from 1) answered with "paper end"; the others say all is well.
  int paperOutOnRequest = -1;

  bool listen(quint16 port = 0);
  void stopListening() { m_server.close(); }
  quint16 port() const { return m_port; }
  QString address() const;
  QByteArray allBytes() const;

private:
  void take(QTcpSocket *socket, qsizetype session);

  QTcpServer m_server;
  quint16 m_port = 0;
  qint64 m_total = 0;
  int m_requests = 0;
};
