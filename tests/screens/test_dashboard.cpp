// The dashboard's logic against a scripted server: fetches and their failures, overlapping
// fetches, reset, currency change, package values, copying a router's address and logout.
#include "core/api_service.h"
#include "core/build_settings.h"
#include "core/preferences.h"
#include "core/secure_store.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/login/login_screen.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
using json = nlohmann::ordered_json;
// The route() calls and the paths() comparisons share these constants, so an expected path is the
// same text the scripted server matches on.
const QByteArray kDashboardPath = "/api/mobile/v1/dashboard";
const QByteArray kResetPath = "/api/mobile/v1/dashboard/reset";
const QByteArray kCurrencyPath = "/api/mobile/v1/change-currency";
// Notices are checked by kind as well as by text. SuccessDark and Success are different kinds:
// reset and copying an address must give the first, a currency change the second.
constexpr auto kRed = NoticeCenter::Kind::Failure;
constexpr auto kDarkGreen = NoticeCenter::Kind::SuccessDark;
constexpr auto kGreen = NoticeCenter::Kind::Success;

// Builds a successful dashboard answer. The stats leave out the month's profit and the day's data
// use, so tests can see the fallback figures for absent keys. routers goes in as given.
QByteArray dashboardBody(const QString &manager, int active, json routers = json::array(),
                         json extra = json::object()) {
  json data = {{"manager_name", manager.toStdString()},
               {"stats",
                {{"hotspot_active", active},
                 {"total_cards_sold", 120},
                 {"active_cards_count", 33},
                 {"today_profit", 150},
                 {"currency", "EGP"}}},
               {"routers", routers}};
  // update() replaces whole top-level keys and does not merge inside them. An extra with its own
  // "stats" therefore drops the five figures above, currency included, while {"max_users":500} is
  // simply added beside them.
  data.update(extra);
  return QByteArray::fromStdString(json{{"success", true}, {"data", data}}.dump());
}

} // namespace

// Server, notices and platform live in the one fixture shared by all tests and are reset before
// each test. Screens are made inside the test and die with it, so no figures carry over from one
// test to the next.
class DashboardTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;

  // Returns a screen that has finished one fetch. The answer is queued before the request goes
  // out, and awaitTask returns only when the fetch is over, so callers can check figures at once.
  // That first GET stays in the server's record, so tests that compare paths() afterwards call
  // server.clear() first.
  std::unique_ptr<DashboardScreen> fetchedScreen(const QByteArray &body) {
    m_fixture.server.enqueue(ScriptedResponse::json(200, body));
    auto screen = m_fixture.make<DashboardScreen>();
    awaitTask(screen->_fetch());
    return screen;
  }
  // Lists the recorded requests in order as "METHOD path", for example "GET
  // /api/mobile/v1/dashboard". Comparing the whole list catches an extra or misplaced request as
  // well as an absent one.
  QList<QByteArray> paths() const {
    QList<QByteArray> list;
    for (const RecordedRequest &r : m_fixture.server.requests())
      list.append(r.method + ' ' + r.path);
    return list;
  }

