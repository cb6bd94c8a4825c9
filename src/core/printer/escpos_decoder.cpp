/*
 * Works as a state machine over a byte buffer: feed() appends bytes and step() consumes one
 * character or command at a time until the buffer ends inside a command. Characters gather in a
 * line, which a line feed, a full line, a paper feed, a raster or a cut turns into an image strip.
 * Strips stack up until cut() or finishPage() joins them into one page. Modes such as bold and
 * alignment outlast lines and cuts until a command changes them.
 */
#include "core/printer/escpos_decoder.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {
constexpr uchar LF = 0x0A, HT = 0x09, DLE = 0x10, ESC = 0x1B, FS = 0x1C, GS = 0x1D;
// Larger raster headers are taken for garbage rather than waited for.
constexpr qsizetype kMaxRasterBytes = 8 * 1024 * 1024;
// Grey levels below this become ink when antialiased text is reduced to one bit.
constexpr int kInkThreshold = 128;

// Index 0 is white and index 1 black, so a set bit means ink and blank paper is all zero bits.
QImage blankMono(int width, int height) {
  QImage image(width, height, QImage::Format_Mono);
  image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  image.fill(0);
  return image;
}

// Expects one byte per pixel. Output bits run from the high end of each byte: x = 10 sets 0x20 in
// byte 1.
QImage toMono(const QImage &grey) {
  QImage mono = blankMono(grey.width(), grey.height());
  for (int y = 0; y < grey.height(); ++y) {
    const uchar *in = grey.constScanLine(y);
    uchar *out = mono.scanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      if (in[x] < kInkThreshold)
        out[x >> 3] |= uchar(0x80 >> (x & 7));
    }
  }
  return mono;
}

QFont printerFont(bool bold) {
  // A monospace face whose advance at 20 px is the printer font's 12 dots.
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(20);
  font.setBold(bold);
  return font;
}

// Commands whose parameters are a fixed number of bytes after the two command bytes, and which
// leave no mark on the paper.
int ignoredEscParameters(uchar command) {
  switch (command) {
  case 'S':
  case 'L':
    return 0;
  case ' ':
  case '%':
  case '-':
  case '=':
  case '?':
  case 'M':
  case 'R':
  case 'T':
  case 'U':
  case 'V':
  case 'r':
  case 't':
  case '{':
    return 1;
  case '$':
  case '\\':
  case 'c':
    return 2;
  case 'W':
    return 8;
  case 'p':
    return 3;
  // Tells step() that the length is unknown, so it counts the command and skips just its two
  // bytes.
  default:
    return -1;
  }
}

int ignoredGsParameters(uchar command) {
  switch (command) {
  case 'B':
  case 'H':
  case 'I':
  case 'a':
  case 'b':
  case 'f':
  case 'h':
  case 'r':
  case 'w':
    return 1;
  case 'L':
  case 'W':
  case 'P':
  case '$':
  case '\\':
    return 2;
  default:
    return -1;
  }
}
} // namespace

// At least 8 dots, so that a row has at least one full byte.
EscPosDecoder::EscPosDecoder(int dots) : m_dots(std::max(8, dots)) {}

void EscPosDecoder::feed(const QByteArray &bytes) {
  m_buffer.append(bytes);
  // Stops at the first incomplete command, whose bytes stay in the buffer and are read again from
  // their start on the next call.
  while (m_pos < m_buffer.size() && step()) {
  }
  // Consumed bytes are dropped once per call instead of after each command, which would shift the
  // buffer every time.
  m_buffer.remove(0, m_pos);
  m_pos = 0;
}

// Hands over the finished pages and leaves an empty list, so a page is delivered once.
QList<QImage> EscPosDecoder::takePages() {
  return std::exchange(m_pages, {});
}

void EscPosDecoder::resetModes() {
  m_alignment = 0;
  m_bold = false;
  m_widthMul = 1;
  m_heightMul = 1;
  m_lineSpacing = kDefaultLineSpacing;
}

