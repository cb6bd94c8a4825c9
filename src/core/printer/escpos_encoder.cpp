/*
 * Translates print commands into ESC/POS bytes. Plain ASCII lines go out as printer text with
 * their modes set in front; other text is drawn by TextRaster and sent through raster(), which
 * splits the picture into bands and trims blank columns from each. A job is the plain
 * concatenation of its commands.
 */
#include "core/printer/escpos_encoder.h"

#include "core/printer/text_raster.h"

#include <algorithm>
#include <bit>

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

// Size 2 doubles the height and size 3 both directions. Size 1 differs from 0 just by the bold
// flag set in textLine().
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

int roundUp8(int dots) {
  return (dots + 7) / 8 * 8;
}

// Columns [left, right) that carry ink in rows [first, first + count); empty when none do.
struct Span {
  int left;
  int right;
};
// Blank bytes are skipped from both ends of a row, then zero bits are counted inside the outermost
// inked bytes. A row whose single inked byte is byte 2 with value 0x18 spans dots 19 to 21, the
// right end excluded.
Span inkSpan(const QImage &mono, int first, int count) {
  const int widthBytes = (mono.width() + 7) / 8;
  Span span{mono.width(), 0};
  for (int row = first; row < first + count; ++row) {
    const uchar *line = mono.constScanLine(row);
    int i = 0;
    while (i < widthBytes && !line[i])
      ++i;
    if (i == widthBytes)
      continue;
    int j = widthBytes - 1;
    while (!line[j])
      --j;
    span.left = std::min(span.left, i * 8 + std::countl_zero(line[i]));
    span.right = std::max(span.right, j * 8 + 8 - std::countr_zero(line[j]));
  }
  return span.left < span.right ? span : Span{0, 0};
}

// `widthBytes` bytes of `line` starting at dot `left`, which need not be on a byte boundary;
// the dots taken lie within the row.
void appendBits(QByteArray &out, const uchar *line, int left, int widthBytes) {
  const int from = left / 8;
  const int shift = left % 8;
  if (shift == 0) {
    out.append(reinterpret_cast<const char *>(line + from), widthBytes);
    return;
  }
  // Each output byte joins the low bits of one source byte with the high bits of the next. The
  // byte after the last one exists, because an unaligned range inside the row ends within it.
  for (int i = 0; i < widthBytes; ++i)
    out.append(char(uchar(line[from + i] << shift) | uchar(line[from + i + 1] >> (8 - shift))));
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

// Replaces one for one with spaces, so that a line break or ESC inside the text cannot act as a
// printer command.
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
    return picture.isNull() ? emptyLine() : raster(picture, alignment);
  }
  // Alignment, weight and size are set for each line, so it does not depend on what the line
  // before left behind.
  QByteArray out =
      bytes({ESC, 'a', alignment, ESC, 'E', size >= 1 ? 1 : 0, GS, '!', sizeMode(size)});
  out.append(clean.toLatin1());
  out.append(LF);
  return out;
}

QByteArray EscPos::raster(const QImage &mono, int alignment) {
  QByteArray out;
  if (mono.isNull())
    return out;
  alignment = std::clamp(alignment, 0, 2);
  const int width = mono.width();
  const int paperBytes = (width + 7) / 8;
  // Trimming works in whole bytes, so a picture whose width is not a multiple of 8 is sent at full
  // width.
  const bool crop = width % 8 == 0;
  const int rows = mono.height();
  // Room for the uncropped picture plus an 8-byte header per band, an upper bound on the result.
  out.reserve(3 + paperBytes * rows + (rows / kBandRows + 1) * 8);
  out.append(bytes({ESC, 'a', alignment}));
  for (int first = 0; first < rows; first += kBandRows) {
    const int band = std::min(kBandRows, rows - first);
    // The band's columns [left, left + 8 * widthBytes) on the paper.
    int left = 0;
    int widthBytes = paperBytes;
    if (crop) {
      const Span ink = inkSpan(mono, first, band);
      int cropped = 8; // a band without ink still moves the paper by its height
      if (ink.left < ink.right) {
        switch (alignment) {
        case 1: {
          // Symmetric about the centre, so that centring the band puts its ink back in place.
          const int reach = std::max(width / 2 - ink.left, ink.right - width / 2);
          // At width 384, ink from 100 to 260 reaches 92 dots left of the centre and 68 right, so
          // 2 * 92 = 184 dots are kept and start at 100.
          cropped = roundUp8(2 * reach);
          break;
        }
        case 2:
          // Kept up to the right edge, where the printer places the band: at width 384, ink from
          // 101 needs 283 dots, rounded up to 288.
          cropped = roundUp8(width - ink.left);
          break;
        default:
          cropped = roundUp8(ink.right);
          break;
        }
      }
      cropped = std::min(cropped, width);
      // Centring can give a start off a byte boundary, such as 100, which is why appendBits()
      // shifts.
      left = alignment == 0 ? 0 : alignment == 1 ? (width - cropped) / 2 : width - cropped;
      widthBytes = cropped / 8;
    }
    // Width in bytes and height in rows go out low byte first, and exactly widthBytes * band data
    // bytes must follow.
    out.append(
        bytes({GS, 'v', '0', 0, widthBytes & 0xFF, widthBytes >> 8, band & 0xFF, band >> 8}));
    for (int row = first; row < first + band; ++row)
      appendBits(out, mono.constScanLine(row), left, widthBytes);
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

// Adds neither initialize() nor a cut by itself; an empty job gives no bytes.
QByteArray EscPos::encode(const PrintJob &job, int dots) {
  QByteArray out;
  for (const PrintCommand &command : job)
    out.append(encode(command, dots));
  return out;
}