private Q_SLOTS:
  // If the fixture cannot start, the failed QVERIFY here makes Qt Test skip the test functions
  // instead of running each without a server.
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() { m_fixture.reset(); }

  void firstFetchShowsTheData() {
    auto screen = m_fixture.make<DashboardScreen>();
    QVERIFY(screen->loading());
    QVERIFY(!screen->hasData());
    // Before any answer the screen shows this stand-by name; the fetched name has to replace it
    // below.
    QCOMPARE(screen->managerName(), QStringLiteral("المدير المحترف"));

    m_fixture.server.enqueue(ScriptedResponse::json(200, dashboardBody(QStringLiteral("سامي"), 7)));
    awaitTask(screen->_fetch());
    QCOMPARE(paths(), QList<QByteArray>{"GET " + kDashboardPath});
    QVERIFY(!screen->loading());
    QVERIFY(screen->hasData());
    QCOMPARE(screen->managerName(), QStringLiteral("سامي"));
    QCOMPARE(screen->hotspotActive(), QStringLiteral("7"));
    QCOMPARE(screen->cardsSold(), QStringLiteral("120"));
    QCOMPARE(screen->activeCards(), QStringLiteral("33"));
    QVERIFY(screen->hasProfits());
    QCOMPARE(screen->todayProfit(), QStringLiteral("150 EGP"));
    // The body has no month figure, so the amount falls back to 0.0 but still takes the currency
    // from the stats. Today's data likewise falls back to 0.0 GB.
    QCOMPARE(screen->monthProfit(), QStringLiteral("0.0 EGP"));
    QCOMPARE(screen->todayData(), QStringLiteral("0.0 GB"));
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // An answer that reports success but has no "data" ends the loading state without counting as
  // data, and it is not treated as a failure: no notice appears.
  void successWithoutDataShowsNoData() {
    auto screen = fetchedScreen(R"({"success":true})");
    QVERIFY(!screen->loading());
    QVERIFY(!screen->hasData());
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // Each row pairs an answer with the start of its notice: a bad status shows the code and raw
  // body, success false shows the server's own message, and a lost connection shows an exception
  // text.
  void failedFetchKeepsTheFiguresAndShowsTheMessage_data() {
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("status 500") << ScriptedResponse::json(500, R"({"message":"boom"})")
                                << R"(HTTP 500: {"message":"boom"})";
    QTest::newRow("success false")
        << ScriptedResponse::json(200, R"({"success":false,"message":"انتهت الجلسة"})")
        << "انتهت الجلسة";
    QTest::newRow("dropped") << ScriptedResponse{.dropConnection = true} << "Exception: ";
  }
  void failedFetchKeepsTheFiguresAndShowsTheMessage() {
    QFETCH(ScriptedResponse, answer);
    QFETCH(QString, message);
    // A good fetch comes first so that there are figures to lose; the name and the 7 must survive
    // the failing second fetch.
    auto screen = fetchedScreen(dashboardBody(QStringLiteral("سامي"), 7));
    // A route, since the network layer may send a GET again after a dropped connection.
    m_fixture.server.route("GET", kDashboardPath, answer);
    awaitTask(screen->_fetch());
    QVERIFY(!screen->loading());
    QCOMPARE(screen->managerName(), QStringLiteral("سامي"));
    QCOMPARE(screen->hotspotActive(), QStringLiteral("7"));
    QCOMPARE(m_fixture.notices.history().size(), 1);
    // Only the start is compared because the dropped row gives just the "Exception: " prefix; what
    // follows it is left open.
    QVERIFY2(m_fixture.notices.history().first().text.startsWith(message),
             qPrintable(m_fixture.notices.history().first().text));
    QCOMPARE(m_fixture.notices.history().first().kind, kRed);
  }

  // With the token gone the fetch must stop before the network: no request reaches the server, and
  // the notice comes from the client alone.
  void noTokenIsReported() {
    awaitTask(ApiService::removeToken());
    auto screen = m_fixture.make<DashboardScreen>();
    awaitTask(screen->_fetch());
    QVERIFY(!screen->hasData());
    QCOMPARE(m_fixture.server.requests().size(), 0);
    QCOMPARE(m_fixture.notices.history().first().text,
             QStringLiteral("لا يوجد توكن دخول (Token Not Found)"));
  }

  // A pull during a fetch starts a second fetch; the answer that arrives last is shown.
  void pullDuringAFetch() {
    auto slow = ScriptedResponse::json(200, dashboardBody(QStringLiteral("slow"), 1));
    slow.delayMs = 400;
    m_fixture.server.enqueue(slow);
    m_fixture.server.enqueue(ScriptedResponse::json(200, dashboardBody(QStringLiteral("fast"), 2)));
    auto screen = m_fixture.make<DashboardScreen>();
    QSignalSpy refreshing(screen.get(), &DashboardScreen::refreshingChanged);
    screen->fetch();
    // The queue hands out answers in request order. Waiting for the first request before
    // refreshing ties the slow answer to fetch() and the fast one to refresh().
    QVERIFY(m_fixture.server.waitForRequests(1));
    screen->refresh();
    // The flag must be up as soon as refresh() returns, before its request has been answered.
    QVERIFY(screen->refreshing());
    QVERIFY(m_fixture.server.waitForRequests(2));
    QTRY_COMPARE(screen->managerName(), QStringLiteral("fast"));
    QVERIFY(!screen->refreshing());
    QVERIFY(!screen->loading());
    // The older fetch answers about 400 ms after its request and still overwrites the newer
    // figures, so the name goes from "fast" to "slow".
    QTRY_COMPARE(screen->managerName(), QStringLiteral("slow"));
    QCOMPARE(screen->hotspotActive(), QStringLiteral("1"));
    // One change to on and one to off, both from the pull. The slow answer of the plain fetch
    // arrives later and must not touch the flag.
    QCOMPARE(refreshing.size(), 2);
  }

  // The late answer is a 500, which would raise a notice on an open screen. An empty history at
  // the end therefore shows that the destroyed screen's fetch did nothing more.
  void screenClosedDuringAFetchIsLeftAlone() {
    auto slow = ScriptedResponse::json(500, "{}");
    slow.delayMs = 200;
    m_fixture.server.enqueue(slow);
    auto screen = m_fixture.make<DashboardScreen>();
    // Taken before the request so the wait below looks for exactly one further answer, whatever
    // the counter already holds.
    const int answered = m_fixture.server.answersSent();
    screen->fetch();
    QVERIFY(m_fixture.server.waitForRequests(1));
    // Destroys the screen while its request is still unanswered; the 200 ms delay leaves time for
    // this.
    screen.reset();
    // Once the late answer has gone out, a probe's round trip comes after the client took it.
    QTRY_COMPARE(m_fixture.server.answersSent(), answered + 1);
    QVERIFY(m_fixture.afterEarlierRequests());
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  void resetSuccessFetchesAgain() {
    auto screen = fetchedScreen(dashboardBody(QStringLiteral("a"), 1));
    // Drops the record of the first GET, so the list compared below holds only what the reset
    // itself sends.
    m_fixture.server.clear();
    m_fixture.server.route("POST", kResetPath, ScriptedResponse::json(200, R"({"success":true})"));
    m_fixture.server.route("GET", kDashboardPath,
                           ScriptedResponse::json(200, dashboardBody(QStringLiteral("b"), 0)));
    // The spy is made after the first fetch, so it counts only the reset. Two signals mean that
    // loading stays on from the POST through the following GET; switching off between them would
    // give four.
    QSignalSpy loading(screen.get(), &DashboardScreen::loadingChanged);
    awaitTask(screen->_reset());
    QCOMPARE(paths(), (QList<QByteArray>{"POST " + kResetPath, "GET " + kDashboardPath}));
    QCOMPARE(loading.size(), 2); // on, then off when the new figures are in
    QVERIFY(!screen->loading());
    QCOMPARE(screen->managerName(), QStringLiteral("b"));
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text,
             QStringLiteral("تم إعادة تعيين الإحصائيات بنجاح ✓"));
    QCOMPARE(m_fixture.notices.history().first().kind, kDarkGreen);
  }

  // The second row has the text "true" where a boolean belongs, and it must count as failure. The
  // first row carries a server message that must not reach the notice, since every row expects the
  // same fixed text.
  void resetFailureKeepsTheFigures_data() {
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::newRow("500 with success false")
        << ScriptedResponse::json(500, R"({"success":false,"message":"server says no"})");
    QTest::newRow("success as text") << ScriptedResponse::json(200, R"({"success":"true"})");
    QTest::newRow("dropped") << ScriptedResponse{.dropConnection = true};
  }
  void resetFailureKeepsTheFigures() {
    QFETCH(ScriptedResponse, answer);
    auto screen = fetchedScreen(dashboardBody(QStringLiteral("a"), 4));
    m_fixture.server.clear();
    // A single queued answer is enough: the POST is expected exactly once, even when the
    // connection drops, and no GET may follow a failed reset.
    m_fixture.server.enqueue(answer);
    awaitTask(screen->_reset());
    QCOMPARE(paths(), QList<QByteArray>{"POST " + kResetPath});
    QVERIFY(!screen->loading());
    QCOMPARE(screen->hotspotActive(), QStringLiteral("4"));
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, QStringLiteral("فشل إعادة التعيين"));
    QCOMPARE(m_fixture.notices.history().first().kind, kRed);
  }

  void currencyChange() {
    auto screen = fetchedScreen(dashboardBody(QStringLiteral("a"), 1));
    m_fixture.server.clear();
    m_fixture.server.route(
        "POST", kCurrencyPath,
        ScriptedResponse::json(200, R"({"success":true,"data":{"currency":"ILS"}})"));
    m_fixture.server.route("GET", kDashboardPath,
                           ScriptedResponse::json(200, dashboardBody(QStringLiteral("a"), 1)));
    const int palestine = 9;
    // Countries are chosen by position, so this confirms that row 9 is the intended one before it
    // is used. A reordered table fails here instead of in the request body.
    QCOMPARE(screen->countries()[palestine].toMap().value("name").toString(),
             QStringLiteral("فلسطين"));
    screen->chooseCountry(palestine);
    QVERIFY(screen->loading());
    // chooseCountry() gives no task to await, so the test waits for both the POST and the GET it
    // triggers, then for loading to end.
    QVERIFY(m_fixture.server.waitForRequests(2));
    QTRY_VERIFY(!screen->loading());
    QCOMPARE(paths(), (QList<QByteArray>{"POST " + kCurrencyPath, "GET " + kDashboardPath}));
    // Both sides are parsed, so spacing or escaped Arabic letters in the sent body make no
    // difference.
    QCOMPARE(json::parse(m_fixture.server.requests().first().body.toStdString()),
             json::parse(R"({"country":"فلسطين","currency":"ILS"})"));
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, QStringLiteral("تم تحديث العملة إلى ILS"));
    QCOMPARE(m_fixture.notices.history().first().kind, kGreen);
  }

  // Calls the awaitable form with name and currency directly. After a 422 there must be no GET,
  // loading must be off, and the notice must be the fixed text, not the server's "no".
  void currencyFailureDoesNotFetch() {
    auto screen = fetchedScreen(dashboardBody(QStringLiteral("a"), 1));
    m_fixture.server.clear();
    m_fixture.server.route("POST", kCurrencyPath,
                           ScriptedResponse::json(422, R"({"success":false,"message":"no"})"));
    awaitTask(screen->_chooseCountry(QStringLiteral("مصر"), QStringLiteral("EGP")));
    QCOMPARE(paths(), QList<QByteArray>{"POST " + kCurrencyPath});
    QVERIFY(!screen->loading());
    QCOMPARE(m_fixture.notices.history().first().text, QStringLiteral("فشل تحديث العملة"));
    QCOMPARE(m_fixture.notices.history().first().kind, kRed);
  }

  // Pins the size and order of the table, because chooseCountry() takes an index into it. The
  // subtitle joins currency code and symbol, as in "EGP - ج.م".
  void countryTable() {
    auto screen = m_fixture.make<DashboardScreen>();
    const QVariantList countries = screen->countries();
    QCOMPARE(countries.size(), 18);
    const QVariantMap first = countries.first().toMap();
    QCOMPARE(first.value("name").toString(), QStringLiteral("مصر"));
    QCOMPARE(first.value("flag").toString(), QStringLiteral("🇪🇬"));
    QCOMPARE(first.value("subtitle").toString(), QStringLiteral("EGP - ج.م"));
    QCOMPARE(countries[9].toMap().value("subtitle").toString(), QStringLiteral("ILS - ₪"));
    QCOMPARE(countries.last().toMap().value("currency").toString(), QStringLiteral("TND"));
  }

  // The two Arabic texts differ by one letter: "غير محدد" means not specified and stands for an
  // absent value, "غير محدود" means unlimited and stands for a limit of zero, whether sent as the
  // number 0 or the string "0".
  void packageValues_data() {
    QTest::addColumn<QString>("extra"); // empty: before any data
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QString>("limit");
    QTest::newRow("before data") << ""
                                 << "غير محدد"
                                 << "غير محدد";
    QTest::newRow("missing") << "{}"
                             << "غير محدد"
                             << "غير محدد";
    QTest::newRow("0") << R"({"max_users":0,"package_expires_at":"2025-01-31"})"
                       << "2025-01-31"
                       << "غير محدود";
    QTest::newRow("\"0\"") << R"({"max_users":"0"})"
                           << "غير محدد"
                           << "غير محدود";
    QTest::newRow("500") << R"({"max_users":500})"
                         << "غير محدد"
                         << "500";
  }
  void packageValues() {
    QFETCH(QString, extra);
    QFETCH(QString, expiry);
    QFETCH(QString, limit);
    // An empty extra means no fetch at all, while "{}" means a fetch whose answer lacks the
    // package keys. Both must end in the same texts.
    auto screen = extra.isEmpty()
                      ? m_fixture.make<DashboardScreen>()
                      : fetchedScreen(dashboardBody(QStringLiteral("a"), 1, json::array(),
                                                    json::parse(extra.toStdString())));
    QCOMPARE(screen->packageExpiry(), expiry);
    QCOMPARE(screen->packageCardLimit(), limit);
  }

  // Sends 1202 routers: one failed, 1200 synced, and one without a sync_status, which must count
  // as offline. At most 999 connected ones are kept, so the model has 999 + 2 = 1001 rows.
  void routerOrder() {
    json routers = json::array();
    routers.push_back({{"name", "off-1"}, {"sync_status", "failed"}, {"cards_count", 1}});
    for (int i = 0; i < 1200; ++i)
      routers.push_back(
          {{"name", "on-" + std::to_string(i)}, {"sync_status", "synced"}, {"cards_count", i}});
    routers.push_back({{"name", "off-2"}, {"cards_count", 2}});
    auto screen = fetchedScreen(dashboardBody(QStringLiteral("a"), 1, routers));
    DashboardRouterModel *model = screen->routers();
    QCOMPARE(model->connectedCount(), 999);
    QCOMPARE(model->offlineCount(), 2);
    QCOMPARE(model->rowCount(), 1001);
    auto at = [&](int row, int role) { return model->data(model->index(row), role); };
    QCOMPARE(at(0, DashboardRouterModel::NameRole).toString(), QStringLiteral("on-0"));
    QCOMPARE(at(998, DashboardRouterModel::NameRole).toString(), QStringLiteral("on-998"));
    QCOMPARE(at(998, DashboardRouterModel::CardsTextRole).toString(), QStringLiteral("998 كرت"));
    // "off-1" came first in the answer but must follow the connected routers, which take rows 0 to
    // 998. Among themselves the offline ones keep their order, and only the first of them has
    // FirstOfflineRole set.
    QCOMPARE(at(999, DashboardRouterModel::NameRole).toString(), QStringLiteral("off-1"));
    QVERIFY(at(999, DashboardRouterModel::FirstOfflineRole).toBool());
    QVERIFY(!at(1000, DashboardRouterModel::FirstOfflineRole).toBool());
    QCOMPARE(at(1000, DashboardRouterModel::ConnectedRole).toBool(), false);
  }

  // A refresh with the same chart leaves the chart alone (no redraw, no change animation); a
  // different one, a point that is not a number included, replaces it.
  void chartReplacedOnlyWhenItChanges() {
    // Passing "stats" as the extra replaces the default stats entirely, leaving just today's
    // profit and the chart points.
    const auto withChart = [](json points) {
      return dashboardBody(QStringLiteral("a"), 1, json::array(),
                           {{"stats", {{"today_profit", 1}, {"chart_data", points}}}});
    };
    const json twoDays = json::parse(R"([{"day":"Mon","profit":40},{"day":"Tue","profit":"x"}])");
    auto screen = fetchedScreen(withChart(twoDays));
    QCOMPARE(screen->chart()->count(), 2);
    // The spy stays on this one chart object through all three later fetches, so its count is
    // cumulative: 0 after the same points, 1 after Monday goes from 40 to 41, 2 after the chart
    // empties.
    QSignalSpy changed(screen->chart(), &ProfitChart::changed);

    m_fixture.server.enqueue(ScriptedResponse::json(200, withChart(twoDays)));
    awaitTask(screen->_fetch());
    QCOMPARE(changed.count(), 0);

    m_fixture.server.enqueue(ScriptedResponse::json(
        200, withChart(json::parse(R"([{"day":"Mon","profit":41},{"day":"Tue","profit":"x"}])"))));
    awaitTask(screen->_fetch());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(screen->chart()->points().value(0).y(), 41.0);

    // An answer without data clears the chart, and that counts as a change too.
    m_fixture.server.enqueue(ScriptedResponse::json(200, R"({"success":true})"));
    awaitTask(screen->_fetch());
    QCOMPARE(changed.count(), 2);
    QVERIFY(!screen->chart()->hasPoints());
  }

  // The port is written as JSON text so that the number 8291, the string "9001" and null stay
  // distinct; an empty text leaves the key out. An empty copied column means that copying must be
  // refused.
  void copyAddress_data() {
    QTest::addColumn<QString>("port"); // JSON
    QTest::addColumn<QString>("copied");
    const QString host = QString::fromUtf8(BuildSettings::remoteAccessHost);
    QTest::newRow("integer") << "8291" << host + ":8291";
    QTest::newRow("string") << "\"9001\"" << host + ":9001";
    QTest::newRow("null") << "null"
                          << "";
    QTest::newRow("absent") << ""
                            << "";
  }
  void copyAddress() {
    QFETCH(QString, port);
    QFETCH(QString, copied);
    json router = {{"name", "R"}, {"sync_status", "pending"}, {"cards_count", 1}};
    if (!port.isEmpty())
      router["winbox_port"] = json::parse(port.toStdString());
    auto screen = fetchedScreen(dashboardBody(QStringLiteral("a"), 1, json::array({router})));
    // Something is already on the clipboard, so the refused cases can show that it was left as it
    // was.
    m_fixture.platform.copied = {QStringLiteral("earlier")};
    screen->copyRouterAddress(0);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    const NoticeCenter::Notice notice = m_fixture.notices.history().first();
    if (copied.isEmpty()) {
      QCOMPARE(m_fixture.platform.copied, QStringList{QStringLiteral("earlier")});
      QCOMPARE(notice.text, QStringLiteral("عنوان الدخول غير متوفر لهذا الراوتر"));
      QCOMPARE(notice.kind, kRed);
    } else {
      QCOMPARE(m_fixture.platform.copied.last(), copied);
      QCOMPARE(notice.text, QStringLiteral("تم نسخ عنوان Winbox: ") + copied);
      QCOMPARE(notice.kind, kDarkGreen);
      QCOMPARE(notice.durationMs, 2000);
    }
  }

  // Logout forgets the token only: the login screen that follows fills the remembered fields.
  void logoutKeepsTheRememberedFields() {
    Preferences prefs;
    prefs.setBool(QStringLiteral("remember_me"), true);
    prefs.setString(QStringLiteral("saved_username"), QStringLiteral("demo"));
    awaitTask(SecureStore::write(QStringLiteral("saved_password"), QStringLiteral("pw-1")));

    auto screen = m_fixture.make<DashboardScreen>();
    QSignalSpy loggedOut(screen.get(), &DashboardScreen::loggedOut);
    // logout() only opens the question. The signal must not come until the answer is yes.
    screen->logout();
    QVERIFY(screen->logoutQuestion()->isOpen());
    QCOMPARE(loggedOut.size(), 0);
    screen->logoutQuestion()->answer(true);
    QTRY_COMPARE(loggedOut.size(), 1);
    QCOMPARE(awaitTask(ApiService::getToken()), std::nullopt);
    // Logging out is purely local: no connection to the server is ever opened in this test.
    QCOMPARE(m_fixture.server.connectionCount(), 0);

    // A new login screen has no state of its own, so the name, password and tick it shows must
    // come from what was stored before the logout.
    LoginScreen login;
    awaitTask(login._loadSavedCredentials());
    QCOMPARE(login.username(), QStringLiteral("demo"));
    QCOMPARE(login.password(), QStringLiteral("pw-1"));
    QVERIFY(login.rememberMe());
  }
};

// Supplies main() with an application object, which the awaited tasks and timed waits need for
// their events. The moc include below is required because a Q_OBJECT class is defined in this
// .cpp.
QTEST_MAIN(DashboardTest)
#include "test_dashboard.moc"
