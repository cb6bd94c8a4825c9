#include "core/printer/usb_link.h"

#include "core/logging.h"

#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString reasonFor(int error) {
  switch (error) {
  case EACCES:
  case EPERM:
    return QString::fromLatin1(UsbPrinters::kNoPermission);
  case ENOENT:
  case ENODEV:
  case ENXIO:
    return QStringLiteral("The printer is not plugged in");
  case EBUSY:
    return QStringLiteral("Another program is using the printer");
  case EIO:
    return QStringLiteral("The printer stopped (out of paper, cover open or switched off?)");
  default:
    return QStringLiteral("The printer cannot be used (%1)")
        .arg(QString::fromLocal8Bit(strerror(error)));
  }
}
} // namespace

UsbLink::UsbLink(QString path, QObject *parent) : PrinterLink(parent), m_path(std::move(path)) {}

UsbLink::~UsbLink() {
  closeDevice();
}

void UsbLink::closeDevice() {
  delete m_writeNotifier;
  m_writeNotifier = nullptr;
  delete m_readNotifier;
  m_readNotifier = nullptr;
  if (m_fd >= 0)
    ::close(m_fd);
  m_fd = -1;
}

QCoro::Task<> UsbLink::open() {
  const QByteArray path = m_path.toLocal8Bit();
  // Reading and writing lets the printer answer status requests; a printer (or a stand-in)
  // that can only be written still prints.
  int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  bool readable = fd >= 0;
  if (fd < 0 && errno != EACCES && errno != EPERM && errno != ENOENT && errno != ENODEV) {
    fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    readable = false;
  }
  if (fd < 0)
    throw PrinterError(reasonFor(errno));
  m_fd = fd;
  m_readable = readable;
  m_writeNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, this);
  m_writeNotifier->setEnabled(false);
  connect(m_writeNotifier, &QSocketNotifier::activated, this, &UsbLink::flush);
  if (m_readable) {
    m_readNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &UsbLink::readAnswers);
  }
  co_return;
}

bool UsbLink::write(const QByteArray &bytes) {
  if (!isOpen())
    return false;
  m_waiting.append(bytes);
  // Written from the event loop, as a socket does: the caller counts its bytes first.
  m_writeNotifier->setEnabled(true);
  return true;
}

void UsbLink::flush() {
  if (!isOpen())
    return;
  qint64 done = 0;
  while (!m_waiting.isEmpty()) {
    const ssize_t n = ::write(m_fd, m_waiting.constData(), size_t(m_waiting.size()));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      if (errno == EAGAIN)
        break; // the printer's buffer is full; the notifier says when it has room again
      const int error = errno;
      if (done > 0)
        Q_EMIT bytesWritten(done);
      fail(reasonFor(error));
      return;
    }
    m_waiting.remove(0, n);
    done += n;
  }
  m_writeNotifier->setEnabled(!m_waiting.isEmpty());
  if (done > 0)
    Q_EMIT bytesWritten(done);
}

void UsbLink::readAnswers() {
  char buffer[256];
  QByteArray bytes;
  for (;;) {
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno != EAGAIN && errno != EIO) {
      // EIO only means a printer that has nothing to say; anything else is a gone device.
      if (!bytes.isEmpty())
        Q_EMIT received(bytes);
      fail(reasonFor(errno));
      return;
    }
    if (n == 0 || (n < 0 && errno == EIO)) {
      // Nothing to read now and the device keeps saying so: stop listening rather than spin.
      if (m_readNotifier)
        m_readNotifier->setEnabled(false);
      QTimer::singleShot(50, this, [this] {
        if (m_readNotifier && isOpen())
          m_readNotifier->setEnabled(true);
      });
    }
    break;
  }
  if (!bytes.isEmpty())
    Q_EMIT received(bytes);
}

void UsbLink::fail(const QString &reason) {
  if (m_broken)
    return;
  m_broken = true;
  if (m_writeNotifier)
    m_writeNotifier->setEnabled(false);
  if (m_readNotifier)
    m_readNotifier->setEnabled(false);
  qCInfo(lcPrinter).noquote() << "USB printer" << m_path << "failed:" << reason;
  Q_EMIT broken(reason);
}
