#pragma once

#include "core/printer/printer_link.h"

#include <QByteArray>
#include <QPointer>
#include <QSocketNotifier>

// A USB printer through the kernel's usblp driver: its device file (/dev/usb/lp0) takes the
// printer's bytes and, when the printer talks back, gives its answers. The file is used without
// blocking: what the printer cannot take yet waits here until the device is writable again.
class UsbLink : public PrinterLink {
  Q_OBJECT

public:
  explicit UsbLink(QString path, QObject *parent = nullptr);
  ~UsbLink() override;

  QCoro::Task<> open() override;
  bool isOpen() const override { return m_fd >= 0 && !m_broken; }
  bool write(const QByteArray &bytes) override;
  bool canRead() const override { return m_readable; }

private:
  void flush();
  void readAnswers();
  void fail(const QString &reason);
  void closeDevice();

  QString m_path;
  int m_fd = -1;
  bool m_readable = false;
  bool m_broken = false;
  QByteArray m_waiting;
  QSocketNotifier *m_writeNotifier = nullptr;
  QSocketNotifier *m_readNotifier = nullptr;
};

namespace UsbPrinters {
// The reason for an open() that failed for want of permission; the dialog explains the fix.
inline constexpr char kNoPermission[] = "No permission to use this printer";
} // namespace UsbPrinters
