/*
 * Answers accessibility queries for Qt Quick's single-line text inputs with what the screen shows.
 * install() registers a factory, which makes an interface for each matching item. The interface
 * keeps no copy of the field's state: it reads the item's properties by name at each query, so a
 * changed echo mode takes effect at once. Value, character count and text ranges share one
 * displayed string, and requests to select, move the cursor or take focus are handed to the item.
 */
#include "app/text_field_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// TextInput's echo modes; anything but Normal hides what was typed.
constexpr int kEchoNormal = 0;

bool hidesText(const QObject *object) {
  return object->property("echoMode").toInt() != kEchoNormal;
}

class TextFieldInterface : public QAccessibleObject,
                           public QAccessibleTextInterface,
                           public QAccessibleActionInterface {
public:
  explicit TextFieldInterface(QQuickItem *item) : QAccessibleObject(item) {}

  // ---- QAccessibleInterface
  QWindow *window() const override { return item()->window(); }

  QAccessibleInterface *parent() const override {
    QQuickWindow *window = item()->window();
    QQuickItem *content = window ? window->contentItem() : nullptr;
    // Skip the items that are not in the accessibility tree, as Qt Quick does.
    for (QQuickItem *p = item()->parentItem(); p; p = p->parentItem()) {
      // The content item stands for the window itself, so the climb ends here with the window's
      // interface.
      if (p == content)
        return QAccessible::queryAccessibleInterface(window);
      if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(p))
        return iface;
    }
    return nullptr;
  }
  QAccessibleInterface *child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    switch (t) {
    // The first non-empty text wins: the given name, then the caption, then the placeholder. With
    // the first two empty and a placeholder of "Phone", the field is announced as "Phone".
    case QAccessible::Name: {
      // Qt Quick reads a hidden field's given name as empty once a screen reader runs; the kit's
      // fields also keep it as their `caption`.
      for (const QVariant &name :
           {attached(QStringLiteral("Accessible.name")), item()->property("caption"),
            item()->property("placeholderText")})
        if (!name.toString().isEmpty())
          return name.toString();
      return QString();
    }
    case QAccessible::Description:
      return attached(QStringLiteral("Accessible.description")).toString();
    case QAccessible::Value:
      return shown();
    default:
      return QString();
    }
  }

  QRect rect() const override {
    const QQuickItem *i = item();
    // Opacity is tested apart from visibility because a fully transparent item still counts as
    // visible in Qt Quick.
    if (!i->window() || !i->isVisible() || qFuzzyIsNull(i->opacity()))
      return QRect();
    const QPointF topLeft = i->mapToGlobal(QPointF(0, 0));
    return QRect(topLeft.toPoint(), QSize(int(i->width()), int(i->height())));
  }

  QAccessible::Role role() const override { return QAccessible::EditableText; }

  QAccessible::State state() const override {
    QAccessible::State s;
    const QQuickItem *i = item();
    s.editable = !i->property("readOnly").toBool();
    s.readOnly = !s.editable;
    s.passwordEdit = hidesText(object());
    s.focusable = i->activeFocusOnTab() || i->isEnabled();
    s.focused = i->hasActiveFocus();
    s.disabled = !i->isEnabled();
    s.selectableText = true;
    if (!i->window() || !i->window()->isVisible() || !i->isVisible() || qFuzzyIsNull(i->opacity()))
      s.invisible = true;
    return s;
  }

  // Each base class sits at its own address inside the object, and a void pointer cannot be
  // adjusted later, so the cast to the requested interface has to happen here.
  void *interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::ActionInterface)
      return static_cast<QAccessibleActionInterface *>(this);
    return QAccessibleObject::interface_cast(type);
  }

  // ---- QAccessibleTextInterface: offsets run over what is shown
  void selection(int index, int *start, int *end) const override {
    *start = *end = 0;
    // A field has at most one selection; any other index, or no selection, leaves both offsets at
    // 0.
    if (index == 0 && selectionCount() == 1) {
      *start = item()->property("selectionStart").toInt();
      *end = item()->property("selectionEnd").toInt();
    }
  }
  // Equal ends mean nothing is selected, while 2 and 5 make one selection of three characters.
  int selectionCount() const override {
    return item()->property("selectionStart").toInt() != item()->property("selectionEnd").toInt()
               ? 1
               : 0;
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { QMetaObject::invokeMethod(item(), "deselect"); }
  void setSelection(int, int start, int end) override {
    QMetaObject::invokeMethod(item(), "select", Q_ARG(int, start), Q_ARG(int, end));
  }
  int cursorPosition() const override { return item()->property("cursorPosition").toInt(); }
  void setCursorPosition(int position) override { item()->setProperty("cursorPosition", position); }
  QString text(int start, int end) const override {
    const QString s = shown();
    // A start outside the shown text or a reversed range gives an empty string, but an end past
    // the last character is merely cut short by mid(): with five bullets, 3 to 9 returns two.
    if (start < 0 || end < start || start > s.size())
      return QString();
    return s.mid(start, end - start);
  }
  int characterCount() const override { return int(shown().size()); }
  QRect characterRect(int offset) const override {
    QRectF local;
    if (!QMetaObject::invokeMethod(item(), "positionToRectangle", Q_RETURN_ARG(QRectF, local),
                                   Q_ARG(int, offset)))
      return QRect();
    // The item answers in its own coordinates; the corner is mapped to the screen and the size
    // kept.
    return QRectF(item()->mapToGlobal(local.topLeft()), local.size()).toRect();
  }
  int offsetAtPoint(const QPoint &point) const override {
    const QPointF local = item()->mapFromGlobal(QPointF(point));
    int offset = -1;
    QMetaObject::invokeMethod(item(), "positionAt", Q_RETURN_ARG(int, offset),
                              Q_ARG(qreal, local.x()), Q_ARG(qreal, local.y()));
    return offset;
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int *start, int *end) const override {
    *start = *end = offset;
    return QString();
  }

  // ---- QAccessibleActionInterface
  QStringList actionNames() const override {
    // Focus is the one action on offer, and a disabled item cannot take it.
    return item()->isEnabled() ? QStringList{setFocusAction()} : QStringList();
  }
  void doAction(const QString &name) override {
    if (name == setFocusAction())
      item()->forceActiveFocus(Qt::OtherFocusReason);
  }
  QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
  // The cast is unchecked: it relies on the factory passing in nothing but text inputs, which are
  // QQuickItems.
  QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

  // What the field shows: bullets while hidden, the text itself once the operator reveals it.
  QString shown() const { return item()->property("displayText").toString(); }

  QVariant attached(const QString &name) const {
    // Accessible.name is an attached property, which a plain property() call does not reach.
    // QQmlProperty resolves it through the item's QML context, so an item without a context yields
    // an invalid variant, read as empty text.
    QQmlContext *context = qmlContext(item());
    if (!context)
      return QVariant();
    const QQmlProperty property(item(), name, context);
    return property.isValid() ? property.read() : QVariant();
  }
};

// Every single-line text field gets this interface: whether a field hides its text can change
// after the interface is made (the interface is made as soon as the field is created, before its
// echo mode is set, and the sign-in form can reveal the password).
QAccessibleInterface *textFieldFactory(const QString &, QObject *object) {
  // The class is private to Qt Quick, so it is matched by name, which also catches types derived
  // from it. Null leaves the object to the other factories.
  if (!object || !object->inherits("QQuickTextInput"))
    return nullptr;
  return new TextFieldInterface(static_cast<QQuickItem *>(object));
}

} // namespace

namespace TextFieldAccessible {

void install() {
  QAccessible::installFactory(&textFieldFactory);
}

} // namespace TextFieldAccessible
