#pragma once

#include "core/printer/escpos_decoder.h"
#include "core/printer/paired_printer.h"
#include "core/printer/printer_link.h"

// A printer for people without one: with HALCYTE_VIRTUAL_PRINTER set to a folder, the device
// list offers "Virtual Printer", and every card sent to it is decoded from the very ESC/POS
// bytes into a PNG in that folder.
namespace VirtualPrinter {

inline constexpr char kEnvironmentVariable[] = "HALCYTE_VIRTUAL_PRINTER";

// The folder from the environment; empty when the virtual printer is off.
QString directory();
PairedPrinter device();
bool isVirtual(const PairedPrinter &printer);

} // namespace VirtualPrinter

class VirtualPrinterLink : public PrinterLink {
  Q_OBJECT

public:
  VirtualPrinterLink(QString directory, int dots, QObject *parent = nullptr);

  QCoro::Task<> open() override;
  bool isOpen() const override { return m_open; }
  bool write(const QByteArray &bytes) override;

private:
  void savePage(const QImage &page);

  QString m_directory;
  EscPosDecoder m_decoder;
  bool m_open = false;
};
