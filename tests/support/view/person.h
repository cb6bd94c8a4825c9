#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

// Acts on a window as a person does: a control is used only where it can be seen and reached —
// visible, enabled, wholly inside the window and not covered by anything at the point pressed —
// and then only through real mouse and key events sent to the window at that point.
namespace person {

// The visible item called `objectName` anywhere in the window, popups included; null if none.
QQuickItem *find(QQuickWindow *window, const QString &objectName);
// The same, below `root` only.
QQuickItem *find(QQuickItem *root, const QString &objectName);

// The visible item showing exactly `text` (its `text` property), the topmost first; null if none.
QQuickItem *findText(QQuickWindow *window, const QString &text);

// Waits until the item called `objectName` (or showing `text`) can be pressed by a person and
// returns it; null when it did not come within `timeoutMs`.
QQuickItem *waitReachable(QQuickWindow *window, const QString &objectName, int timeoutMs = 30000);
QQuickItem *waitReachableText(QQuickWindow *window, const QString &text, int timeoutMs = 30000);

// Empty when a person could press `item` at its centre; otherwise what stands in the way.
QString whyUnreachable(QQuickItem *item);

// The item that would take a press at `scenePoint`: the topmost visible, enabled item there that
// takes mouse input or has a pointer handler, with modal popups blocking what lies beneath them.
QQuickItem *topmostAt(QQuickWindow *window, QPointF scenePoint);

// One notch of the mouse wheel at `scenePoint` (120 up, -120 down), stamped as a real wheel's
// events are, on the clock of QTest's mouse events: a Flickable works out the speed of a turn
// from the time between notches and ignores a notch that takes no time.
void wheel(QQuickWindow *window, QPointF scenePoint, int delta);

// Turns the mouse wheel over the scrolling area that holds `item` until the item is wholly in
// view, as a person scrolls to a field below the fold; false when it cannot be brought there.
bool scrollIntoView(QQuickItem *item);

// Turns the wheel over the scrolling area `area` until an item of it shows `text`, and returns
// that item; null when the end came first.
QQuickItem *scrollToText(QQuickItem *area, const QString &text);

// Waits until the item stays put between two looks, as a person waits for an entrance or a
// slide to finish (up to about two seconds).
void waitUntilStill(QQuickItem *item);

// Presses and releases the left button at the item's centre once it can be reached and has come
// to rest (an entrance or a closing popup is waited out, up to a few seconds); false (with the
// reason in `why`) when it cannot be reached, in which case nothing is sent.
bool click(QQuickItem *item, QString *why = nullptr);
// Clicks the field, then types `text` key by key.
bool type(QQuickItem *field, const QString &text, QString *why = nullptr);
// Selects all text of the focused field and types `text` over it.
bool retype(QQuickItem *field, const QString &text, QString *why = nullptr);
// Taps the window at `scenePoint` whatever lies there, as a person taps a control drawn disabled
// to find that nothing happens. Pressing a control goes through click().
void tapAt(QQuickWindow *window, QPointF scenePoint);
// One key to whatever has the keyboard.
void key(QQuickWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Drags with the left button from the item's point `from` (item coordinates) by `by`, once the
// item can be reached as for click().
bool drag(QQuickItem *item, QPointF from, QPointF by, QString *why = nullptr);

} // namespace person

// Fails the running test when the item cannot be pressed as a person would, else clicks it.
#define PERSON_CLICK(item)                                                                         \
  do {                                                                                             \
    QString why_;                                                                                  \
    QQuickItem *item_ = (item);                                                                    \
    QVERIFY2(item_, "no such item: " #item);                                                       \
    QVERIFY2(person::click(item_, &why_), qPrintable(QStringLiteral(#item ": ") + why_));          \
  } while (false)

#define PERSON_TYPE(field, text)                                                                   \
  do {                                                                                             \
    QString why_;                                                                                  \
    QQuickItem *field_ = (field);                                                                  \
    QVERIFY2(field_, "no such field: " #field);                                                    \
    QVERIFY2(person::type(field_, (text), &why_), qPrintable(QStringLiteral(#field ": ") + why_)); \
  } while (false)

#define PERSON_RETYPE(field, text)                                                                 \
  do {                                                                                             \
    QString why_;                                                                                  \
    QQuickItem *field_ = (field);                                                                  \
    QVERIFY2(field_, "no such field: " #field);                                                    \
    QVERIFY2(person::retype(field_, (text), &why_),                                                \
             qPrintable(QStringLiteral(#field ": ") + why_));                                      \
  } while (false)
