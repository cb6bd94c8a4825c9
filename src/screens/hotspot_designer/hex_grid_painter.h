#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The square grid behind the HUD template: 1-point lines every 20 points from the top-left
// corner, for every position short of the far edge.
class HexGridPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)

public:
  static constexpr int kSpacing = 20;

  explicit HexGridPainter(QQuickItem *parent = nullptr);

  QColor lineColor() const { return m_lineColor; }
  void setLineColor(const QColor &value);

  // Where the lines stand along an edge of this length: 0, 20, 40, ... while less than it.
  static QList<qreal> linePositions(qreal extent);

  void paint(QPainter *painter) override;

Q_SIGNALS:
  void lineColorChanged();

private:
  QColor m_lineColor;
};
