#pragma once

#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Where a control's tooltip goes: beside the control (above, below, before or after it) where it
// covers no other control that is in view, and wholly inside the window; where every place
// covers some, the one that covers fewest.
class TipPlacement : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;

  // The tip's top-left corner in `owner`'s coordinates, for a tip of `width` × `height`.
  Q_INVOKABLE QPointF place(QQuickItem *owner, qreal width, qreal height) const;

  // The same in the window's coordinates.
  static QRectF placeInScene(QQuickItem *owner, qreal width, qreal height);
};
