/*
 * Stands in for a printer by decoding the bytes written to it and saving each finished page as a
 * PNG, then reporting the bytes as taken. The folder comes from the environment, read again at
 * each call of directory(), and an empty value switches the device off. open() must succeed before
 * write() accepts anything.
 */
#include "core/printer/virtual_printer.h"

#include "core/logging.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {
// No real device has the all-zero address, so it cannot hide a paired printer.
const QString kAddress = QStringLiteral("00:00:00:00:00:00");
const QString kName = QStringLiteral("Virtual Printer");
} // namespace

QString VirtualPrinter::directory() {
  return qEnvironmentVariable(kEnvironmentVariable);
}

PairedPrinter VirtualPrinter::device() {
  return PairedPrinter{kName, kAddress};
}

bool VirtualPrinter::isVirtual(const PairedPrinter &printer) {
  return !directory().isEmpty() && printer == device();
}

VirtualPrinterLink::VirtualPrinterLink(QString directory, int dots, QObject *parent)
    : PrinterLink(parent), m_directory(std::move(directory)), m_decoder(dots) {}

QCoro::Task<> VirtualPrinterLink::open() {
  // mkpath() also succeeds for a folder that already exists, so whether it can be written to needs
  // its own test.
  if (!QDir().mkpath(m_directory) || !QFileInfo(m_directory).isWritable())
    throw PrinterError(QStringLiteral("The virtual printer cannot write to %1").arg(m_directory));
  m_open = true;
  co_return;
}

bool VirtualPrinterLink::write(const QByteArray &bytes) {
  if (!m_open)
    return false;
  m_decoder.feed(bytes);
  for (const QImage &page : m_decoder.takePages())
    savePage(page);
  // A real link reports progress later, from the event loop; so does this one.
  const qint64 count = bytes.size();
  // The count is captured by value because `bytes` may be gone when the timer fires. With `this`
  // as context, the call is dropped if the link is destroyed first.
  QTimer::singleShot(0, this, [this, count] { Q_EMIT bytesWritten(count); });
  return true;
}

void VirtualPrinterLink::savePage(const QImage &page) {
  static int sequence = 0;
  const QString stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  // The counter is shared by all links of the process, so two pages saved within one millisecond
  // still get different names, ending in -1 and -2 for example.
  const QString path =
      QDir(m_directory).filePath(QStringLiteral("card-%1-%2.png").arg(stamp).arg(++sequence));
  if (page.save(path, "PNG"))
    qCInfo(lcPrinter).noquote() << "Virtual Printer printed" << path;
  else
    qCWarning(lcPrinter).noquote() << "Virtual Printer could not write" << path;
}