// Returning false must leave the position and all state untouched, because the same command is run
// again when more bytes arrive. Each branch therefore checks have() for its full length before it
// acts.
bool EscPosDecoder::step() {
  const uchar c = at(0);
  if (c >= 0x20) {
    addCharacter(c);
    m_pos += 1;
    return true;
  }
  switch (c) {
  case LF:
    printLine();
    m_pos += 1;
    return true;
  case HT: {
    // Tab stops lie every 8 cells of the current width. From column 3 five spaces are added, from
    // column 8 a full eight; the second condition stops at the paper's edge instead of wrapping.
    const int cell = kCellWidth * m_widthMul;
    do
      addCharacter(' ');
    while ((m_lineWidth / cell) % 8 != 0 && m_lineWidth + cell <= m_dots);
    m_pos += 1;
    return true;
  }
  case ESC:
  case GS:
  case FS:
  case DLE:
    break;
  default: // CR, FF and other controls move nothing here
    m_pos += 1;
    return true;
  }

  if (!have(2))
    return false;
  const uchar command = at(1);
  // Counts from the first byte after the two command bytes; call have() for that byte first.
  auto param = [&](int index) { return at(2 + index); };

  if (c == DLE) { // real-time status requests and pulses
    const int length = command == 0x14 ? 5 : 3;
    if (!have(length))
      return false;
    m_pos += length;
    return true;
  }

  if (c == FS) {
    if (command == '(') {
      if (!have(5))
        return false;
      // The two length bytes are low byte first and count what follows the five header bytes: 3
      // and 0 give 8 bytes in all.
      const qsizetype length = 5 + (param(1) | (param(2) << 8));
      if (!have(length))
        return false;
      m_pos += length;
      return true;
    }
    const int length = (command == 'C' || command == '!' || command == '-') ? 3 : 2;
    if (!have(length))
      return false;
    m_pos += length;
    return true;
  }

  if (c == ESC) {
    switch (command) {
    case '@':
      // The unfinished line is discarded unprinted, while strips already on the page stay.
      m_line.clear();
      m_lineWidth = 0;
      resetModes();
      m_pos += 2;
      return true;
    case '2':
      m_lineSpacing = kDefaultLineSpacing;
      m_pos += 2;
      return true;
    case 'i':
    case 'm':
      cut(0);
      m_pos += 2;
      return true;
    case 'D': { // tab stops, ended by NUL
      const qsizetype end = m_buffer.indexOf('\0', m_pos + 2);
      if (end < 0)
        return false;
      m_pos = end + 1;
      return true;
    }
    case '*': { // column bit image: skipped
      if (!have(5))
        return false;
      const int columns = param(1) | (param(2) << 8);
      // Modes from 32 up carry three bytes per column, the others one: mode 33 with 200 columns is
      // 5 + 600 bytes.
      const qsizetype length = 5 + qsizetype(columns) * (param(0) >= 32 ? 3 : 1);
      if (!have(length))
        return false;
      m_pos += length;
      return true;
    }
    default:
      break;
    }
    if (!have(3))
      return false;
    const uchar n = param(0);
    switch (command) {
    case 'E':
    case 'G':
      m_bold = n & 1;
      break;
    case 'a':
      // Accepts 0 to 2 as numbers or as the digits '0' to '2', since 49 % 48 is 1. A value such as
      // 3 keeps the current alignment.
      m_alignment = (n % 48) <= 2 ? n % 48 : m_alignment;
      break;
    case '!':
      // One byte sets all three modes together, so a clear bit switches its mode off: 0x38 is bold
      // at double width and height, 0 is plain.
      m_bold = n & 0x08;
      m_heightMul = (n & 0x10) ? 2 : 1;
      m_widthMul = (n & 0x20) ? 2 : 1;
      break;
    case '3':
      m_lineSpacing = n;
      break;
    case 'd':
      // Text still waiting goes onto the paper first, or the feed would end up above it.
      flushText();
      feedDots(n * m_lineSpacing);
      break;
    case 'J':
      flushText();
      feedDots(n);
      break;
    default: {
      const int parameters = ignoredEscParameters(command);
      if (parameters < 0) {
        ++m_unknown;
        m_pos += 2;
        return true;
      }
      if (!have(2 + parameters))
        return false;
      m_pos += 2 + parameters;
      return true;
    }
    }
    m_pos += 3;
    return true;
  }

  // GS
  switch (command) {
  case '!': {
    if (!have(3))
      return false;
    const uchar n = param(0);
    // The high half of the byte holds width and the low half height, each one less than the
    // factor: 0x11 doubles both.
    m_widthMul = std::min(8, ((n >> 4) & 0x07) + 1);
    m_heightMul = std::min(8, (n & 0x07) + 1);
    m_pos += 3;
    return true;
  }
  case 'V': {
    if (!have(3))
      return false;
    const uchar m = param(0);
    // These forms have no feed byte and are three bytes long. Other values carry a fourth byte,
    // the feed in dots before the cut, as in 66, 0.
    if (m == 0 || m == 1 || m == 48 || m == 49) {
      cut(0);
      m_pos += 3;
      return true;
    }
    if (!have(4))
      return false;
    cut(param(1));
    m_pos += 4;
    return true;
  }
  case 'v': {
    if (!have(8))
      return false;
    const int widthBytes = param(2) | (param(3) << 8);
    const int rows = param(4) | (param(5) << 8);
    // Widened before multiplying, since two 16-bit sizes can exceed an int. A raster 72 bytes wide
    // and 24 rows high takes 8 + 1728 bytes.
    const qsizetype length = 8 + qsizetype(widthBytes) * rows;
    // Must come before the check for the full length; otherwise a garbage header would hold up the
    // stream until that many bytes arrived.
    if (param(0) != '0' || qsizetype(widthBytes) * rows > kMaxRasterBytes) {
      ++m_unknown;
      m_pos += 2;
      return true;
    }
    if (!have(length))
      return false;
    flushText();
    addRaster(reinterpret_cast<const uchar *>(m_buffer.constData() + m_pos + 8), widthBytes, rows,
              param(1));
    m_pos += length;
    return true;
  }
  case '(': {
    if (!have(5))
      return false;
    const qsizetype length = 5 + (param(1) | (param(2) << 8));
    if (!have(length))
      return false;
    m_pos += length;
    return true;
  }
  case 'k': { // bar codes: skipped
    if (!have(3))
      return false;
    const uchar m = param(0);
    // Low type numbers end their data with a NUL; the others give a length byte, so 10 characters
    // take 4 + 10 bytes.
    if (m <= 6) {
      const qsizetype end = m_buffer.indexOf('\0', m_pos + 3);
      if (end < 0)
        return false;
      m_pos = end + 1;
      return true;
    }
    if (!have(4))
      return false;
    const qsizetype length = 4 + param(1);
    if (!have(length))
      return false;
    m_pos += length;
    return true;
  }
  default: {
    const int parameters = ignoredGsParameters(command);
    if (parameters < 0) {
      ++m_unknown;
      m_pos += 2;
      return true;
    }
    if (!have(2 + parameters))
      return false;
    m_pos += 2 + parameters;
    return true;
  }
  }
}

