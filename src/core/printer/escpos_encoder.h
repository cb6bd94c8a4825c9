#pragma once

#include "core/printer/print_command.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The printer command language (ESC/POS) as this client speaks it.
//
//   connection start   ESC @                     1B 40
//   alignment code     ESC a n                   1B 61 n      0 left, 1 centre, 2 right
//   size code 0        ESC E 0, GS ! 0x00        normal
//   size code 1        ESC E 1, GS ! 0x00        bold
//   size code 2        ESC E 1, GS ! 0x01        double height, bold
//   size code 3        ESC E 1, GS ! 0x11        double width and height, bold
//   text line          alignment, size, the text, LF
//   empty line         LF                        0A
//   cut                GS V 66 0                 1D 56 42 00  (feed to the cutter, then cut)
//   raster line        ESC a n, then bands of at most 24 rows:
//                      GS v 0 0 xL xH yL yH d…   1D 76 30 00
//
// Text goes out as text only when it is printable ASCII, which every code page shows alike;
// any other line is drawn by TextRaster and sent as a raster image. Each band carries only the
// columns its ink needs: the printer places an image narrower than the paper by the line's
// alignment, so a band is cut around the alignment's anchor (the left edge, the paper's centre
// or the right edge) and lands exactly where it was drawn.
namespace EscPos {

inline constexpr int kBandRows = 24;

QByteArray initialize();
QByteArray emptyLine();
QByteArray cut();
QByteArray textLine(const QString &text, int size, int alignment, int dots);
// A 1-bit image (colour index 1 = ink) as wide as the paper, as raster bands aligned by
// `alignment` (0 left, 1 centre, 2 right) and cut down to their ink. An image whose width is not
// a multiple of 8 goes out whole.
QByteArray raster(const QImage &mono, int alignment);

QByteArray encode(const PrintCommand &command, int dots);
QByteArray encode(const PrintJob &job, int dots);

// Control characters would be read by the printer as commands: a name that carries ESC or GS
// must not reconfigure the printer, so they print as spaces.
QString printable(const QString &text);
// True when the printer can print `text` as text.
bool isPlainAscii(const QString &text);

} // namespace EscPos
