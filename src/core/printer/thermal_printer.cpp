#include "core/printer/thermal_printer.h"

#include "core/await_signal.h"
#include "core/build_settings.h"
#include "core/logging.h"
#include "core/printer/bluez_devices.h"
#include "core/printer/escpos_encoder.h"
#include "core/printer/rfcomm_link.h"
#include "core/printer/tcp_link.h"
#include "core/printer/usb_link.h"
#include "core/printer/virtual_printer.h"

#include <QTimer>

#include <chrono>

namespace {
void logPrintingError(const QString &reason) {
  qCWarning(lcPrinter).noquote() << QStringLiteral("Printing error: ") + reason;
}
} // namespace

ThermalPrinter &ThermalPrinter::instance() {
  // Never destroyed: a Bluetooth socket must not outlive the application object at exit.
  static ThermalPrinter *printer = new ThermalPrinter;
  return *printer;
}

ThermalPrinter::ThermalPrinter() : m_dots(BuildSettings::printerDots) {
  m_stallTimer.setSingleShot(true);
  m_stallTimer.setInterval(kStallTimeoutMs);
  connect(&m_stallTimer, &QTimer::timeout, this,
          [this] { onBroken(QStringLiteral("The printer stopped taking data")); });
}

void ThermalPrinter::watchProgress() {
  if (m_link && m_sent > m_confirmed)
    m_stallTimer.start(); // restarts from now
  else
    m_stallTimer.stop();
}

QCoro::Task<QList<PairedPrinter>> ThermalPrinter::pairedDevices() {
  QList<PairedPrinter> devices;
  try {
    if (m_lister)
      devices = co_await m_lister();
    else
      devices = co_await BluezDevices::paired();
  } catch (const std::exception &error) {
    qCDebug(lcPrinter) << "Listing paired devices failed:" << error.what();
    devices.clear();
  }
  if (!VirtualPrinter::directory().isEmpty())
    devices.append(VirtualPrinter::device());
  co_return devices;
}

std::unique_ptr<PrinterLink> ThermalPrinter::makeLink(const PairedPrinter &device) const {
  if (m_factory)
    return m_factory(device);
  if (VirtualPrinter::isVirtual(device))
    return std::make_unique<VirtualPrinterLink>(VirtualPrinter::directory(), m_dots);
  switch (device.kind) {
  case PairedPrinter::Kind::Usb:
    if (!device.address || device.address->isEmpty())
      throw PrinterError(QStringLiteral("The USB printer has no device file"));
    return std::make_unique<UsbLink>(*device.address);
  case PairedPrinter::Kind::Network: {
    const auto address = NetworkAddress::parse(device.address.value_or(QString()));
    if (!address)
      throw PrinterError(QStringLiteral("The printer's address is not valid"));
    return std::make_unique<TcpLink>(address->host, address->port);
  }
  case PairedPrinter::Kind::Bluetooth:
    break;
  }
  if (!device.address || device.address->isEmpty())
    throw PrinterError(QStringLiteral("The device has no Bluetooth address"));
  return std::make_unique<RfcommLink>(*device.address);
}

QCoro::Task<> ThermalPrinter::connectTo(PairedPrinter device) {
  // A printer takes one connection at a time: a second one to the same printer would be
  // refused while the first works.
  if (m_link && m_link->isOpen() && device == m_device)
    co_return;
  std::unique_ptr<PrinterLink> link = makeLink(device);
  if (!link)
    throw PrinterError(QStringLiteral("This device cannot be used as a printer"));
  co_await link->open();
  detach();
  m_device = device;
  ++m_generation;
  m_healing = false;
  attach(std::move(link));
  Q_EMIT connectionChanged(true);
}

bool ThermalPrinter::isConnected() const {
  // A link that broke under queued cards is about to be mended, even if the news of its
  // breaking is still on its way.
  return m_healing || (m_link && (m_link->isOpen() || !m_cards.isEmpty()));
}

quint64 ThermalPrinter::print(const PrintJob &job) {
  const quint64 id = ++m_lastCard;
  m_cards.append(Card{id, EscPos::encode(job, m_dots)});
  sendPending();
  return id;
}

QCoro::Task<> ThermalPrinter::reconnect() {
  if (!hasDevice())
    throw PrinterError(QStringLiteral("No printer was chosen"));
  co_await connectTo(m_device);
}

