#pragma once

#include "core/printer/printer_link.h"

#include <QPointer>
#include <QTcpSocket>

// A network printer that takes raw ESC/POS on a TCP port (9100 on most of them).
class TcpLink : public PrinterLink {
  Q_OBJECT

public:
  TcpLink(QString host, quint16 port, QObject *parent = nullptr);
  ~TcpLink() override;

  QCoro::Task<> open() override;
  bool isOpen() const override;
  bool write(const QByteArray &bytes) override;
  bool canRead() const override { return true; }

  // A printer that has not answered by then is reported rather than waited for.
  static constexpr int kConnectTimeoutMs = 5000;

private:
  void breakOnce(const QString &reason);

  QString m_host;
  quint16 m_port;
  QPointer<QTcpSocket> m_socket;
  bool m_broken = false;
};

// "host:port" as typed or stored; a bare host means port 9100. IPv6 addresses go in brackets
// when a port follows ("[fe80::1]:9100"). Nothing when the text names no usable host or port.
struct NetworkAddress {
  QString host;
  quint16 port = 9100;

  static std::optional<NetworkAddress> parse(const QString &text);
  QString text() const;
};
