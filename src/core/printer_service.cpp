#include "core/printer_service.h"

#include "core/logging.h"
#include "core/printer/network_printers.h"
#include "core/printer/printer_link.h"
#include "core/printer/thermal_printer.h"
#include "core/printer/usb_printers.h"

namespace {
const QString kSeparator = QString(32, u'-');
} // namespace

QCoro::Task<QList<PairedPrinter>> PrinterService::getPairedDevices() {
  try {
    // The co_await has to stay inside the try: returning the task itself would let its exception
    // surface in the caller instead.
    co_return co_await ThermalPrinter::instance().pairedDevices();
  } catch (const std::exception &error) {
    qCDebug(lcPrinter) << "Listing paired devices failed:" << error.what();
  }
  co_return QList<PairedPrinter>();
}

QCoro::Task<QList<PairedPrinter>> PrinterService::getUsbDevices() {
  co_return UsbPrinters::list();
}

QList<PairedPrinter> PrinterService::getNetworkPrinters() {
  return NetworkPrinters::remembered();
}

void PrinterService::forgetNetworkPrinter(const PairedPrinter &printer) {
  NetworkPrinters::forget(printer);
}

QCoro::Task<> PrinterService::connect(PairedPrinter printer) {
  // `printer` is moved into connectTo() below, so a copy is kept for the check and the remembering
  // that follow.
  const PairedPrinter chosen = printer;
  co_await ThermalPrinter::instance().connectTo(std::move(printer));
  // Reached only when connectTo() did not throw, so a printer that could not be connected is not
  // remembered.
  if (chosen.kind == PairedPrinter::Kind::Network)
    NetworkPrinters::remember(chosen);
}

QCoro::Task<BluezDevices::AdapterState> PrinterService::bluetoothAdapter() {
  try {
    co_return co_await BluezDevices::adapterState();
  } catch (const std::exception &error) {
    qCDebug(lcPrinter) << "Asking for the Bluetooth adapter failed:" << error.what();
  }
  co_return BluezDevices::AdapterState::Unknown;
}

QCoro::Task<std::optional<bool>> PrinterService::isConnected() {
  co_return ThermalPrinter::instance().isConnected();
}

PrintJob PrinterService::cardLayout(const QString &serviceName, const QString &username,
                                    const QString &password, bool usernameOnly) {
  PrintJob job;
  job << PrintCommand::emptyLine() << PrintCommand::textLine(serviceName, 3, 1)
      << PrintCommand::textLine(kSeparator, 1, 1)
      << PrintCommand::textLine(QStringLiteral("User / اسم المستخدم"), 1, 1)
      << PrintCommand::textLine(username, 3, 1);
  // The label and its value are left out together. A card with a password has 5 + 3 + 6 = 14
  // commands, a username-only card 11.
  if (!usernameOnly) {
    job << PrintCommand::emptyLine()
        << PrintCommand::textLine(QStringLiteral("Pass / كلمة المرور"), 1, 1)
        << PrintCommand::textLine(password, 3, 1);
  }
  job << PrintCommand::textLine(kSeparator, 1, 1)
      << PrintCommand::textLine(QStringLiteral("Halcyte System"), 1, 1) << PrintCommand::emptyLine()
      << PrintCommand::emptyLine() << PrintCommand::emptyLine() << PrintCommand::cut();
  return job;
}

// The strings are taken by value because a coroutine can be suspended past the life of its
// caller's arguments.
QCoro::Task<> PrinterService::printCard(QString serviceName, QString username, QString password,
                                        bool usernameOnly) {
  try {
    const std::optional<bool> connected = co_await isConnected();
    // An empty optional also compares unequal to true, so no answer stops the printing just as
    // false does.
    if (connected != true)
      co_return;
    // All fourteen commands are issued together, so another card cannot come between them.
    ThermalPrinter::instance().print(cardLayout(serviceName, username, password, usernameOnly));
  } catch (const std::exception &error) {
    qCWarning(lcPrinter).noquote()
        << QStringLiteral("Printing error: ") + QString::fromStdString(error.what());
  }
}
