#pragma once

#include "core/printer/paired_printer.h"

#include <QList>

// The network printers the operator has used, remembered in the preferences so that they are
// listed again next time.
namespace NetworkPrinters {

// Most recently used first.
QList<PairedPrinter> remembered();
// Puts the printer at the top of the list (once).
void remember(const PairedPrinter &printer);
void forget(const PairedPrinter &printer);

PairedPrinter fromAddress(const QString &hostAndPort);

} // namespace NetworkPrinters
