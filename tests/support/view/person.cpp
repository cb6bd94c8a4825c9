#include "person.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlProperty>
#include <QWheelEvent>

#include <algorithm>

namespace person {
namespace {

// How long a press waits for its control to become reachable: longer than any entrance or
// transition, well below a test's time limit.
constexpr int kPatienceMs = 10000;

// The class is private to Qt, so it is matched by name.
bool isPopupItem(const QQuickItem *item) {
  return item->inherits("QQuickPopupItem");
}

// Handlers are not items: they sit among the QObject children and are missing from childItems(). A
// disabled one takes no press.
bool hasPointerHandler(const QQuickItem *item) {
  const auto children = item->children();
  return std::any_of(children.begin(), children.end(), [](const QObject *child) {
    return child->inherits("QQuickPointerHandler") && child->property("enabled").toBool();
  });
}

// How a press is looked at: on the page, text accepts the left button only to look for a link
// under it and passes every other press on to what lies beneath. Over an open popup the overlay
// stops a press meant for anything of its own that is not inside a popup, text included.
enum class Layer { Page, OverPopup };

bool takesInput(const QQuickItem *item, Layer layer = Layer::Page) {
  if (layer == Layer::Page && item->inherits("QQuickText"))
    return hasPointerHandler(item);
  return (item->acceptedMouseButtons() & Qt::LeftButton) || hasPointerHandler(item);
}

// Children from the one drawn last (on top) to the one drawn first.
QList<QQuickItem *> topFirst(const QQuickItem *item) {
  QList<QQuickItem *> children = item->childItems();
  // The sort must be stable: among equal z the later sibling is drawn on top. With a (z 0), b (z
  // 1), c (z 0) it gives a, c, b, and reversed b, c, a.
  std::stable_sort(children.begin(), children.end(),
                   [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
  std::reverse(children.begin(), children.end());
  return children;
}

bool containsScenePoint(const QQuickItem *item, QPointF scenePoint) {
  return item->contains(item->mapFromScene(scenePoint));
}

// Depth first, with children before the item itself, as they are drawn over it. A hidden or
// disabled item drops its whole subtree. A point outside the item ends the search only when the
// item clips, since children may otherwise stick out beyond their parent.
QQuickItem *hit(QQuickItem *item, QPointF scenePoint, Layer layer = Layer::Page) {
  if (!item->isVisible() || !item->isEnabled())
    return nullptr;
  if (item->clip() && !containsScenePoint(item, scenePoint))
    return nullptr;
  for (QQuickItem *child : topFirst(item))
    if (QQuickItem *found = hit(child, scenePoint, layer))
      return found;
  return takesInput(item, layer) && containsScenePoint(item, scenePoint) ? item : nullptr;
}

QQuickItem *overlayOf(QQuickWindow *window) {
  for (QQuickItem *child : window->contentItem()->childItems())
    if (child->inherits("QQuickOverlay"))
      return child;
  return nullptr;
}

// Tests an item before its children, so the outermost match wins. Hidden subtrees are skipped,
// which is why a name on a hidden page is not found.
QQuickItem *findBelow(QQuickItem *root, const QString &name) {
  if (!root->isVisible())
    return nullptr;
  if (root->objectName() == name)
    return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = findBelow(child, name))
      return found;
  return nullptr;
}

bool reach(QQuickItem *item, QString *why) {
  // `why` is written on success as well, as an empty string, which clears an older reason.
  const QString reason = whyUnreachable(item);
  if (why)
    *why = reason;
  return reason.isEmpty();
}

QPointF centreInScene(const QQuickItem *item) {
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

QQuickItem *find(QQuickItem *root, const QString &objectName) {
  return root ? findBelow(root, objectName) : nullptr;
}

QQuickItem *find(QQuickWindow *window, const QString &objectName) {
  // Popups first: a dialog's field may share its name with one on the page beneath.
  if (QQuickItem *overlay = overlayOf(window))
    if (QQuickItem *found = findBelow(overlay, objectName))
      return found;
  return findBelow(window->contentItem(), objectName);
}

namespace {
// Searches children before the item, the other way round from findBelow: when a button and its
// label both have the text "OK", the label is returned. whyUnreachable accepts such a label
// because the button around it takes the press. The text must match exactly.
QQuickItem *findTextBelow(QQuickItem *root, const QString &text) {
  if (!root->isVisible())
    return nullptr;
  for (QQuickItem *child : topFirst(root))
    if (QQuickItem *found = findTextBelow(child, text))
      return found;
  const QVariant shown = root->property("text");
  return shown.isValid() && shown.toString() == text ? root : nullptr;
}
} // namespace

QQuickItem *findText(QQuickWindow *window, const QString &text) {
  if (QQuickItem *overlay = overlayOf(window))
    if (QQuickItem *found = findTextBelow(overlay, text))
      return found;
  return findTextBelow(window->contentItem(), text);
}

QQuickItem *topmostAt(QQuickWindow *window, QPointF scenePoint) {
  QQuickItem *content = window->contentItem();
  if (QQuickItem *overlay = overlayOf(window); overlay && overlay->isVisible()) {
    bool modalOpen = false;
    for (QQuickItem *child : topFirst(overlay)) {
      if (child->isVisible() && isPopupItem(child) && child->parent() &&
          child->parent()->property("modal").toBool())
        modalOpen = true;
    }
    for (QQuickItem *child : topFirst(overlay)) {
      if (!child->isVisible())
        continue;
      // The overlay keeps a press inside a visible popup's area for that popup, even for a
      // disabled one: only what is no popup (and takes no input) lets it through.
      if (isPopupItem(child)) {
        if (containsScenePoint(child, scenePoint)) {
          QQuickItem *found = child->isEnabled() ? hit(child, scenePoint) : nullptr;
          return found ? found : child;
        }
        continue;
      }
      if (!child->isEnabled())
        continue;
      if (QQuickItem *found = hit(child, scenePoint, modalOpen ? Layer::OverPopup : Layer::Page))
        return found;
    }
    // Outside every popup, an open modal one takes the press (and closes, or ignores it).
    if (modalOpen)
      return overlay;
  }
  for (QQuickItem *child : topFirst(content)) {
    if (child->inherits("QQuickOverlay"))
      continue;
    if (QQuickItem *found = hit(child, scenePoint))
      return found;
  }
  return nullptr;
}

// Checks run from simple states to geometry, and the first failure gives the reason; an empty
// string means reachable. The later steps rely on the earlier ones, such as having a window and a
// size.
QString whyUnreachable(QQuickItem *item) {
  if (!item)
    return QStringLiteral("no item");
  QQuickWindow *window = item->window();
  if (!window)
    return QStringLiteral("not in a window");
  if (!item->isVisible())
    return QStringLiteral("not visible");
  if (!item->isEnabled())
    return QStringLiteral("not enabled");
  if (item->width() <= 0 || item->height() <= 0)
    return QStringLiteral("no size");
  for (const QQuickItem *p = item; p; p = p->parentItem()) {
    // opacity() is the item's own value, so a faded ancestor is found only by walking up.
    if (p->opacity() <= 0.01)
      return QStringLiteral("transparent (%1)").arg(p->metaObject()->className());
    // A stack view takes no input while a page slides in or out, and a press on a list that is
    // still moving stops the list instead of reaching the row.
    if (p->inherits("QQuickStackView") && p->property("busy").toBool())
      return QStringLiteral("its page is still moving");
    // The item itself is left out, so a list that is still moving can be a target; only lists
    // around the item count.
    if (p != item && p->inherits("QQuickFlickable") && p->property("moving").toBool())
      return QStringLiteral("its list is still moving");
  }
  const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  const QRectF windowRect(0, 0, window->width(), window->height());
  // The whole item must fit, with half a pixel allowed for rounding: in a window 400 wide a right
  // edge at 400.4 passes and one at 400.6 does not.
  if (!windowRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
    return QStringLiteral("outside the window: %1,%2 %3×%4 in %5×%6")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .arg(window->width())
        .arg(window->height());
  const QPointF centre = centreInScene(item);
  for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem())
    if (p->clip() && !containsScenePoint(p, centre))
      return QStringLiteral("clipped away by %1").arg(p->metaObject()->className());
  QQuickItem *top = topmostAt(window, centre);
  if (!top)
    return QStringLiteral("nothing at its centre takes a press");
  // The press counts as the item's own when it lands on the item, on something inside it, or on an
  // ancestor while the item takes no input, as with a label in a button. If the item does take
  // input, an ancestor getting the press means it is covered.
  const bool ok =
      top == item || item->isAncestorOf(top) || (top->isAncestorOf(item) && !takesInput(item));
  if (!ok)
    return QStringLiteral("covered by %1 \"%2\"")
        .arg(QString::fromLatin1(top->metaObject()->className()), top->objectName());
  return {};
}

QQuickItem *waitReachable(QQuickWindow *window, const QString &objectName, int timeoutMs) {
  QQuickItem *item = nullptr;
  const bool found = QTest::qWaitFor(
      [&] {
        // Looked up anew at each check, as the item may be replaced while the event loop runs.
        item = find(window, objectName);
        return item && whyUnreachable(item).isEmpty();
      },
      timeoutMs);
  return found ? item : nullptr;
}

QQuickItem *waitReachableText(QQuickWindow *window, const QString &text, int timeoutMs) {
  QQuickItem *item = nullptr;
  const bool found = QTest::qWaitFor(
      [&] {
        item = findText(window, text);
        return item && whyUnreachable(item).isEmpty();
      },
      timeoutMs);
  return found ? item : nullptr;
}

void wheel(QQuickWindow *window, QPointF scenePoint, int delta) {
  // A notch about every eighth of a second, as a hand turns a wheel.
  constexpr int kGap = 120;
  QTest::lastMouseTimestamp += kGap;
  QWheelEvent event(scenePoint, window->mapToGlobal(scenePoint), QPoint(0, delta), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  event.setTimestamp(ulong(QTest::lastMouseTimestamp));
  QCoreApplication::sendEvent(window, &event);
  QTest::qWait(kGap);
}

bool scrollIntoView(QQuickItem *target) {
  // A list may make its rows anew while it scrolls: the item is watched, not trusted.
  QPointer<QQuickItem> item(target);
  QQuickItem *area = item->parentItem();
  while (area && !area->inherits("QQuickFlickable"))
    area = area->parentItem();
  if (!area)
    return whyUnreachable(item).isEmpty();
  QQuickWindow *window = item->window();
  const auto inView = [&] {
    if (!item)
      return false;
    const QRectF shown = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()))
                             .intersected(QRectF(0, 0, window->width(), window->height()));
    return shown.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
  };
  // Also past what floats over the area, such as the tab bar over a list's last rows.
  const auto covered = [&] {
    return item && whyUnreachable(item).startsWith(QStringLiteral("covered"));
  };
  // A flick carries on after the last notch: where it comes to rest counts.
  const auto settle = [&] {
    (void)QTest::qWaitFor([&] { return !area->property("moving").toBool(); }, 5000);
  };
  for (int step = 0; step < 40 && item; ++step) {
    if (inView() && !covered()) {
      settle();
      if (!item || (inView() && !covered()))
        break;
    }
    const QRectF shown = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()))
                             .intersected(QRectF(0, 0, window->width(), window->height()));
    const qreal itemMiddle = item->mapToScene(QPointF(0, item->height() / 2)).y();
    const bool above = inView() ? itemMiddle < shown.center().y()
                                : item->mapToScene(QPointF(0, 0)).y() < shown.top();
    wheel(window, shown.center(), above ? 120 : -120);
  }
  settle();
  waitUntilStill(item);
  return inView();
}

QQuickItem *scrollToText(QQuickItem *list, const QString &text) {
  QPointer<QQuickItem> area(list);
  QQuickWindow *window = area->window();
  const QRectF shown = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()))
                           .intersected(QRectF(0, 0, window->width(), window->height()));
  for (int step = 0; step < 60 && area; ++step) {
    // Found once it shows inside the area, not merely made ahead in a list's cache.
    for (QQuickItem *found = findText(window, text); found; found = nullptr)
      if (area->isAncestorOf(found) &&
          shown.contains(found->mapToScene(QPointF(found->width() / 2, found->height() / 2))))
        return found;
    wheel(window, shown.center(), -120);
  }
  return nullptr;
}