QCoro::Task<std::optional<ThermalPrinter::Status>> ThermalPrinter::askStatus(int timeoutMs) {
  // Real-time requests: the printer answers each as it reads it, even while it cannot print.
  static const QByteArray request("\x10\x04\x01\x10\x04\x02\x10\x04\x04", 9);
  constexpr qsizetype kAnswers = 3;
  if (!m_link || !m_link->isOpen() || !m_link->canRead() || m_healing)
    co_return std::nullopt;
  const quint64 generation = m_generation;
  m_answer.clear();
  if (!m_link->write(request))
    co_return std::nullopt;
  m_sent += request.size();
  watchProgress();
  QTimer limit;
  limit.setSingleShot(true);
  limit.start(timeoutMs);
  while (m_answer.size() < kAnswers && limit.isActive()) {
    const auto remaining = std::chrono::milliseconds(std::max(1, limit.remainingTime()));
    co_await awaitSignal(this, &ThermalPrinter::answerReceived, remaining);
    if (generation != m_generation || !m_link)
      co_return std::nullopt;
  }
  if (m_answer.size() < kAnswers)
    co_return std::nullopt;
  const QByteArray answer = m_answer.right(kAnswers);
  for (char byte : answer) {
    if ((uchar(byte) & 0x93) != 0x12) // every status byte has this fixed pattern
      co_return std::nullopt;
  }
  Status status;
  status.offline = uchar(answer[0]) & 0x08;
  status.coverOpen = uchar(answer[1]) & 0x04;
  status.paperOut = (uchar(answer[1]) & 0x20) || (uchar(answer[2]) & 0x60) == 0x60;
  co_return status;
}

void ThermalPrinter::forget() {
  detach();
  while (!m_cards.isEmpty())
    Q_EMIT cardLost(m_cards.takeFirst().id, QStringLiteral("The printer was forgotten"));
  m_healing = false;
  ++m_generation;
}

void ThermalPrinter::attach(std::unique_ptr<PrinterLink> link) {
  m_link = std::move(link);
  m_sent = 0;
  m_confirmed = 0;
  connect(m_link.get(), &PrinterLink::bytesWritten, this, &ThermalPrinter::onBytesWritten);
  connect(m_link.get(), &PrinterLink::received, this, [this](const QByteArray &bytes) {
    m_answer.append(bytes);
    Q_EMIT answerReceived();
  });
  // Queued: a link may report its breaking from inside write(), in the middle of sendPending.
  // The news may then still be on its way when that link has been replaced by a new one; it
  // speaks of the old link only and must not tear down the new one.
  const quint64 attachment = ++m_attachments;
  connect(
      m_link.get(), &PrinterLink::broken, this,
      [this, attachment](const QString &reason) {
        if (attachment == m_attachments)
          onBroken(reason);
      },
      Qt::QueuedConnection);
  // Whatever state a half-received card left the printer in, start from its defaults.
  const QByteArray init = EscPos::initialize();
  if (m_link->write(init))
    m_sent += init.size();
  for (Card &card : m_cards)
    card.end = -1;
  sendPending();
}

void ThermalPrinter::detach() {
  m_stallTimer.stop();
  if (!m_link)
    return;
  m_link->disconnect(this);
  // The link may be in the middle of emitting a signal; let it finish first.
  m_link.release()->deleteLater();
}

void ThermalPrinter::sendPending() {
  if (!m_link || m_healing)
    return;
  for (Card &card : m_cards) {
    if (card.end >= 0)
      continue;
    if (!m_link->write(card.bytes)) {
      onBroken(QStringLiteral("The connection to the printer is broken"));
      return;
    }
    m_sent += card.bytes.size();
    card.end = m_sent;
  }
  if (!m_stallTimer.isActive())
    watchProgress();
}

void ThermalPrinter::onBytesWritten(qint64 count) {
  m_confirmed += count;
  while (!m_cards.isEmpty() && m_cards.constFirst().end >= 0 &&
         m_cards.constFirst().end <= m_confirmed)
    Q_EMIT cardTaken(m_cards.takeFirst().id);
  watchProgress();
}

void ThermalPrinter::onBroken(const QString &reason) {
  if (m_healing || !m_link)
    return;
  detach();
  if (m_cards.isEmpty()) {
    // Nothing was being printed: the connection is simply gone until the operator makes one.
    qCInfo(lcPrinter).noquote() << "Printer connection lost:" << reason;
    Q_EMIT connectionChanged(false);
    return;
  }
  auto mending = heal(reason);
  (void)mending;
}

QCoro::Task<> ThermalPrinter::heal(QString reason) {
  m_healing = true;
  if (m_cards.constFirst().retried) {
    // This card already had its second chance.
    dropFirst(reason);
    if (m_cards.isEmpty()) {
      m_healing = false;
      Q_EMIT connectionChanged(false);
      co_return;
    }
  }
  m_cards.first().retried = true;
  const quint64 generation = m_generation;
  std::unique_ptr<PrinterLink> link;
  QString failure;
  try {
    link = makeLink(m_device);
    if (!link)
      throw PrinterError(reason);
    co_await link->open();
  } catch (const std::exception &error) {
    failure = QString::fromStdString(error.what());
  }
  if (generation != m_generation)
    co_return; // another connection was made or everything was forgotten meanwhile
  m_healing = false;
  if (!failure.isEmpty()) {
    dropAll(failure);
    Q_EMIT connectionChanged(false);
    co_return;
  }
  qCInfo(lcPrinter) << "Reconnected to the printer; sending" << m_cards.size() << "card(s) again";
  attach(std::move(link));
}

void ThermalPrinter::dropFirst(const QString &reason) {
  logPrintingError(reason);
  Q_EMIT cardLost(m_cards.takeFirst().id, reason);
}

void ThermalPrinter::dropAll(const QString &reason) {
  while (!m_cards.isEmpty())
    dropFirst(reason);
}
