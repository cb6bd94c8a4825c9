/*
 * Creates a QML view or popup in a new engine, sets it in a framed window and waits until that
 * window is exposed. show, showFile and showPopup all close the previous view, create the object
 * and pass it to place, which gives it an owner and a spot in the scene. Lookups then walk the
 * visual tree from the window's content item or from the view. start has to run before the first
 * of them, because a Controls style cannot be changed once QML has loaded the controls.
 */
#include "support/view/view_fixture.h"

#include "support/view/qml_warnings.h"

#include <QQmlComponent>
#include <QQuickStyle>
#include <QTest>

namespace {
// The application window's frame without its screens: the same style, theme and font.
const QByteArray kFrame = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte.Ui
ApplicationWindow {
    color: Theme.frameBackground
    Material.theme: Theme.isLight ? Material.Light : Material.Dark
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.screenBackground
    Material.foreground: Theme.bodyText
    font.family: Fonts.cairo
}
)";

// Beneath a popup, the button a person presses to open it, as the application has one.
const QByteArray kOpener = R"(
import QtQuick
import QtQuick.Controls
Button {
    objectName: "popupOpener"
    property var popup
    x: 20
    y: 20
    text: "open"
    onClicked: popup.open()
}
)";

// Parents come before their children, and hidden items are kept, so item() can choose among them.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
  if (item->objectName() == name)
    found.append(item);
  for (QQuickItem *child : item->childItems())
    collect(child, name, found);
}

// A hidden item ends the descent, as nothing below it is shown either. Matching on QQuickText
// takes in types derived from Text, such as Label, but not input fields, and the text must be
// equal as a whole.
void collectShownTexts(QQuickItem *item, const QString &text, QList<QQuickItem *> &found) {
  if (!item->isVisible())
    return;
  if (item->inherits("QQuickText") && item->property("text").toString() == text)
    found.append(item);
  for (QQuickItem *child : item->childItems())
    collectShownTexts(child, text, found);
}
} // namespace

ViewFixture::ViewFixture() = default;
ViewFixture::~ViewFixture() {
  close();
}

void ViewFixture::start() {
  QQuickStyle::setStyle(QStringLiteral("Material"));
  failOnQmlWarnings();
}

// Wraps the type in a small document, so "Foo" becomes "Foo {}" after the two imports; the URL
// gives that document a name in error messages. The object returned has no parent yet: place must
// take it over.
QObject *ViewFixture::make(const QString &type, const QVariantMap &properties) {
  close();
  m_engine = std::make_unique<QQmlEngine>();
  m_engine->addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(m_engine.get());
  component.setData("import Halcyte\nimport Halcyte.Ui\n" + type.toUtf8() + " {}",
                    QUrl(QStringLiteral("qrc:/view_fixture/") + type + QStringLiteral(".qml")));
  QObject *made = component.createWithInitialProperties(properties);
  if (!made)
    qWarning().noquote() << type << "was not made:" << component.errorString();
  return made;
}

QQuickItem *ViewFixture::show(const QString &type, const QVariantMap &properties, QSize size) {
  return place(make(type, properties), properties, size) ? view() : nullptr;
}

QQuickItem *ViewFixture::showFile(const QString &path, const QVariantMap &properties, QSize size) {
  close();
  m_engine = std::make_unique<QQmlEngine>();
  m_engine->addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Halcyte/") + path));
  QObject *made = component.createWithInitialProperties(properties);
  if (!made)
    qWarning().noquote() << path << "was not made:" << component.errorString();
  return place(made, properties, size) ? view() : nullptr;
}

// Returns m_view rather than view(), which is null here because a popup is not a QQuickItem.
QObject *ViewFixture::showPopup(const QString &type, const QVariantMap &properties, QSize size) {
  return place(make(type, properties), properties, size) ? m_view : nullptr;
}

// Takes ownership of `made`. Until it has the window as parent it must be deleted by hand on
// failure; after that, closing the window deletes it. m_view is set only at the end, so it stays
// null when this returns false.
bool ViewFixture::place(QObject *made, const QVariantMap &properties, QSize size) {
  if (!made)
    return false;
  QQmlComponent frame(m_engine.get());
  frame.setData(kFrame, QUrl(QStringLiteral("qrc:/view_fixture/Frame.qml")));
  m_window.reset(qobject_cast<QQuickWindow *>(frame.create()));
  if (!m_window) {
    qWarning().noquote() << "the frame was not made:" << frame.errorString();
    delete made;
    return false;
  }
  m_window->resize(size);
  made->setParent(m_window.get()); // goes with the window
  // Keeps the QML engine's garbage collector from deleting an object the window already owns.
  QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
  if (auto *item = qobject_cast<QQuickItem *>(made)) {
    // The QObject parent set above only settles lifetime; the parent item is what puts the view
    // into the scene.
    item->setParentItem(m_window->contentItem());
    // One of the two is enough to leave the size alone: with only a width of 300 given the view
    // keeps its own height, while with neither it becomes 460 by 880 at the default size.
    if (!properties.contains(QStringLiteral("width")) &&
        !properties.contains(QStringLiteral("height")))
      item->setSize(QSizeF(size));
  } else {
    made->setProperty("parent", QVariant::fromValue(m_window->contentItem())); // a popup
    QQmlComponent opener(m_engine.get());
    opener.setData(kOpener, QUrl(QStringLiteral("qrc:/view_fixture/PopupOpener.qml")));
    auto *button = qobject_cast<QQuickItem *>(
        opener.createWithInitialProperties({{QStringLiteral("popup"), QVariant::fromValue(made)}}));
    if (!button) {
      qWarning().noquote() << "the popup's opener was not made:" << opener.errorString();
      return false;
    }
    button->setParent(m_window.get());
    button->setParentItem(m_window->contentItem());
  }
  m_window->show();
  // A window that is not exposed in time brings a warning only, and the view still counts as
  // placed.
  if (!QTest::qWaitForWindowExposed(m_window.get()))
    qWarning() << "the window was not shown";
  m_view = made;
  return true;
}

// The order matters: the objects in the window were created by the engine and must be gone before
// it is.
void ViewFixture::close() {
  m_view = nullptr;
  m_window.reset(); // the view goes with it
  m_engine.reset();
}

// Falls back to the first hidden match, so a test can also look at an item that is not shown;
// value(0) yields null for an empty list.
QQuickItem *ViewFixture::item(const QString &name) const {
  const QList<QQuickItem *> found = items(name);
  for (QQuickItem *candidate : found)
    if (candidate->isVisible())
      return candidate;
  return found.value(0);
}

QList<QQuickItem *> ViewFixture::items(const QString &name) const {
  QList<QQuickItem *> found;
  if (m_window) // popups live in the overlay, which is below the content item
    collect(m_window->contentItem(), name, found);
  return found;
}

// Searches from the view, not the window, so the list is empty while a popup is being shown.
QList<QQuickItem *> ViewFixture::shownTexts(const QString &text) const {
  QList<QQuickItem *> found;
  if (view())
    collectShownTexts(view(), text, found);
  return found;
}