// Waits until the item stays put between two looks, as a person waits for an entrance or a
// slide to finish before pressing.
void waitUntilStill(QQuickItem *target) {
  QPointer<QQuickItem> item(target);
  const auto where = [&] {
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
  };
  QRectF before = where();
  for (int look = 0; look < 60 && item; ++look) {
    QTest::qWait(30); // the next look: a motion announces no end
    const QRectF now = where();
    if (now == before)
      return;
    before = now;
  }
}

namespace {
// As a person waits for a control that is fading in, sliding into place or still covered by a
// closing popup before pressing it: true once it can be pressed and stays put.
bool waitPressable(QQuickItem *target, QString *why) {
  QPointer<QQuickItem> item(target);
  if (item) {
    (void)QTest::qWaitFor([&] { return !item || whyUnreachable(item).isEmpty(); }, kPatienceMs);
    if (item)
      waitUntilStill(item);
  }
  if (!item) {
    if (why)
      *why = target ? QStringLiteral("went away before it could be pressed")
                    : QStringLiteral("no item");
    return false;
  }
  return reach(item, why);
}
} // namespace

bool click(QQuickItem *item, QString *why) {
  if (!waitPressable(item, why))
    return false;
  QQuickWindow *window = item->window();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreInScene(item).toPoint());
  QCoreApplication::processEvents();
  return true;
}

