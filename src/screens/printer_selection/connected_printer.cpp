#include "screens/printer_selection/connected_printer.h"

#include "core/printer/thermal_printer.h"
#include "core/printer/virtual_printer.h"
#include "screens/common/bidi_text.h"

ConnectedPrinter::ConnectedPrinter(QObject *parent) : QObject(parent) {
  connect(&ThermalPrinter::instance(), &ThermalPrinter::connectionChanged, this,
          &ConnectedPrinter::changed);
}

bool ConnectedPrinter::connected() const {
  const ThermalPrinter &printer = ThermalPrinter::instance();
  return printer.isConnected() && printer.hasDevice();
}

QString ConnectedPrinter::name() const {
  if (!connected())
    return QString();
  const PairedPrinter &device = ThermalPrinter::instance().device();
  // Network printers share one name; the address is what tells them apart.
  if (device.kind == PairedPrinter::Kind::Network && device.address)
    return *device.address;
  return device.name.value_or(device.address.value_or(QStringLiteral("Unknown")));
}

QString ConnectedPrinter::kind() const {
  if (!connected())
    return QString();
  const PairedPrinter &device = ThermalPrinter::instance().device();
  if (VirtualPrinter::isVirtual(device))
    return QStringLiteral("طابعة افتراضية");
  switch (device.kind) {
  case PairedPrinter::Kind::Usb:
    return QStringLiteral("USB");
  case PairedPrinter::Kind::Network:
    return QStringLiteral("شبكة");
  case PairedPrinter::Kind::Bluetooth:
    break;
  }
  return QStringLiteral("بلوتوث");
}

QString ConnectedPrinter::summary() const {
  if (!connected())
    return QStringLiteral("لا توجد طابعة متصلة");
  return QStringLiteral("الطابعة المتصلة: ") + isolated(name()) + QStringLiteral(" (") + kind() +
         u')';
}
