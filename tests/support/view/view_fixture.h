#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

// Shows one view of the Halcyte module in a window framed as the application frames its screens
// (Material style, the app's theme, palette and font), and finds its items. Acting on them is
// left to person.h.
class ViewFixture {
public:
  static constexpr QSize kAppSize{460, 880}; // the application's default window

  ViewFixture();
  ~ViewFixture();

  // For initTestCase: the Material style, and every QML warning failing the test.
  static void start();

  // Makes `type` (a view of the module, with `properties` set before it completes) and shows it
  // in a fresh window of `size`, which it fills unless `properties` give it a width or height;
  // the view item, or null with the QML errors warned. An earlier window closes first.
  QQuickItem *show(const QString &type, const QVariantMap &properties = {}, QSize size = kAppSize);
  // The same for a QML document of the module, such as "screens/dashboard/DashboardScreenView.qml".
  QQuickItem *showFile(const QString &path, const QVariantMap &properties = {},
                       QSize size = kAppSize);
  // The same for a popup of the module (a dialog or sheet), placed in the window but not opened;
  // the button "popupOpener" beneath it opens it.
  QObject *showPopup(const QString &type, const QVariantMap &properties = {},
                     QSize size = kAppSize);
  // Closes the window and lets go of the view.
  void close();

  QQmlEngine *engine() const { return m_engine.get(); }
  QQuickWindow *window() const { return m_window.get(); }
  QQuickItem *view() const { return qobject_cast<QQuickItem *>(m_view); }
  // The view's C++ side: its `backend` property.
  template <typename Backend> Backend *backend() const {
    return m_view ? m_view->property("backend").template value<Backend *>() : nullptr;
  }

  // Items are looked up along the visual tree, since the delegates of a list are no QObject
  // children of it. The item called `name` in the window, popups included, a shown one first;
  // null if none.
  QQuickItem *item(const QString &name) const;
  // Every item called `name` in the window, popups included, shown or not.
  QList<QQuickItem *> items(const QString &name) const;
  // The text items of the view showing exactly `text` that are shown, as far as their ancestors go.
  QList<QQuickItem *> shownTexts(const QString &text) const;

private:
  QObject *make(const QString &type, const QVariantMap &properties);
  bool place(QObject *made, const QVariantMap &properties, QSize size);

  std::unique_ptr<QQmlEngine> m_engine;
  std::unique_ptr<QQuickWindow> m_window;
  QObject *m_view = nullptr; // an item, or a popup
};