bool type(QQuickItem *field, const QString &text, QString *why) {
  if (!click(field, why))
    return false;
  const QQuickItem *focused = field->window()->activeFocusItem();
  // In a composite field the focus may go to an input inside it, so a focused descendant counts
  // too.
  if (!focused || !(focused == field || field->isAncestorOf(focused))) {
    if (why)
      *why = QStringLiteral("did not take the keyboard when clicked");
    return false;
  }
  // One key at a time: a whole string in one event is not how a keyboard types.
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, field->window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  QCoreApplication::processEvents();
  return true;
}

// Selects all and deletes before typing, since type() alone adds to the text already there. type()
// clicks the field again, which is harmless once it is empty.
bool retype(QQuickItem *field, const QString &text, QString *why) {
  if (!click(field, why))
    return false;
  QTest::keyClick(field->window(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field->window(), Qt::Key_Backspace);
  return type(field, text, why);
}

void tapAt(QQuickWindow *window, QPointF scenePoint) {
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, scenePoint.toPoint());
  QCoreApplication::processEvents();
}

// Goes to whatever has the focus, with no check of reach, so the caller sets the focus first.
void key(QQuickWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window, key, modifiers);
  QCoreApplication::processEvents();
}

bool drag(QQuickItem *item, QPointF from, QPointF by, QString *why) {
  if (!waitPressable(item, why))
    return false;
  QQuickWindow *window = item->window();
  const QPointF start = item->mapToScene(from);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start.toPoint());
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    QTest::mouseMove(window, (start + by * (double(i) / kSteps)).toPoint(), 16);
  }
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, (start + by).toPoint(), 16);
  QCoreApplication::processEvents();
  return true;
}

} // namespace person
