#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <stdexcept>

// A failure of the printer component; what() is a reason a person can read.
class PrinterError : public std::runtime_error {
public:
  explicit PrinterError(const QString &reason) : std::runtime_error(reason.toStdString()) {}
  QString reason() const { return QString::fromStdString(what()); }
};

// A byte pipe to one printer. It is opened once; when it breaks it stays broken and a fresh
// link is made for the next attempt.
class PrinterLink : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

  // Throws PrinterError when the printer cannot be reached.
  virtual QCoro::Task<> open() = 0;
  virtual bool isOpen() const = 0;
  // Queues bytes for the printer, in order. False when the link is already known to be broken.
  virtual bool write(const QByteArray &bytes) = 0;
  // Whether bytes can come back from the printer (status answers); a one-way link never
  // emits received().
  virtual bool canRead() const { return false; }

Q_SIGNALS:
  // Bytes handed on towards the printer, as QIODevice::bytesWritten counts them.
  void bytesWritten(qint64 count);
  // Bytes the printer sent back, such as the answer to a status request.
  void received(const QByteArray &bytes);
  // Emitted once, when the link stops working.
  void broken(const QString &reason);
};