void EscPosDecoder::addCharacter(uchar code) {
  const int width = kCellWidth * m_widthMul;
  // Wraps before adding, and not on an empty line, so a character wider than the paper still gets
  // placed.
  if (!m_line.isEmpty() && m_lineWidth + width > m_dots)
    printLine();
  // Alignment is fixed by the line's first character; changing it in mid-line affects the next
  // line.
  if (m_line.isEmpty())
    m_lineAlignment = m_alignment;
  m_line.append({code, m_bold, m_widthMul, m_heightMul});
  m_lineWidth += width;
}

void EscPosDecoder::printLine() {
  if (m_line.isEmpty()) {
    // An empty line only moves the paper and does not mark the page as printed.
    feedDots(m_lineSpacing);
    return;
  }
  int tallest = 0;
  for (const Glyph &glyph : std::as_const(m_line))
    tallest = std::max(tallest, kCellHeight * glyph.heightMul);
  // The line is as high as the spacing or its tallest character, whichever is more: 30 dots for
  // normal text at the default, 48 at double height.
  QImage canvas(m_dots, std::max(m_lineSpacing, tallest), QImage::Format_Grayscale8);
  canvas.fill(255);
  {
    // The painter lives in its own block so that it has finished with the canvas before toMono()
    // reads it.
    QPainter painter(&canvas);
    painter.setPen(Qt::black);
    int x = 0;
    if (m_lineAlignment == 1)
      x = (m_dots - m_lineWidth) / 2;
    else if (m_lineAlignment == 2)
      x = m_dots - m_lineWidth;
    const QFont regular = printerFont(false);
    const QFont bold = printerFont(true);
    for (const Glyph &glyph : std::as_const(m_line)) {
      const int height = kCellHeight * glyph.heightMul;
      // Characters of one line stand on a common base line.
      painter.save();
      // Next to a double-height character a normal one moves down by 48 - 24 = 24 dots.
      painter.translate(x, tallest - height);
      painter.scale(glyph.widthMul, glyph.heightMul);
      painter.setFont(glyph.bold ? bold : regular);
      // Bytes outside ASCII depend on a code page this client never selects.
      const QChar character = glyph.code < 0x7F ? QChar(glyph.code) : QChar(u'?');
      painter.drawText(QRectF(0, 0, kCellWidth, kCellHeight), Qt::AlignCenter, character);
      painter.restore();
      x += kCellWidth * glyph.widthMul;
    }
  }
  m_line.clear();
  m_lineWidth = 0;
  addStrip(toMono(canvas));
  m_pagePrinted = true;
}

