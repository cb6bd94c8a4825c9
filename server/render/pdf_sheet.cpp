/*
 * Lays cards out in a grid on A4 pages and returns the PDF as bytes in memory. Positions are in
 * dots at 300 per inch, while each card is painted in its own 280 by 160 unit box that one common
 * scale fits to the cells. The shaded background is prepared once before the page loop; each page
 * then gets its dashed grid, its cards and a numbered footer.
 */
#include "render/pdf_sheet.h"

#include "render/fonts.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace halcyte::render {

namespace {
constexpr int kDpi = 300;
constexpr double kMillimetre = kDpi / 25.4;
} // namespace

QByteArray renderSheet(const Sheet &sheet) {
  // The lower bounds keep the divisions below from dividing by zero.
  const int columns = std::clamp(sheet.columns, 1, 10);
  const int rows = std::clamp(sheet.rows, 1, 20);
  const int perPage = columns * rows;
  // Rounds up: 25 cards at 24 a page give (25 + 23) / 24 = 2 pages. An empty sheet still gets one
  // page.
  const int pages =
      std::max<int>(1, static_cast<int>((sheet.cards.size() + perPage - 1) / perPage));

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(kDpi);
  writer.setTitle(sheet.title);
  writer.setCreator(QStringLiteral("halcyte-server"));

  QPainter painter(&writer);
  const QRectF page(0, 0, writer.width(), writer.height());
  const double margin = 10 * kMillimetre;
  const double footer = 7 * kMillimetre;
  const QRectF area = page.adjusted(margin, margin, -margin, -margin - footer);
  const double cellWidth = area.width() / columns;
  const double cellHeight = area.height() / rows;
  const double gap = 2 * kMillimetre;
  // The smaller ratio lets the card fit both ways without distortion, with at least 1 mm free on
  // each side.
  const double scale = std::min((cellWidth - gap) / kCardWidth, (cellHeight - gap) / kCardHeight);

  CardDesign design = sheet.design;
  if (!design.background.isNull())
    design.plate = backgroundPlate(design.background,
                                   QSizeF(kCardWidth * scale, kCardHeight * scale).toSize());

  QFont footerFont;
  footerFont.setFamilies({labelFamily()});
  footerFont.setPixelSize(static_cast<int>(2.6 * kMillimetre));

  for (int p = 0; p < pages; ++p) {
    if (p > 0)
      writer.newPage();
    painter.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1.5, Qt::DashLine));
    for (int c = 1; c < columns; ++c)
      painter.drawLine(QPointF(area.left() + c * cellWidth, area.top()),
                       QPointF(area.left() + c * cellWidth, area.bottom()));
    for (int r = 1; r < rows; ++r)
      painter.drawLine(QPointF(area.left(), area.top() + r * cellHeight),
                       QPointF(area.right(), area.top() + r * cellHeight));

    for (int i = 0; i < perPage; ++i) {
      const size_t index = static_cast<size_t>(p * perPage + i);
      if (index >= sheet.cards.size())
        break;
      const QRectF cell(area.left() + (i % columns) * cellWidth,
                        area.top() + (i / columns) * cellHeight, cellWidth, cellHeight);
      // Without save and restore, each card's shift and scale would add to the last one's.
      painter.save();
      painter.translate(cell.center().x() - kCardWidth * scale / 2,
                        cell.center().y() - kCardHeight * scale / 2);
      painter.scale(scale, scale);
      paintCard(painter, design, sheet.cards[index]);
      painter.restore();
    }

    painter.setFont(footerFont);
    painter.setPen(QColor(0x75, 0x75, 0x75));
    painter.drawText(
        QRectF(margin, page.height() - margin - footer, page.width() - 2 * margin, footer),
        Qt::AlignCenter,
        sheet.title + QStringLiteral("  —  ") + QString::number(p + 1) + " / " +
            QString::number(pages));
  }
  // Ending the painter completes the PDF, so it must come before the bytes are returned.
  painter.end();
  return bytes;
}

} // namespace halcyte::render
