/*
 * Paints a square grid over the item's own area, vertical lines first and then horizontal ones,
 * both placed by linePositions. A new colour schedules a repaint through update().
 */
#include "screens/hotspot_designer/hex_grid_painter.h"

#include <QPainter>

HexGridPainter::HexGridPainter(QQuickItem *parent) : QQuickPaintedItem(parent) {
  // Crisp single-pixel lines: antialiasing would spread each over two columns.
  setAntialiasing(false);
}

void HexGridPainter::setLineColor(const QColor &value) {
  if (m_lineColor == value)
    return;
  m_lineColor = value;
  Q_EMIT lineColorChanged();
  update();
}

QList<qreal> HexGridPainter::linePositions(qreal extent) {
  QList<qreal> positions;
  // The far edge itself gets no line: an extent of 40 gives 0 and 20, 41 adds 40, and 0 gives
  // none.
  for (int at = 0; at < extent; at += kSpacing)
    positions.append(at);
  return positions;
}

void HexGridPainter::paint(QPainter *painter) {
  const qreal w = width();
  const qreal h = height();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(m_lineColor, 1));
  for (const qreal x : linePositions(w))
    painter->drawLine(QPointF(x, 0), QPointF(x, h));
  for (const qreal y : linePositions(h))
    painter->drawLine(QPointF(0, y), QPointF(w, y));
}
