#pragma once

#include "core/printer/bluez_devices.h"
#include "core/printer/paired_printer.h"
#include "core/printer/print_command.h"

#include <QList>
#include <QString>
#include <qcorotask.h>

#include <optional>

// The application's only access to the thermal printer. It decides what a card looks like and
// turns the printer component's failures into the quiet outcomes the screens expect.
class PrinterService {
public:
  // Never fails: any failure of the component gives an empty list.
  static QCoro::Task<QList<PairedPrinter>> getPairedDevices();
  // Whether this computer has a Bluetooth adapter, and whether it is on; never fails.
  static QCoro::Task<BluezDevices::AdapterState> bluetoothAdapter();
  // The USB printers plugged in now; never fails.
  static QCoro::Task<QList<PairedPrinter>> getUsbDevices();
  // The network printers connected to before, most recent first.
  static QList<PairedPrinter> getNetworkPrinters();
  static void forgetNetworkPrinter(const PairedPrinter &printer);
  // Throws PrinterError (core/printer/printer_link.h, a std::runtime_error) whose what() is a
  // reason to show. A network printer, once connected, is remembered for the next visit.
  static QCoro::Task<> connect(PairedPrinter printer);
  // No answer counts as not connected with every caller; a failure gives false.
  static QCoro::Task<std::optional<bool>> isConnected();
  // Finishes once the card has been handed to the component, not when it has come out of the
  // printer. Without a connected printer nothing at all is sent. Failures are only logged.
  static QCoro::Task<> printCard(QString serviceName, QString username, QString password,
                                 bool usernameOnly);

  // The fixed layout of a printed card.
  static PrintJob cardLayout(const QString &serviceName, const QString &username,
                             const QString &password, bool usernameOnly);
};
