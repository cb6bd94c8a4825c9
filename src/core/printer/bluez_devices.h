#pragma once

#include "core/printer/paired_printer.h"

#include <QList>
#include <qcorotask.h>

// The devices paired with this computer, as BlueZ knows them on the system D-Bus.
namespace BluezDevices {

// Every org.bluez.Device1 object whose Paired is true, in BlueZ's object order. Without a
// system bus, without BlueZ or an adapter, or on any D-Bus error: an empty list.
QCoro::Task<QList<PairedPrinter>> paired();

enum class AdapterState {
  Unknown, // no system bus to ask
  Absent,  // no BlueZ, or no adapter
  Off,     // adapters, none switched on
  On,
};
// Whether this computer can use Bluetooth at all, to say so instead of a socket error.
QCoro::Task<AdapterState> adapterState();

} // namespace BluezDevices
