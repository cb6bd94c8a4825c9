#pragma once

#include <QString>

#include <optional>

// One paired Bluetooth device as the printer component lists it. BlueZ may know a device
// without a name, and a stand-in device may have no address.
struct PairedPrinter {
  std::optional<QString> name;
  std::optional<QString> address;

  friend bool operator==(const PairedPrinter &, const PairedPrinter &) = default;
};
