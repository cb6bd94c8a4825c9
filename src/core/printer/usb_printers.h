#pragma once

#include "core/printer/paired_printer.h"

#include <QList>

// The USB printers of the kernel's usblp driver, named by their make and model as udev knows
// them.
namespace UsbPrinters {

// Replaces the /dev/usb/lp* devices with the paths it lists (separated by ':'), so a test can
// stand a FIFO or a pty in for a printer.
inline constexpr char kPathOverrideVariable[] = "HALCYTE_USB_PRINTER_PATHS";

// In device order (lp0, lp1, ...). Each has kind Usb and its device file as address.
QList<PairedPrinter> list();
// Whether this user may open the device file; false also when it is gone.
bool mayOpen(const QString &path);

} // namespace UsbPrinters
