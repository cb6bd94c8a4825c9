#include "core/printer/text_raster.h"

#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace {
// Close to the height of the printer's own 12×24 font, so that raster and text lines match.
constexpr int kBasePixelSize = 24;
// Blank rows kept above and below the ink, the gap a text line would leave.
constexpr int kMargin = 3;
// Distance between wrapped lines, in font sizes.
constexpr qreal kLinePitch = 1.4;
// Grey levels darker than this become ink.
constexpr int kInkThreshold = 150;

Qt::Alignment alignmentFlag(int alignment) {
  // The printer's left and right do not turn around for right-to-left text.
  switch (alignment) {
  case 1:
    return Qt::AlignHCenter;
  case 2:
    return Qt::AlignRight | Qt::AlignAbsolute;
  default:
    return Qt::AlignLeft | Qt::AlignAbsolute;
  }
}

QImage renderUncached(const QString &text, int size, int alignment, int dots) {
  // Double height alone: draw at twice the size on a canvas twice as wide, then squeeze the
  // width back, as the printer stretches its own glyphs.
  const bool squeeze = size == 2;
  const int canvasWidth = squeeze ? dots * 2 : dots;

  const QFont font = TextRaster::fontFor(size);
  // Fonts made for Arabic (Cairo) reserve far more height than their letters use; wrapped
  // lines follow each other at a printer's pitch instead, which saves paper and bytes.
  const qreal pitch = font.pixelSize() * kLinePitch;
  QTextLayout layout(text, font);
  QTextOption option(alignmentFlag(alignment));
  // The paragraph's direction comes from its first strong character, as a reader expects:
  // "User / اسم المستخدم" reads left to right, an Arabic plan name right to left.
  option.setTextDirection(Qt::LayoutDirectionAuto);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal lineTop = 0;
  qreal layoutBottom = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(canvasWidth);
    line.setPosition(QPointF(0, lineTop));
    layoutBottom = lineTop + line.height();
    lineTop += std::min(line.height(), pitch);
  }
  layout.endLayout();
  const int height = qCeil(layoutBottom);
  if (height <= 0)
    return {};

  QImage canvas(canvasWidth, height, QImage::Format_Grayscale8);
  canvas.fill(255);
  {
    QPainter painter(&canvas);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(0, 0));
  }
  if (squeeze)
    canvas = canvas.scaled(dots, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

  auto rowHasInk = [&](int row) {
    const uchar *line = canvas.constScanLine(row);
    return std::any_of(line, line + dots, [](uchar grey) { return grey < kInkThreshold; });
  };
  int top = 0;
  while (top < height && !rowHasInk(top))
    ++top;
  if (top == height)
    return {};
  int bottom = height - 1;
  while (!rowHasInk(bottom))
    --bottom;
  top = std::max(0, top - kMargin);
  bottom = std::min(height - 1, bottom + kMargin);

  QImage mono(dots, bottom - top + 1, QImage::Format_Mono);
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  mono.fill(0);
  for (int row = top; row <= bottom; ++row) {
    const uchar *grey = canvas.constScanLine(row);
    uchar *bits = mono.scanLine(row - top);
    for (int x = 0; x < dots; ++x) {
      if (grey[x] < kInkThreshold)
        bits[x >> 3] |= uchar(0x80 >> (x & 7));
    }
  }
  return mono;
}
} // namespace

QFont TextRaster::fontFor(int size) {
  QFont font;
  // Cairo when the application has loaded it; DejaVu Sans (which has Arabic) elsewhere.
  font.setFamilies({QStringLiteral("Cairo"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(size >= 2 ? kBasePixelSize * 2 : kBasePixelSize);
  font.setWeight(size >= 1 ? QFont::Bold : QFont::Normal);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QImage TextRaster::render(const QString &text, int size, int alignment, int dots) {
  size = std::clamp(size, 0, 3);
  alignment = std::clamp(alignment, 0, 2);
  if (dots < 8)
    return {};
  // The same labels come on every card; keep their pictures. Used from the UI thread only.
  static QHash<QString, QImage> cache;
  const QString key = QStringLiteral("%1|%2|%3|").arg(size).arg(alignment).arg(dots) + text;
  if (const auto hit = cache.constFind(key); hit != cache.constEnd())
    return *hit;
  QImage image = renderUncached(text, size, alignment, dots);
  if (cache.size() >= 64)
    cache.clear();
  cache.insert(key, image);
  return image;
}