void EscPosDecoder::feedDots(int dots) {
  if (dots > 0)
    addStrip(blankMono(m_dots, dots));
}

// Strips must be m_dots wide, because finishPage() copies their rows byte for byte. One that
// crosses the height limit is cut to the room left, and later ones are dropped.
void EscPosDecoder::addStrip(const QImage &strip) {
  const int room = kMaxPageHeight - m_pageHeight;
  if (room <= 0)
    return;
  const QImage fitted = strip.height() > room ? strip.copy(0, 0, strip.width(), room) : strip;
  m_strips.append(fitted);
  m_pageHeight += fitted.height();
}

void EscPosDecoder::addRaster(const uchar *data, int widthBytes, int rows, int mode) {
  const int scaleX = (mode & 1) ? 2 : 1;
  const int scaleY = (mode & 2) ? 2 : 1;
  // Columns beyond the paper's right edge are cut off, which also keeps the writes below inside
  // the strip.
  const int width = std::min(m_dots, widthBytes * 8 * scaleX);
  int left = 0;
  if (m_alignment == 1)
    left = (m_dots - width) / 2;
  else if (m_alignment == 2)
    left = m_dots - width;
  QImage strip = blankMono(m_dots, rows * scaleY);
  for (int row = 0; row < rows; ++row) {
    const uchar *in = data + qsizetype(row) * widthBytes;
    for (int sy = 0; sy < scaleY; ++sy) {
      uchar *out = strip.scanLine(row * scaleY + sy);
      for (int x = 0; x < width; ++x) {
        // With double width, two neighbouring dots read the same source bit: x = 6 and 7 both take
        // bit 3.
        const int source = x / scaleX;
        if (in[source >> 3] & (0x80 >> (source & 7))) {
          const int target = left + x;
          out[target >> 3] |= uchar(0x80 >> (target & 7));
        }
      }
    }
  }
  addStrip(strip);
  if (rows > 0)
    m_pagePrinted = true;
}

void EscPosDecoder::flushText() {
  if (!m_line.isEmpty())
    printLine();
}

void EscPosDecoder::cut(int feed) {
  flushText();
  feedDots(feed);
  const QImage page = finishPage();
  // The page is null when nothing was printed since the last one, so two cuts in a row do not
  // yield a blank page.
  if (!page.isNull())
    m_pages.append(page);
}

// Returns the page to the caller without adding it to m_pages; cut() does that. Strips, height and
// the printed mark are reset even when no page results, so feeds without print are forgotten.
QImage EscPosDecoder::finishPage() {
  flushText();
  QImage page;
  if (m_pagePrinted && m_pageHeight > 0) {
    page = blankMono(m_dots, m_pageHeight);
    int y = 0;
    for (const QImage &strip : std::as_const(m_strips)) {
      const int bytes = std::min(page.bytesPerLine(), strip.bytesPerLine());
      for (int row = 0; row < strip.height(); ++row)
        std::memcpy(page.scanLine(y + row), strip.constScanLine(row), size_t(bytes));
      y += strip.height();
    }
  }
  m_strips.clear();
  m_pageHeight = 0;
  m_pagePrinted = false;
  return page;
}
