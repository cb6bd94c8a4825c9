// The dashboard's view: router cards are created only as they scroll into view, the lines that
// stand in for missing routers, and logout handing over to the login screen.
#include "core/api_service.h"
#include "core/app_language.h"
#include "screens/dashboard/dashboard_screen.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"
#include "ui/layout/size_class.h"

#include <QApplication>
#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Links the QML module's plugin into the test. With a static plugin nothing else refers to it, so
// without this line its types could be missing when the view is loaded.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
using json = nlohmann::ordered_json;

// Builds the server's answer. Connected routers are named "on-0", "on-1" and so on and carry a
// sync status and a port; offline ones are named "off-0" onwards and have neither. `active` ends
// up in the first stat card, which lets a test tell two answers apart.
QByteArray dashboard(int connected, int offline, bool withChart, int active = 5) {
  // Starts as an explicit array, because a default json value is null and zero routers would then
  // be sent as null instead of [].
  json routers = json::array();
  for (int i = 0; i < connected; ++i)
    routers.push_back({{"name", "on-" + std::to_string(i)},
                       {"sync_status", "synced"},
                       {"cards_count", i},
                       {"winbox_port", 8000 + i}});
  for (int i = 0; i < offline; ++i)
    routers.push_back({{"name", "off-" + std::to_string(i)}, {"cards_count", i}});
  json stats = {{"hotspot_active", active},
                {"total_cards_sold", 10},
                {"active_cards_count", 3},
                {"today_profit", 150},
                {"chart_data", json::array()}};
  if (withChart)
    stats["chart_data"] = json::parse(R"([{"day":"Mon","profit":40},{"day":"Sun","profit":80},
                                          {"day":"Sat","profit":20}])");
  json body = {{"success", true},
               {"data", {{"manager_name", "Demo"}, {"stats", stats}, {"routers", routers}}}};
  return QByteArray::fromStdString(body.dump());
}

// Stands in for the root window.
class Navigator : public QObject {
  Q_OBJECT
public:
  // Counts the calls, so a test can tell one handover from none.
  int loginShown = 0;
  // Invokable, so that QML can call it by name through a plain QObject pointer.
  Q_INVOKABLE void showLogin() { ++loginShown; }
};
} // namespace

class DashboardViewTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  // Declared after the fixture and so destroyed before it: the page goes away while the server it
  // talks to still exists.
  ViewFixture m_view;

  QQuickItem *page() const { return m_view.view(); }
  // Looked up by object name on every call instead of being stored, since each test has a page of
  // its own. It needs a shown page and gives null if the page has no such child.
  DashboardScreen *backend() const {
    return page()->findChild<DashboardScreen *>(QStringLiteral("dashboardBackend"));
  }
  QQuickItem *list() const {
    return page()->findChild<QQuickItem *>(QStringLiteral("dashboardList"));
  }

  // Shows the dashboard once the server answered with `body`.
  void show(const QByteArray &body, QSize size = ViewFixture::kAppSize) {
    // The route is set before the page is loaded, because the page fetches its data without being
    // told to.
    m_fixture.server.route("GET", "/api/mobile/v1/dashboard", ScriptedResponse::json(200, body));
    QVERIFY(m_view.showFile(QStringLiteral("screens/dashboard/DashboardScreenView.qml"), {}, size));
    QVERIFY(backend());
    // The QTRY checks keep the event loop running, which lets the answer arrive. The stat cards
    // are awaited separately because they may appear a little after loading has ended.
    QTRY_VERIFY(!backend()->loading());
    QTRY_VERIFY(!m_view.items(QStringLiteral("statCard")).isEmpty());
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    ViewFixture::start();
  }
  void init() { m_fixture.reset(); }
  // Runs after a failed test too, so a page never stays open into the next one.
  void cleanup() { m_view.close(); }

  void manyRoutersCreateOnlyTheVisibleCards() {
    show(dashboard(1200, 0, true));
    // The list stops at 999 rows although 1200 routers were sent. Counting from zero, the last
    // card is therefore "on-998", which is looked for at the end.
    QCOMPARE(list()->property("count").toInt(), 999);
    QTRY_VERIFY(!m_view.items(QStringLiteral("routerCard")).isEmpty());
    const qsizetype atTop = m_view.items(QStringLiteral("routerCard")).size();
    // The bound is loose on purpose: the exact number depends on window and card height, but
    // creating a card for every row would far exceed it.
    QVERIFY2(atTop < 30, qPrintable(QString::number(atTop)));

    // Called by name, as the list is only known here as a QQuickItem, which has no such C++
    // method.
    QMetaObject::invokeMethod(list(), "positionViewAtEnd");
    QTRY_VERIFY(list()->property("atYEnd").toBool());
    const QList<QQuickItem *> atEnd = m_view.items(QStringLiteral("routerCard"));
    QVERIFY2(atEnd.size() < 30, qPrintable(QString::number(atEnd.size())));
    qInfo("router cards alive for 999 rows: %d at the top, %d at the end", int(atTop),
          int(atEnd.size()));
    bool lastShown = false;
    for (QQuickItem *card : atEnd)
      lastShown = lastShown || card->property("name").toString() == QStringLiteral("on-998");
    QVERIFY(lastShown);
  }

  // A refresh hides the figures while it loads, then shows the new ones.
  void refreshShowsTheNewFigures() {
    show(dashboard(2, 1, true));
    QQuickItem *card = person::find(m_view.window(), QStringLiteral("statCard"));
    QVERIFY(card);
    QCOMPARE(card->property("value").toString(), QStringLiteral("5"));

    // The new answer replaces the old one before the fetch. Only the active count differs, 9
    // instead of 5.
    m_fixture.server.route("GET", "/api/mobile/v1/dashboard",
                           ScriptedResponse::json(200, dashboard(2, 1, true, 9)));
    backend()->fetch();
    // Checked without running the event loop in between, so fetch() has to set the loading state
    // and hide the figures before it returns.
    QVERIFY(backend()->loading());
    QVERIFY(!person::find(m_view.window(), QStringLiteral("statCard")));
    QVERIFY(!person::find(m_view.window(), QStringLiteral("profitChart")));
    QTRY_VERIFY(!backend()->loading());
    // Searched for again instead of using the earlier pointer, as the refresh may have replaced
    // the card.
    card = person::find(m_view.window(), QStringLiteral("statCard"));
    QVERIFY(card);
    QTRY_COMPARE(card->property("value").toString(), QStringLiteral("9"));
    QVERIFY(person::find(m_view.window(), QStringLiteral("profitChart")));
  }

  // A switch of language reads the figures' titles again in place: the cards are not made anew,
  // so their entrance does not play a second time.
  void aLanguageSwitchKeepsTheFiguresInPlace() {
    show(dashboard(2, 1, true));
    QPointer<QQuickItem> card = person::find(m_view.window(), QStringLiteral("statCard"));
    QVERIFY(card);
    QQuickItem *entrance = card->parentItem();
    QTRY_COMPARE(entrance->opacity(), 1.0);
    const auto arabic = qScopeGuard([] { AppLanguage::choose(AppLanguage::Language::Arabic); });
    AppLanguage::choose(AppLanguage::Language::English);
    m_view.engine()->retranslate();
    QVERIFY2(card, "the figure's card was made again");
    QCOMPARE(card->property("title").toString(), QStringLiteral("Online now (hotspot)"));
    QCOMPARE(entrance->opacity(), 1.0);
  }

  // Tab walks past the figures into the router cards; each focused card is scrolled into view,
  // above the tab bar, and cards that did not exist yet are made on the way.
  void tabScrollsTheFocusedRouterCardIntoView() {
    show(dashboard(40, 0, false));
    QTRY_VERIFY(!m_view.items(QStringLiteral("routerCard")).isEmpty());
    m_view.window()->requestActivate();
    QString reached;
    for (int press = 0; press < 80 && reached != QStringLiteral("on-25"); ++press) {
      person::key(m_view.window(), Qt::Key_Tab);
      QQuickItem *focused = m_view.window()->activeFocusItem();
      QVERIFY(focused);
      if (focused->objectName() != QStringLiteral("routerCard"))
        continue;
      reached = focused->property("name").toString();
      QTRY_VERIFY(!list()->property("moving").toBool());
      const qreal top = focused->mapToItem(list(), QPointF(0, 0)).y();
      QVERIFY2(
          top >= 0 && top + focused->height() <= list()->height() - 80,
          qPrintable(QStringLiteral("%1 at %2 of %3").arg(reached).arg(top).arg(list()->height())));
    }
    QCOMPARE(reached, QStringLiteral("on-25"));
  }

  // The line depends on connected routers only: two offline ones still leave it showing.
  void linesForMissingRouters_data() {
    QTest::addColumn<int>("connected");
    QTest::addColumn<int>("offline");
    QTest::addColumn<bool>("noConnectedLine");
    QTest::newRow("no routers") << 0 << 0 << true;
    QTest::newRow("only offline") << 0 << 2 << true;
    QTest::newRow("only connected") << 2 << 0 << false;
  }
  void linesForMissingRouters() {
    QFETCH(int, connected);
    QFETCH(int, offline);
    QFETCH(bool, noConnectedLine);
    show(dashboard(connected, offline, false));
    QCOMPARE(person::find(m_view.window(), QStringLiteral("noConnectedRouters")) != nullptr,
             noConnectedLine);
    // Offline routers get the same kind of card, so both numbers add up.
    QTRY_COMPARE(m_view.items(QStringLiteral("routerCard")).size(), connected + offline);
    // Without chart points the section has no chart.
    QVERIFY(person::find(m_view.window(), QStringLiteral("profitsSection")));
    QVERIFY(m_view.items(QStringLiteral("profitChart")).isEmpty());
  }

  // An expanded window: the profit chart leaves the profits and stands beside the routers, level
  // with the first card; a short list still leaves room for the whole chart inside the page.
  void anExpandedWindowShowsTheChartBesideTheRouters() {
    show(dashboard(1, 0, true), QSize(1120, 880));
    auto *sizeClass =
        m_view.engine()->singletonInstance<SizeClass *>(qmlTypeId("Halcyte.Ui", 1, 0, "SizeClass"));
    QVERIFY(sizeClass);
    sizeClass->setWindowWidth(1120);
    const auto compact = qScopeGuard([sizeClass] { sizeClass->setWindowWidth(0); });
    QTRY_COMPARE(m_view.items(QStringLiteral("profitChart")).size(), 1);
    QQuickItem *chart = m_view.item(QStringLiteral("profitChart"));
    QQuickItem *card = m_view.item(QStringLiteral("routerCard"));
    QVERIFY(chart && card);
    // Both enter sliding; where they come to rest counts.
    const auto box = [this](QQuickItem *item) {
      return item->mapRectToItem(page(), item->boundingRect());
    };
    QTRY_VERIFY2(qAbs(box(chart).top() - box(card).top()) < 1,
                 qPrintable(QStringLiteral("chart top %1, card top %2")
                                .arg(box(chart).top())
                                .arg(box(card).top())));
    const QRectF chartBox = box(chart);
    const QRectF cardBox = box(card);
    QVERIFY2(!chartBox.intersects(cardBox) && chartBox.left() > cardBox.right(),
             qPrintable(QStringLiteral("chart at %1, card ending at %2")
                            .arg(chartBox.left())
                            .arg(cardBox.right())));
    QVERIFY(chartBox.right() <= page()->width());

    QMetaObject::invokeMethod(list(), "positionViewAtEnd");
    QTRY_VERIFY(list()->property("atYEnd").toBool());
    // Once the list has come to rest (the chart may still be sliding in on a slow machine).
    const auto bottomAtEnd = [this, chart] {
      return chart->mapRectToItem(list(), chart->boundingRect()).bottom();
    };
    QTRY_VERIFY2(
        bottomAtEnd() <= list()->height(),
        qPrintable(
            QStringLiteral("chart ends at %1 of %2").arg(bottomAtEnd()).arg(list()->height())));
  }

  void logoutShowsTheLoginScreen() {
    show(dashboard(1, 0, true));
    QTRY_VERIFY(!m_view.items(QStringLiteral("profitChart")).isEmpty());
    Navigator navigator;
    page()->setProperty("navigator", QVariant::fromValue<QObject *>(&navigator));
    QQuickWindow *window = m_view.window();
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("logoutButton")));
    QCOMPARE(navigator.loginShown, 0); // asked first
    PERSON_CLICK(person::waitReachableText(window, QStringLiteral("خروج")));
    QTRY_COMPARE(navigator.loginShown, 1);
    QCOMPARE(awaitTask(ApiService::getToken()), std::nullopt);
    awaitTask(ApiService::saveToken(QStringLiteral("t")));
  }

  // The package button opens the dialog with the package's facts (it once crashed here: the
  // facts' rows were made anew under their layout as the dialog was filled).
  void packageButtonShowsThePackage() {
    json body = json::parse(dashboard(1, 0, true).toStdString());
    body["data"]["package_expires_at"] = "2027-06-30";
    body["data"]["max_users"] = 500;
    show(QByteArray::fromStdString(body.dump()));
    QQuickWindow *window = m_view.window();
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("packageButton")));
    QVERIFY(person::waitReachable(window, QStringLiteral("packageTitle")));
    QStringList shown;
    for (const QQuickItem *value : m_view.items(QStringLiteral("packageValue")))
      shown << value->property("text").toString();
    QCOMPARE(shown, (QStringList{QStringLiteral("2027-06-30"), QStringLiteral("500")}));
  }

  // Turned with the wheel to its end, the list shows its last router card whole, also when the
  // cards made on the way are not as tall as the list guessed (the heading before the first
  // offline router).
  void theWheelReachesTheLastRouterCard() {
    for (const auto &[connected, offline] : {std::pair{6, 3}, std::pair{30, 12}}) {
      show(dashboard(connected, offline, true));
      QQuickWindow *window = m_view.window();
      const QPointF middle(window->width() / 2.0, window->height() / 2.0);
      for (int notch = 0; notch < 80 && !list()->property("atYEnd").toBool(); ++notch)
        person::wheel(window, middle, -120);
      QTRY_VERIFY(!list()->property("moving").toBool());
      const QString lastName = QStringLiteral("off-%1").arg(offline - 1);
      QQuickItem *last = nullptr;
      // Cards are made as the list settles.
      QTRY_VERIFY2(([&] {
                     for (QQuickItem *card : m_view.items(QStringLiteral("routerCard")))
                       if (card->property("name").toString() == lastName)
                         last = card;
                     return last != nullptr;
                   }()),
                   qPrintable(lastName));
      QVERIFY2(person::whyUnreachable(last).isEmpty(),
               qPrintable(lastName + QStringLiteral(": ") + person::whyUnreachable(last)));
    }
  }

  // The country sheet never grows past the window, however tall: its list scrolls inside it and
  // the wheel brings its last country within reach.
  void countrySheetScrollsInsideTheWindow() {
    for (const QSize size : {QSize(460, 1500), QSize(460, 880), QSize(1024, 576)}) {
      const QString at = QStringLiteral("%1×%2: ").arg(size.width()).arg(size.height());
      show(dashboard(1, 0, false), size);
      QQuickWindow *window = m_view.window();
      PERSON_CLICK(person::waitReachable(window, QStringLiteral("currencyButton")));
      QTRY_VERIFY(person::find(window, QStringLiteral("countryRow")));
      QObject *sheet = page()->findChild<QObject *>(QStringLiteral("countrySheet"));
      QVERIFY(sheet);
      QTRY_VERIFY(sheet->property("opened").toBool());
      QQuickItem *last = m_view.items(QStringLiteral("countryRow")).last();
      QVERIFY2(person::scrollIntoView(last), qPrintable(at + person::whyUnreachable(last)));
      QVERIFY2(person::whyUnreachable(last).isEmpty(),
               qPrintable(at + person::whyUnreachable(last)));
    }
  }
};

QTEST_MAIN(DashboardViewTest)
#include "test_dashboard_view.moc"
