// The signed-in window on a desktop: resized across the compact, medium and expanded widths with a
// sheet open it keeps every screen as it was (the sheet, its typed text, the scrolled dashboard)
// and every control it is used through stays inside the window; and the desktop shortcuts act
// when pressed as real keys. On a laptop's short window every sheet and dialog keeps its action
// row in view, and the sign-in form shows whole.
#include "support/stand_in_server.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/qml_warnings.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
// Milliseconds; the default limit for a control to become reachable, sign-in included.
constexpr int kLong = 30000;
const QString kPassword = QStringLiteral("Wide-Window-Pw-3");
} // namespace

class WideWindowTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  // Owns the root window, so m_window is borrowed and dangles once the engine is reset.
  std::unique_ptr<QQmlApplicationEngine> m_engine;
  QQuickWindow *m_window = nullptr;

  QQuickItem *find(const QString &name) { return person::find(m_window, name); }
  QQuickItem *reachable(const QString &name, int timeoutMs = kLong) {
    return person::waitReachable(m_window, name, timeoutMs);
  }
  int currentTab() { return find(QStringLiteral("mainScreen"))->property("currentTab").toInt(); }
  void selectTab(int index) {
    PERSON_CLICK(reachable(QStringLiteral("navTab%1").arg(index)));
    QTRY_COMPARE(currentTab(), index);
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    person::key(m_window, key, modifiers);
  }
  // Returns once the window has drawn a frame asked for now: what was set before it (a size, a
  // key's effects) has been laid out by then.
  bool nextFrame() {
    QSignalSpy drawn(m_window, &QQuickWindow::frameSwapped);
    m_window->update();
    return drawn.wait(10000);
  }
  void resize(QSize size) {
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    QVERIFY(nextFrame());
  }
  // The forms of the tabs that are open.
  int openForms() {
    int open = 0;
    for (const char *name : {"generateButton", "nameField", "routerBox"})
      open += countVisible(QString::fromLatin1(name));
    return open;
  }
  static QQuickItem *popupOf(QQuickItem *item) {
    while (item && !item->inherits("QQuickPopupItem"))
      item = item->parentItem();
    return item;
  }
  // The visible items called `name` below `root` (the window's popups too, from its root).
  static QList<QQuickItem *> allVisible(QQuickItem *root, const QString &name) {
    QList<QQuickItem *> found;
    if (!root->isVisible())
      return found;
    if (root->objectName() == name)
      found << root;
    for (QQuickItem *child : root->childItems())
      found << allVisible(child, name);
    return found;
  }
  int countVisible(const QString &name) {
    return int(allVisible(m_window->contentItem(), name).size());
  }

  // The scrolling area a person turns the wheel over on the tab: the one named, else the first
  // below the tab.
  static QQuickItem *scrollingArea(QQuickItem *root) {
    if (root->inherits("QQuickFlickable"))
      return root;
    for (QQuickItem *child : root->childItems())
      if (child->isVisible())
        if (QQuickItem *found = scrollingArea(child))
          return found;
    return nullptr;
  }
  // The controls inside `root` that Tab stops at, as shown now.
  static void tabStops(QQuickItem *root, QList<QQuickItem *> &found) {
    if (!root->isVisible() || !root->isEnabled())
      return;
    if (root->activeFocusOnTab())
      found << root;
    for (QQuickItem *child : root->childItems())
      tabStops(child, found);
  }
  // Empty when a person can reach the control: pressed, or for the keyboard's side of a row
  // (the row's own mouse area takes the press), pressed on that row.
  QString whyOutOfReach(QQuickItem *item) {
    const QString why = person::whyUnreachable(item);
    if (!why.startsWith(QStringLiteral("covered")))
      return why;
    QQuickItem *top = person::topmostAt(
        m_window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    return top && item->parentItem()->isAncestorOf(top) &&
                   top->mapRectToScene(QRectF(0, 0, top->width(), top->height()))
                       .contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())))
               ? QString()
               : why;
  }
  static qreal sceneBottom(QQuickItem *item) {
    return item->mapToScene(QPointF(0, item->height())).y();
  }
  static QString nameOf(QQuickItem *item) {
    while (item && item->objectName().isEmpty())
      item = item->parentItem();
    return item ? item->objectName() : QStringLiteral("?");
  }

  // Signs out from the dashboard and in again: the main screen and its tabs are made anew.
  void signInAgain() {
    press(Qt::Key_1, Qt::ControlModifier);
    QTRY_COMPARE(currentTab(), 0);
    QQuickItem *logout = find(QStringLiteral("logoutButton"));
    QVERIFY(logout);
    QVERIFY(person::scrollIntoView(logout));
    PERSON_CLICK(logout);
    PERSON_CLICK(person::waitReachableText(m_window, QStringLiteral("خروج")));
    QVERIFY(QTest::qWaitFor([&] { return find(QStringLiteral("loginCard")); }, kLong));
    PERSON_RETYPE(reachable(QStringLiteral("usernameField")), QStringLiteral("demo"));
    PERSON_RETYPE(find(QStringLiteral("passwordField")), kPassword);
    PERSON_CLICK(find(QStringLiteral("loginButton")));
    QVERIFY(reachable(QStringLiteral("navTab0")));
  }

