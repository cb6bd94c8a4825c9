#include "screens/printer_selection/connected_printer.h"

#include "core/app_language.h"
#include "core/printer/thermal_printer.h"
#include "core/printer/virtual_printer.h"
#include "screens/common/bidi_text.h"

ConnectedPrinter::ConnectedPrinter(QObject *parent) : QObject(parent) {
  connect(&ThermalPrinter::instance(), &ThermalPrinter::connectionChanged, this,
          &ConnectedPrinter::changed);
  connect(AppLanguage::instance(), &AppLanguage::changed, this, &ConnectedPrinter::changed);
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
    return tr("طابعة افتراضية");
  switch (device.kind) {
  case PairedPrinter::Kind::Usb:
    return QStringLiteral("USB");
  case PairedPrinter::Kind::Network:
    //: The kind of the connected printer: a network printer.
    return tr("شبكة");
  case PairedPrinter::Kind::Bluetooth:
    break;
  }
  //: The kind of the connected printer: a Bluetooth printer.
  return tr("بلوتوث");
}

QString ConnectedPrinter::summary() const {
  if (!connected())
    return tr("لا توجد طابعة متصلة");
  //: The connected printer: its name, then its kind in brackets.
  return tr("الطابعة المتصلة: %1 (%2)").arg(isolated(name()), kind());
}
