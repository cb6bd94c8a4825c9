#pragma once

#include <QString>

#include <optional>

// One printer as the printer component lists it: a paired Bluetooth device, a USB printer of
// the kernel's usblp driver or a network printer that takes raw ESC/POS on a TCP port. The
// address says where it is: a Bluetooth address, a device path such as /dev/usb/lp0, or
// "host:port". BlueZ may know a device without a name, and a stand-in device may have no
// address.
struct PairedPrinter {
  enum class Kind { Bluetooth, Usb, Network };

  std::optional<QString> name;
  std::optional<QString> address;
  Kind kind = Kind::Bluetooth;

  friend bool operator==(const PairedPrinter &, const PairedPrinter &) = default;
};
