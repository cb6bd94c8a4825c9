#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Reads an ESC/POS byte stream the way a 58/80 mm thermal printer does and draws what would
// come out of it: text in the printer's 12×24 font (bold, double width and height, alignment,
// line spacing), raster images, feeds and cuts. Each cut ends a page. The stream may arrive in
// pieces split anywhere, even inside a command.
//
// Commands that change nothing on paper (code pages, status requests, drawer kicks, ...) are
// skipped by their length; unknown ones are counted and skipped.
class EscPosDecoder {
public:
  explicit EscPosDecoder(int dots);

  void feed(const QByteArray &bytes);
  // The pages ended by a cut since the last call, as 1-bit images (index 1 = ink).
  QList<QImage> takePages();
  // Ends the current page without a cut; a null image when nothing was printed on it.
  QImage finishPage();

  int dots() const { return m_dots; }
  int unknownCommands() const { return m_unknown; }
  // Bytes received but not yet understood (an incomplete command).
  int pendingBytes() const { return int(m_buffer.size() - m_pos); }

  static constexpr int kCellWidth = 12;
  static constexpr int kCellHeight = 24;
  static constexpr int kDefaultLineSpacing = 30;
  // A page is never taller than this; anything beyond is dropped.
  static constexpr int kMaxPageHeight = 40000;

private:
  struct Glyph {
    uchar code;
    bool bold;
    int widthMul;
    int heightMul;
  };

  // Handles one command or character at m_pos; false when the buffer ends inside it.
  bool step();
  void resetModes();
  void addCharacter(uchar code);
  // LF: prints the line being filled, or feeds one line spacing when it is empty.
  void printLine();
  // Prints the line being filled, if any.
  void flushText();
  void feedDots(int dots);
  void addStrip(const QImage &strip);
  void addRaster(const uchar *data, int widthBytes, int rows, int mode);
  void cut(int feed);
  bool have(qsizetype count) const { return m_buffer.size() - m_pos >= count; }
  uchar at(qsizetype offset) const { return uchar(m_buffer[m_pos + offset]); }

  int m_dots;
  QByteArray m_buffer;
  qsizetype m_pos = 0;

  // Modes set by commands.
  int m_alignment = 0;
  bool m_bold = false;
  int m_widthMul = 1;
  int m_heightMul = 1;
  int m_lineSpacing = kDefaultLineSpacing;

  // The line being filled.
  QList<Glyph> m_line;
  int m_lineWidth = 0;
  int m_lineAlignment = 0;

  QList<QImage> m_strips;
  int m_pageHeight = 0;
  bool m_pagePrinted = false;
  QList<QImage> m_pages;
  int m_unknown = 0;
};