private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(m_server.start(kPassword, &why), qPrintable(why));
    qputenv("HALCYTE_BASE_URL", m_server.baseUrl().toUtf8());
    qputenv("HALCYTE_CA_FILE", m_server.caFile().toUtf8());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    failOnQmlWarnings();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->load(QUrl(QStringLiteral("qrc:/Halcyte/app/MyApp.qml")));
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    m_window->show(); // the application shows its window once it is placed
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    PERSON_RETYPE(reachable(QStringLiteral("usernameField")), QStringLiteral("demo"));
    PERSON_RETYPE(person::find(m_window, QStringLiteral("passwordField")), kPassword);
    PERSON_CLICK(reachable(QStringLiteral("loginButton")));
    QVERIFY(reachable(QStringLiteral("navTab0")));
  }
  void cleanupTestCase() { m_engine.reset(); }
  void cleanup() {
    while (openForms() > 0 || openPopup()) {
      const int forms = openForms();
      QPointer<QQuickItem> popup = openPopup();
      press(Qt::Key_Escape);
      QTRY_VERIFY(openForms() < forms || openPopup() != popup);
    }
    resize(QSize(460, 880));
  }
  // The sheet or dialog on screen, if any (tooltips are popups too, but not modal ones).
  QQuickItem *openPopup() {
    for (QQuickItem *child : m_window->contentItem()->childItems()) {
      if (!child->inherits("QQuickOverlay"))
        continue;
      for (QQuickItem *popup : child->childItems())
        if (popup->isVisible() && popup->inherits("QQuickPopupItem") && popup->parent() &&
            popup->parent()->property("modal").toBool())
          return popup;
    }
    return nullptr;
  }
  // Empty when `item` lies wholly in the visible part of the scrolling body that holds it.
  static QString whyOutOfView(QQuickItem *item) {
    for (QQuickItem *area = item->parentItem(); area; area = area->parentItem()) {
      if (!area->inherits("QQuickFlickable"))
        continue;
      const QRectF rect = item->mapRectToItem(area, QRectF(0, 0, item->width(), item->height()));
      if (rect.top() < -0.5 || rect.bottom() > area->height() + 0.5)
        return QStringLiteral("%1 at %2–%3 of a body %4 high")
            .arg(item->objectName())
            .arg(rect.top())
            .arg(rect.bottom())
            .arg(area->height());
    }
    return {};
  }

  void resizingKeepsEveryScreensState() {
    // 599/600 and 839/840 sit on either side of the two width limits. 460×880 comes last, the same
    // size that cleanup restores.
    const QList<QSize> sizes{{700, 880},
                             {1280, 880},
                             {599, 880},
                             {600, 880},
                             {839, 880},
                             {840, 880},
                             m_window->minimumSize(),
                             {1920, 1000},
                             {460, 880}};

    // The dashboard dragged up by a good part of its height.
    selectTab(0);
    // The card shows that the dashboard's content is there, so the list has something to scroll.
    QTRY_VERIFY(find(QStringLiteral("routerCard")));
    QQuickItem *list = find(QStringLiteral("dashboardList"));
    QVERIFY(list);
    QString why;
    // Starts low on the list to leave room for moving 400 pixels up.
    QVERIFY2(person::drag(list, QPointF(list->width() / 2, list->height() * 0.7), QPointF(0, -400),
                          &why),
             qPrintable(why));
    // The list may glide on after the release; its offset is final only once it stops moving.
    QTRY_VERIFY(!list->property("moving").toBool());
    const qreal scrolled = list->property("contentY").toReal();
    // The top of a list view need not be at 0, so the distance is taken from originY: with an
    // origin of -20, contentY has to pass 80.
    QVERIFY2(scrolled > list->property("originY").toReal() + 100,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(scrolled)
                            .arg(list->property("originY").toReal())
                            .arg(list->property("contentHeight").toReal())
                            .arg(list->height())));

    // A generation sheet open on the cards tab, with a prefix typed.
    selectTab(1);
    // The pointer is kept so that the loop can show that the tab is the same item and was not
    // rebuilt.
    QQuickItem *cardsTab = find(QStringLiteral("cardsTab"));
    PERSON_CLICK(reachable(QStringLiteral("generateCardsButton")));
    QQuickItem *prefix = reachable(QStringLiteral("prefixField"));
    PERSON_RETYPE(prefix, QStringLiteral("wide7"));
    QQuickItem *sheet = popupOf(prefix);
    QVERIFY(sheet);

    for (const QSize &size : sizes) {
      const QString at = QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
      resize(size);
      const bool wide = size.width() >= 600;
      // Same pointers, not merely same names: a rebuilt tab or field would have lost its state.
      QCOMPARE(find(QStringLiteral("cardsTab")), cardsTab);
      QCOMPARE(find(QStringLiteral("prefixField")), prefix);
      QCOMPARE(prefix->property("text").toString(), QStringLiteral("wide7"));
      // The sheet spans a phone-shaped window; on a wider one it is at most 640, centred.
      QCOMPARE(popupOf(prefix), sheet);
      // At 700 wide the sheet becomes 640 with x at 30, so its centre is 350; at 599 it is 599
      // wide with x at 0. The width is awaited first because the centre depends on it.
      QTRY_COMPARE(sheet->width(), qMin<qreal>(size.width(), 640));
      QCOMPARE(sheet->x() + sheet->width() / 2, size.width() / 2.0);
      // The sheet's bottom edge stays on the bottom edge of the window.
      QTRY_COMPARE(sheet->y() + sheet->height(), qreal(size.height()));
      QVERIFY2(person::whyUnreachable(prefix).isEmpty(),
               qPrintable(at + QStringLiteral(": ") + person::whyUnreachable(prefix)));
      QQuickItem *generate = find(QStringLiteral("generateButton"));
      // In a low window the button can lie below the visible part of the sheet, so it is scrolled
      // to before it is checked.
      QVERIFY2(person::scrollIntoView(generate), qPrintable(at));
      QVERIFY2(person::whyUnreachable(generate).isEmpty(),
               qPrintable(at + QStringLiteral(": ") + person::whyUnreachable(generate)));
      QCOMPARE(find(QStringLiteral("navRail")) != nullptr, wide);
    }

    // Closed, the tabs are reached through the bar or the rail at every width, and the dashboard
    // is still where it was scrolled to.
    press(Qt::Key_Escape);
    QTRY_VERIFY(!find(QStringLiteral("generateButton")));
    for (const QSize &size : sizes) {
      resize(size);
      const QString at = QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
      for (const QString &name :
           {QStringLiteral("printerButton"), QStringLiteral("generateCardsButton"),
            QStringLiteral("navTab0"), QStringLiteral("navTab4")}) {
        // Looked up afresh at each size, since the bar and the rail replace one another at 600.
        QQuickItem *item = find(name);
        QVERIFY2(item, qPrintable(at + QStringLiteral(": no ") + name));
        QVERIFY2(person::whyUnreachable(item).isEmpty(),
                 qPrintable(at + QStringLiteral(" ") + name + QStringLiteral(": ") +
                            person::whyUnreachable(item)));
      }
    }
    selectTab(0);
    // The offset has to survive both the tab changes and two rounds of resizing.
    QTRY_COMPARE(list->property("contentY").toReal(), scrolled);
  }

  // The window a first start makes on the commonest laptop screens (80 % of 1366 × 768 and of
  // 1280 × 720): each sheet and dialog opens with its main action where a person can press it
  // at once, without scrolling; and Tab through a sheet's fields keeps the focused one in view.
  void shortWindowShowsEveryMainAction() {
    const struct {
      int tab;
      const char *opener;
      const char *action; // its objectName, or else
      const char *shown;  // the text it shows
    } rows[] = {
        {1, "generateCardsButton", "generateButton", nullptr},
        {1, "printBatchButton", "batchPrintStart", nullptr},
        {1, "printerButton", "printerRefreshButton", nullptr},
        {2, "addServiceButton", "saveButton", nullptr},
        {3, "addButton", "confirmAddButton", nullptr},
        {4, "profileOption1", "savePasswordButton", nullptr},
        {0, "packageButton", nullptr, "حسناً"},
        {0, "resetChip", nullptr, "تأكيد Reset"},
    };
    for (const QSize size : {QSize(1093, 614), QSize(1024, 576)}) {
      resize(size);
      for (const auto &row : rows) {
        const QString action = QString::fromUtf8(row.action ? row.action : row.shown);
        const QString at =
            QStringLiteral("%1×%2 %3: ").arg(size.width()).arg(size.height()).arg(action);
        selectTab(row.tab);
        // The page may be scrolled away from what opens the sheet; the sheet itself is not.
        if (QQuickItem *shown = find(QString::fromLatin1(row.opener)))
          person::scrollIntoView(shown);
        QQuickItem *opener = reachable(QString::fromLatin1(row.opener));
        QVERIFY2(opener, qPrintable(at + QStringLiteral("cannot reach ") + row.opener +
                                    QStringLiteral(": ") +
                                    person::whyUnreachable(find(QString::fromLatin1(row.opener)))));
        PERSON_CLICK(opener);
        // A shown text belongs to its button.
        const auto shownAction = [&] {
          QQuickItem *item = row.action ? find(action) : person::findText(m_window, action);
          while (item && item->metaObject()->indexOfSignal("clicked()") < 0)
            item = item->parentItem();
          return item;
        };
        QVERIFY2(QTest::qWaitFor([&] { return shownAction() && openPopup(); }, 5000),
                 qPrintable(at + QStringLiteral("did not open")));
        // Risen and settled, the action is where a person can press it.
        QQuickItem *button = shownAction();
        QVERIFY2(QTest::qWaitFor([&] { return person::whyUnreachable(button).isEmpty(); }, 5000),
                 qPrintable(at + person::whyUnreachable(button)));
        QSignalSpy clicked(button, SIGNAL(clicked()));
        PERSON_CLICK(button);
        QCOMPARE(clicked.count(), 1);
        // The action closes its popup, or leaves it open (a dialog that asks next): Escape then.
        for (int tries = 0; tries < 5 && openPopup(); ++tries) {
          if (!QTest::qWaitFor([&] { return !openPopup(); }, 300))
            press(Qt::Key_Escape);
        }
        QTRY_VERIFY2(!openPopup(), qPrintable(at + QStringLiteral("stays open")));
      }
    }

    // Tab from the first field of the generation sheet to its button.
    selectTab(1);
    PERSON_CLICK(reachable(QStringLiteral("generateCardsButton")));
    QQuickItem *count = reachable(QStringLiteral("countField"));
    PERSON_CLICK(count);
    QStringList visited;
    for (int presses = 0; presses < 20; ++presses) {
      press(Qt::Key_Tab);
      QQuickItem *focused = m_window->activeFocusItem();
      QVERIFY(focused);
      QTRY_VERIFY2(whyOutOfView(focused).isEmpty(), qPrintable(whyOutOfView(focused)));
      QVERIFY2(person::whyUnreachable(focused).isEmpty(),
               qPrintable(person::whyUnreachable(focused)));
      QQuickItem *named = focused;
      while (named && named->objectName().isEmpty())
        named = named->parentItem();
      visited << (named ? named->objectName() : QString());
      if (visited.last() == QStringLiteral("generateButton"))
        break;
    }
    QVERIFY2(visited.contains(QStringLiteral("usernameOnlySwitch")),
             qPrintable(visited.join(u' ')));
    QCOMPARE(visited.last(), QStringLiteral("generateButton"));
  }

  // The sign-in form on the same windows: the whole card is in view as the screen opens, and a
  // person signs in from it without scrolling.
  void shortWindowSignsInWithoutScrolling() {
    for (const QSize size : {QSize(1093, 614), QSize(1024, 576)}) {
      const QString at = QStringLiteral("%1×%2: ").arg(size.width()).arg(size.height());
      resize(size);
      selectTab(0);
      // Pointed at first: the tooltip of the tab just chosen leaves with the pointer.
      if (QQuickItem *shown = find(QStringLiteral("logoutButton"))) {
        person::scrollIntoView(shown);
        QTest::mouseMove(
            m_window,
            shown->mapToScene(QPointF(shown->width() / 2, shown->height() / 2)).toPoint());
      }
      PERSON_CLICK(reachable(QStringLiteral("logoutButton")));
      PERSON_CLICK(person::waitReachableText(m_window, QStringLiteral("خروج")));
      QVERIFY2(QTest::qWaitFor([&] { return find(QStringLiteral("loginCard")); }, kLong),
               qPrintable(at + QStringLiteral("no sign-in screen")));
      QQuickItem *card = find(QStringLiteral("loginCard"));
      QVERIFY2(QTest::qWaitFor([&] { return person::whyUnreachable(card).isEmpty(); }, 5000),
               qPrintable(at + QStringLiteral("the card: ") + person::whyUnreachable(card)));
      for (const char *name : {"usernameField", "passwordField", "rememberBox", "loginButton"}) {
        QQuickItem *control = find(QString::fromLatin1(name));
        QVERIFY2(control && person::whyUnreachable(control).isEmpty(),
                 qPrintable(at + QString::fromLatin1(name) + QStringLiteral(": ") +
                            person::whyUnreachable(control)));
      }
      PERSON_RETYPE(find(QStringLiteral("usernameField")), QStringLiteral("demo"));
      PERSON_RETYPE(find(QStringLiteral("passwordField")), kPassword);
      PERSON_CLICK(find(QStringLiteral("loginButton")));
      QVERIFY2(reachable(QStringLiteral("navTab0")),
               qPrintable(at + QStringLiteral("not signed in")));
    }
  }

  // On a laptop's short window, every tab's last control is reached by turning the wheel and by
  // pressing Tab, each focused control scrolled into view on the way; the tabs of a session
  // signed in again (made anew) as well as the first.
  void shortWindowReachesEveryTabsLastControl() {
    const struct {
      int tab;
      const char *name;
      const char *area; // the scrolling area's objectName, or the tab's first one
    } tabs[] = {{0, "dashboardTab", "dashboardList"},
                {1, "cardsTab", nullptr},
                {2, "servicesTab", "servicesList"},
                {3, "remoteDevicesTab", "deviceList"},
                {4, "profileTab", nullptr}};
    for (int session = 0; session < 2; ++session) {
      for (const QSize size : {QSize(1024, 576), QSize(460, 880)}) {
        resize(size);
        for (const auto &row : tabs) {
          const QString at = QStringLiteral("session %1, %2×%3 %4: ")
                                 .arg(session + 1)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(row.name);
          // By its shortcut: a rail item's tooltip stays while the pointer rests on it.
          press(static_cast<Qt::Key>(Qt::Key_1 + row.tab), Qt::ControlModifier);
          QTRY_COMPARE(currentTab(), row.tab);
          QQuickItem *tab = find(QString::fromLatin1(row.name));
          QVERIFY2(tab, qPrintable(at));
          QQuickItem *area = nullptr;
          QVERIFY2(QTest::qWaitFor(
                       [&] {
                         area = row.area ? person::find(tab, QString::fromLatin1(row.area))
                                         : scrollingArea(tab);
                         return area != nullptr;
                       },
                       kLong),
                   qPrintable(at + QStringLiteral("no scrolling area")));
          QTest::qWait(1000); // the tab's entrance
          const QPointF middle = area->mapToScene(QPointF(area->width() / 2, area->height() / 2));

          // Turned to its end, the lowest control there can be pressed.
          for (int notch = 0; notch < 60 && !area->property("atYEnd").toBool(); ++notch)
            person::wheel(m_window, middle, -120);
          QTRY_VERIFY(!area->property("moving").toBool());
          QVERIFY2(
              area->property("atYEnd").toBool(),
              qPrintable(at + QStringLiteral("the wheel stopped at %1 of %2")
                                  .arg(area->property("contentY").toReal() -
                                       area->property("originY").toReal())
                                  .arg(area->property("contentHeight").toReal() - area->height())));
          QList<QQuickItem *> stops;
          tabStops(area, stops);
          QVERIFY2(!stops.isEmpty(), qPrintable(at + QStringLiteral("no controls")));
          QQuickItem *last =
              *std::max_element(stops.begin(), stops.end(), [](QQuickItem *a, QQuickItem *b) {
                return sceneBottom(a) < sceneBottom(b);
              });
          const QString lastName = nameOf(last);
          QVERIFY2(whyOutOfReach(last).isEmpty(),
                   qPrintable(at + lastName + QStringLiteral(": ") + whyOutOfReach(last)));

          // A list may make the row anew on the way: the last stop is known by its place.
          const auto placeOf = [area](QQuickItem *item) {
            QQuickItem *content = area->property("contentItem").value<QQuickItem *>();
            return qRound(item->mapToItem(content, QPointF(0, 0)).y() -
                          area->property("originY").toReal());
          };
          const int lastPlace = placeOf(last);

          // Back at the top, Tab walks down to it (round the window's controls, from wherever the
          // keyboard was).
          for (int notch = 0; notch < 60 && !area->property("atYBeginning").toBool(); ++notch)
            person::wheel(m_window, middle, 120);
          QTRY_VERIFY(!area->property("moving").toBool());
          QStringList visited;
          bool reached = false;
          for (int presses = 0; presses < 80 && !reached; ++presses) {
            press(Qt::Key_Tab);
            QQuickItem *focused = m_window->activeFocusItem();
            QVERIFY(focused);
            visited << nameOf(focused);
            if (!area->isAncestorOf(focused))
              continue;
            QTRY_VERIFY2(whyOutOfView(focused).isEmpty(), qPrintable(at + whyOutOfView(focused)));
            QTRY_VERIFY2(
                whyOutOfReach(focused).isEmpty(),
                qPrintable(at + visited.last() + QStringLiteral(": ") + whyOutOfReach(focused)));
            reached = nameOf(focused) == lastName && qAbs(placeOf(focused) - lastPlace) <= 1;
          }
          QVERIFY2(reached, qPrintable(at + QStringLiteral("Tab never reached ") + lastName +
                                       QStringLiteral(": ") + visited.join(u' ')));
        }
      }
      if (session == 0)
        signInAgain();
    }
  }

  void shortcutsByRealKeys() {
    for (int tab : {4, 0, 3, 1, 2}) {
      press(static_cast<Qt::Key>(Qt::Key_1 + tab), Qt::ControlModifier);
      QTRY_COMPARE(currentTab(), tab);
    }

    // Ctrl+N opens the tab's own "new" form, once; Escape closes it.
    const struct {
      int tab;
      const char *opens;
    } news[] = {{1, "generateButton"}, {2, "nameField"}, {3, "routerBox"}};
    for (const auto &row : news) {
      const QString opens = QString::fromLatin1(row.opens);
      press(static_cast<Qt::Key>(Qt::Key_1 + row.tab), Qt::ControlModifier);
      QTRY_COMPARE(currentTab(), row.tab);
      QVERIFY(nextFrame());
      press(Qt::Key_N, Qt::ControlModifier);
      QVERIFY2(reachable(opens), row.opens);
      press(Qt::Key_N, Qt::ControlModifier);
      QVERIFY(nextFrame()); // a second form would be on screen by then
      QCOMPARE(countVisible(opens), 1);
      press(Qt::Key_Escape);
      QTRY_VERIFY2(!find(opens), row.opens);
    }
    // The dashboard and the profile have nothing to make.
    for (int tab : {0, 4}) {
      press(static_cast<Qt::Key>(Qt::Key_1 + tab), Qt::ControlModifier);
      QTRY_COMPARE(currentTab(), tab);
      press(Qt::Key_N, Qt::ControlModifier);
      QVERIFY(nextFrame());
      for (const char *form : {"generateButton", "nameField", "routerBox"})
        QVERIFY2(!find(QString::fromLatin1(form)), form);
    }

    // F5 reloads the tab in front, and only that one.
    const struct {
      int tab;
      const char *backend;
      const char *signal;
    } reloads[] = {{0, "dashboardBackend", SIGNAL(refreshingChanged())},
                   {1, "cardsBackend", SIGNAL(loadingChanged())},
                   {2, "servicesBackend", SIGNAL(loadingChanged())},
                   {3, "remoteDevicesBackend", SIGNAL(loadingChanged())}};
    for (const auto &row : reloads) {
      press(static_cast<Qt::Key>(Qt::Key_1 + row.tab), Qt::ControlModifier);
      QTRY_COMPARE(currentTab(), row.tab);
      QList<std::shared_ptr<QSignalSpy>> spies;
      for (const auto &other : reloads) {
        QObject *backend = m_window->findChild<QObject *>(QString::fromLatin1(other.backend));
        QVERIFY2(backend, other.backend);
        spies << std::make_shared<QSignalSpy>(backend, other.signal);
      }
      QVERIFY(nextFrame());
      press(Qt::Key_F5);
      for (qsizetype i = 0; i < spies.size(); ++i) {
        if (reloads[i].tab == row.tab)
          QTRY_VERIFY2(spies[i]->count() > 0, reloads[i].backend);
        else
          QVERIFY2(spies[i]->isEmpty(), reloads[i].backend);
      }
      // The reload ends before the next row's key.
      QObject *front = m_window->findChild<QObject *>(QString::fromLatin1(row.backend));
      const char *busy = row.tab == 0 ? "refreshing" : "loading";
      QTRY_VERIFY_WITH_TIMEOUT(!front->property(busy).toBool(), 30000);
    }
  }
};

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("halcyte"));
  QApplication::setApplicationName(QStringLiteral("halcyte"));
  WideWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_wide_window.moc"
