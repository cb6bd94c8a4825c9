#include "core/printer/network_printers.h"

#include "core/preferences.h"
#include "core/printer/tcp_link.h"

#include <QCoreApplication>

namespace {
const QString kKey = QStringLiteral("network_printers");
// Nobody keeps more printers than this at one counter; older ones fall off the end.
constexpr int kMaxRemembered = 12;

QStringList storedAddresses() {
  return Preferences().stringValue(kKey).split(u'\n', Qt::SkipEmptyParts);
}

void store(const QStringList &addresses) {
  Preferences preferences;
  if (addresses.isEmpty())
    preferences.remove(kKey);
  else
    preferences.setString(kKey, addresses.join(u'\n'));
}
} // namespace

PairedPrinter NetworkPrinters::fromAddress(const QString &hostAndPort) {
  // The address is what tells network printers apart; the name only says what kind it is.
  return PairedPrinter{QCoreApplication::translate("NetworkPrinters", "طابعة شبكة"), hostAndPort,
                       PairedPrinter::Kind::Network};
}

QList<PairedPrinter> NetworkPrinters::remembered() {
  QList<PairedPrinter> printers;
  for (const QString &text : storedAddresses()) {
    if (const auto address = NetworkAddress::parse(text))
      printers.append(fromAddress(address->text()));
  }
  return printers;
}

void NetworkPrinters::remember(const PairedPrinter &printer) {
  if (printer.kind != PairedPrinter::Kind::Network || !printer.address)
    return;
  QStringList addresses = storedAddresses();
  addresses.removeAll(*printer.address);
  addresses.prepend(*printer.address);
  while (addresses.size() > kMaxRemembered)
    addresses.removeLast();
  store(addresses);
}

void NetworkPrinters::forget(const PairedPrinter &printer) {
  if (!printer.address)
    return;
  QStringList addresses = storedAddresses();
  addresses.removeAll(*printer.address);
  store(addresses);
}
