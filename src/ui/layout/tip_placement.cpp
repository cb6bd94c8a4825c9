#include "ui/layout/tip_placement.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <array>

namespace {
constexpr qreal kGap = 6;
constexpr qreal kMargin = 12; // from the window's edges, as the tip keeps itself

bool isControl(const QQuickItem *item) {
  static constexpr std::array kinds{"QQuickAbstractButton", "QQuickComboBox", "QQuickTextInput",
                                    "QQuickTextEdit",       "QQuickSlider",   "QQuickSpinBox",
                                    "QQuickRangeSlider"};
  for (const char *kind : kinds)
    if (item->inherits(kind))
      return true;
  return false;
}

bool isToolTip(const QQuickItem *item) {
  return item->inherits("QQuickPopupItem") && item->parent() &&
         item->parent()->inherits("QQuickToolTip");
}

// The parts of controls in view, in window coordinates: what lies outside a clipping parent is
// not shown, and a control's own parts are not counted twice. Something a person can press or
// reach with Tab counts; what stands around the owner (a row that opens when pressed) does not.
void collectControls(const QQuickItem *item, const QQuickItem *owner, const QRectF &ownArea,
                     const QRectF &shown, QList<QRectF> &found) {
  if (item == owner || !item->isVisible() || item->opacity() <= 0.01 || isToolTip(item))
    return;
  const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  if ((isControl(item) || item->activeFocusOnTab()) && !item->isAncestorOf(owner) &&
      !area.contains(ownArea)) {
    const QRectF part = area.intersected(shown);
    if (part.width() > 1 && part.height() > 1)
      found.append(part);
    return;
  }
  const QRectF inner = item->clip() ? shown.intersected(area) : shown;
  if (inner.isEmpty())
    return;
  for (const QQuickItem *child : item->childItems())
    collectControls(child, owner, ownArea, inner, found);
}

// Where the owner stands: in its popup when it is in one (what lies beneath is out of reach),
// else the window's content, popups included.
const QQuickItem *scopeOf(const QQuickItem *owner) {
  for (const QQuickItem *p = owner->parentItem(); p; p = p->parentItem())
    if (p->inherits("QQuickPopupItem"))
      return p;
  return owner->window()->contentItem();
}
} // namespace

QRectF TipPlacement::placeInScene(QQuickItem *owner, qreal width, qreal height) {
  const QRectF own = owner->mapRectToScene(QRectF(0, 0, owner->width(), owner->height()));
  QQuickWindow *window = owner->window();
  if (!window)
    return QRectF(own.center().x() - width / 2, own.top() - kGap - height, width, height);
  const QRectF inside = QRectF(0, 0, window->width(), window->height())
                            .adjusted(kMargin, kMargin, -kMargin, -kMargin);
  QList<QRectF> controls;
  collectControls(scopeOf(owner), owner, own, QRectF(0, 0, window->width(), window->height()),
                  controls);

  const auto centredX = [&] {
    return std::clamp(own.center().x() - width / 2, inside.left(),
                      std::max(inside.left(), inside.right() - width));
  };
  const qreal middleY = own.center().y() - height / 2;
  const std::array candidates{
      QRectF(centredX(), own.top() - kGap - height, width, height),
      QRectF(centredX(), own.bottom() + kGap, width, height),
      // Before the control first: a row's buttons stand at its end, after its text.
      QRectF(own.left() - kGap - width, middleY, width, height),
      QRectF(own.right() + kGap, middleY, width, height),
  };
  QRectF best = candidates.front();
  int fewest = -1;
  for (const QRectF &candidate : candidates) {
    if (!inside.contains(candidate))
      continue;
    int covered = 0;
    for (const QRectF &control : std::as_const(controls))
      if (candidate.intersects(control))
        ++covered;
    if (fewest < 0 || covered < fewest) {
      fewest = covered;
      best = candidate;
    }
    if (covered == 0)
      break;
  }
  return best;
}

QPointF TipPlacement::place(QQuickItem *owner, qreal width, qreal height) const {
  if (!owner)
    return {};
  return owner->mapFromScene(placeInScene(owner, width, height).topLeft());
}
