#pragma once

#include "core/printer/printer_link.h"

#include <QBluetoothSocket>
#include <QPointer>

#include <functional>

// Serial Port Profile over RFCOMM to a paired printer.
class RfcommLink : public PrinterLink {
  Q_OBJECT

public:
  explicit RfcommLink(QString address, QObject *parent = nullptr);
  ~RfcommLink() override;

  QCoro::Task<> open() override;
  bool isOpen() const override;
  bool write(const QByteArray &bytes) override;

  // How long one connection attempt may take before it counts as failed.
  static constexpr int kAttemptTimeoutMs = 20000;

Q_SIGNALS:
  // An attempt has its outcome; wakes the coroutine waiting for it.
  void attemptFinished();

private:
  struct Outcome {
    bool connected = false;
    QBluetoothSocket::SocketError error = QBluetoothSocket::SocketError::NoSocketError;
    QString reason;
  };
  QCoro::Task<Outcome> attempt(std::function<void(QBluetoothSocket *)> start);
  void adopt(QBluetoothSocket *socket);
  void dropSocket();

  QString m_address;
  QPointer<QBluetoothSocket> m_socket;
  bool m_broken = false;
};
