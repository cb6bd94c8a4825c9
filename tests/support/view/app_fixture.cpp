/*
 * Loads the application's QML window into a fresh engine and lets a test look things up in it by
 * object name or shown text. open() has to succeed before the waiting lookups are used, since they
 * work on the window it stores. Notices and the current tab are read as properties of items found
 * by name, so a hidden item counts as absent.
 */
#include "support/view/app_fixture.h"

#include "support/view/person.h"

#include "core/app_language.h"

#include <QTest>

AppFixture::AppFixture() = default;
AppFixture::~AppFixture() {
  close();
}

bool AppFixture::open(QSize size) {
  close();
  // As the program starts: the stored language (or HALCYTE_LANGUAGE) before the first text.
  AppLanguage::init();
  m_engine = std::make_unique<QQmlApplicationEngine>();
  m_engine->addImportPath(QStringLiteral("qrc:/"));
  m_engine->load(QUrl(QStringLiteral("qrc:/Halcyte/app/MyApp.qml")));
  // A failed load leaves no root object, so the count is 0 here and m_window stays null.
  if (m_engine->rootObjects().size() != 1) {
    qWarning() << "the application window did not load";
    return false;
  }
  m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
  if (!m_window)
    return false;
  m_window->resize(size);
  m_window->show(); // the application shows its window once it is placed
  return QTest::qWaitForWindowExposed(m_window);
}

void AppFixture::close() {
  // The window belongs to the engine and dies with it, so the pointer is cleared first.
  m_window = nullptr;
  m_engine.reset();
}

QQuickItem *AppFixture::find(const QString &name) const {
  return m_window ? person::find(m_window, name) : nullptr;
}

QQuickItem *AppFixture::reachable(const QString &name, int timeoutMs) const {
  return person::waitReachable(m_window, name, timeoutMs);
}

QQuickItem *AppFixture::reachableText(const QString &shown, int timeoutMs) const {
  return person::waitReachableText(m_window, shown, timeoutMs);
}

QQuickItem *AppFixture::scrolledTo(const QString &name, int timeoutMs) const {
  QQuickItem *item = nullptr;
  // Waits only for the item to exist, as a row outside the view cannot be reachable yet.
  if (QTest::qWaitFor([&] { return (item = find(name)) != nullptr; }, timeoutMs))
    person::scrollIntoView(item);
  // Looked up anew by name, because a list may remake its rows while scrolling.
  return reachable(name, timeoutMs);
}

QString AppFixture::notice() const {
  QQuickItem *label = find(QStringLiteral("noticeText"));
  return label ? label->property("text").toString() : QString();
}

bool AppFixture::waitForNotice(const QString &part, int timeoutMs) const {
  // An empty `part` matches at once, even with no notice.
  return QTest::qWaitFor([&] { return notice().contains(part); }, timeoutMs);
}

int AppFixture::currentTab() const {
  QQuickItem *main = find(QStringLiteral("mainScreen"));
  return main ? main->property("currentTab").toInt() : -1;
}

bool AppFixture::selectTab(int index, QString *why) const {
  const QString name = QStringLiteral("navTab%1").arg(index);
  QQuickItem *tab = reachable(name);
  if (!tab) {
    if (why)
      *why = name + QStringLiteral(" cannot be reached");
    return false;
  }
  if (!person::click(tab, why))
    return false;
  // The click only delivers the press; the tab may change later, so it is polled for up to 5
  // seconds.
  if (QTest::qWaitFor([&] { return currentTab() == index; }, 5000))
    return true;
  if (why)
    *why = QStringLiteral("tab %1 is current, not %2").arg(currentTab()).arg(index);
  return false;
}
