#include "core/printer/escpos_encoder.h"

#include "core/printer/text_raster.h"

#include <algorithm>

namespace {
constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;

QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  out.reserve(int(values.size()));
  for (int v : values)
    out.append(char(v));
  return out;
}

int sizeMode(int size) {
  switch (size) {
  case 2:
    return 0x01;
  case 3:
    return 0x11;
  default:
    return 0x00;
  }
}
} // namespace

QByteArray EscPos::initialize() {
  return bytes({ESC, '@'});
}

QByteArray EscPos::emptyLine() {
  return QByteArray(1, LF);
}

QByteArray EscPos::cut() {
  return bytes({GS, 'V', 66, 0});
}

QString EscPos::printable(const QString &text) {
  QString out = text;
  for (QChar &c : out) {
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      c = u' ';
  }
  return out;
}

bool EscPos::isPlainAscii(const QString &text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

QByteArray EscPos::textLine(const QString &text, int size, int alignment, int dots) {
  size = std::clamp(size, 0, 3);
  alignment = std::clamp(alignment, 0, 2);
  const QString clean = printable(text);
  if (!isPlainAscii(clean)) {
    const QImage picture = TextRaster::render(clean, size, alignment, dots);
    // Nothing to ink (only spaces, say) still takes the line's place on the paper.
    return picture.isNull() ? emptyLine() : raster(picture);
  }
  QByteArray out =
      bytes({ESC, 'a', alignment, ESC, 'E', size >= 1 ? 1 : 0, GS, '!', sizeMode(size)});
  out.append(clean.toLatin1());
  out.append(LF);
  return out;
}

QByteArray EscPos::raster(const QImage &mono) {
  QByteArray out;
  if (mono.isNull())
    return out;
  const int widthBytes = (mono.width() + 7) / 8;
  const int rows = mono.height();
  out.reserve(widthBytes * rows + (rows / kBandRows + 1) * 8);
  for (int first = 0; first < rows; first += kBandRows) {
    const int band = std::min(kBandRows, rows - first);
    out.append(
        bytes({GS, 'v', '0', 0, widthBytes & 0xFF, widthBytes >> 8, band & 0xFF, band >> 8}));
    for (int row = first; row < first + band; ++row)
      out.append(reinterpret_cast<const char *>(mono.constScanLine(row)), widthBytes);
  }
  return out;
}

QByteArray EscPos::encode(const PrintCommand &command, int dots) {
  switch (command.kind) {
  case PrintCommand::Kind::TextLine:
    return textLine(command.text, command.size, command.alignment, dots);
  case PrintCommand::Kind::EmptyLine:
    return emptyLine();
  case PrintCommand::Kind::Cut:
    return cut();
  }
  return {};
}

QByteArray EscPos::encode(const PrintJob &job, int dots) {
  QByteArray out;
  for (const PrintCommand &command : job)
    out.append(encode(command, dots));
  return out;
}
