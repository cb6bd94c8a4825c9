#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// Lines that the printer's code page cannot show (Arabic above all) are shaped and laid out by
// Qt (HarfBuzz, bidi) and printed as pictures.
namespace TextRaster {

// The font a line of the given size code is drawn with.
QFont fontFor(int size);

// `text` as a 1-bit image exactly `dots` wide (Format_Mono, colour index 1 = ink), at the
// line's size and alignment, wrapped at the paper's width, trimmed to the rows that carry ink
// plus a small margin. A null image when nothing would be inked.
QImage render(const QString &text, int size, int alignment, int dots);

} // namespace TextRaster
