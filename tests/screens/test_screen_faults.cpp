// Each screen that talks to the service, hit by one broken answer after it has shown something:
// it shows the right notice and keeps what it showed (and what the operator typed) before.
#include "core/api_service.h"
#include "screens/card_designer/card_designer_screen.h"
#include "screens/cards/cards_tab.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/hotspot_designer/hotspot_designer_screen.h"
#include "screens/login/login_screen.h"
#include "screens/profile/profile_tab.h"
#include "screens/remote_devices/remote_devices_screen.h"
#include "screens/services/services_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QQuickStyle>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Prefix for the paths given to the scripted server below. A scripted answer is registered under a
// method and a full path, so registering the same pair again swaps the answer between two calls of
// one test.
const QByteArray kRoot = "/api/mobile/v1";
constexpr auto kRed = NoticeCenter::Kind::Failure;
// Routers 3 "Main" and 7 "Branch".
const QByteArray kRouters = fixture(QStringLiteral("routers.json"));

// Answers whose failure reaches the screen in different ways.
ScriptedResponse cutMidway(const QByteArray &body) {
  // The status stays 200, so the fault lies in the body alone. The cut counts bytes, not
  // characters, and integer division rounds an odd size down.
  auto response = ScriptedResponse::json(200, body);
  response.cutBodyAfter = int(body.size() / 2);
  return response;
}
// Only the named member is set; the others keep their defaults.
const ScriptedResponse kReset{.resetConnection = true};
// Status 200 with HTML: a check of the status alone would take this for a success, so the failure
// has to come from reading the body.
const ScriptedResponse kHtml = ScriptedResponse::text(
    200, "<html><body>Gateway login</body></html>", "text/html; charset=utf-8");

} // namespace

// A screen whose operation fails in a way nobody foresaw, after a wait on the service.
class FragileScreen : public ScreenBackend {
  Q_OBJECT

public:
  // Counts runs that got past the wait without throwing while the screen was still alive.
  int finished = 0;
  void run(bool fail) { launch(_run(fail)); }

private:
  // The guard is taken before the first wait, because the screen may be destroyed while the
  // request is pending; QPointer then turns null and the member is left alone. `fail` is passed by
  // value, so the coroutine keeps its own copy across the wait.
  QCoro::Task<> _run(bool fail) {
    QPointer<FragileScreen> self(this);
    co_await ApiService::getRouters();
    if (fail)
      throw std::runtime_error("answer held the token t-42");
    if (self)
      ++finished;
  }
};

// Most tests here load a good answer, script a broken one for the next call, await that operation,
// then compare the notice and the screen's state. One fixture serves every test, so each relies on
// init() having cleared what the previous one left.
class ScreenFaultsTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;

  // The one notice shown, which must begin with `start`.
  void verifyOneNotice(const QString &start, NoticeCenter::Kind kind = kRed) {
    // Checked first because first() must not be called on an empty list. A failing QCOMPARE
    // returns only from this helper: the test is marked failed, but its remaining lines still run.
    QCOMPARE(m_fixture.notices.history().size(), 1);
    const NoticeCenter::Notice &notice = m_fixture.notices.history().first();
    // Only the start is compared, since the tail may carry error text that varies; on failure the
    // full notice is printed.
    QVERIFY2(notice.text.startsWith(start), qPrintable(notice.text));
    QCOMPARE(notice.kind, kind);
  }

private Q_SLOTS:
  void initTestCase() {
    // If the server doesn't start, QVERIFY fails initTestCase and Qt Test runs none of the tests.
    QVERIFY(m_fixture.start());
    // The style has to be chosen before any Qt Quick Controls QML is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
  }
  void init() { m_fixture.reset(); }

  // It is logged by its type alone (its text may quote the service), the operator is told, and
  // the screen goes on working.
  void anUnforeseenExceptionIsLoggedAndTheScreenGoesOn() {
    m_fixture.server.route("GET", kRoot + "/routers", ScriptedResponse::json(200, kRouters));
    auto screen = m_fixture.make<FragileScreen>();
    // Must be registered before the run. The test fails if this exact message never arrives, so a
    // log line that also quoted the exception's text, with its token, would not match.
    QTest::ignoreMessage(QtWarningMsg,
                         "FragileScreen: an operation stopped on an unexpected std::runtime_error");
    screen->run(true);
    // run() hands back nothing to await, so the event loop is spun until the notice appears or the
    // wait times out.
    QTRY_COMPARE(m_fixture.notices.history().size(), 1);
    verifyOneNotice(QStringLiteral("حدث خطأ غير متوقع"));

    // The same screen is used again. `finished` reaches 1, not 2, because the failed run threw
    // before counting, and the notice count stays at 1.
    screen->run(false);
    QTRY_COMPARE(screen->finished, 1);
    QCOMPARE(m_fixture.notices.history().size(), 1);
  }

  void dashboardKeepsItsFiguresWhenTheAnswerIsCut() {
    const QByteArray body = "{\"success\":true,\"data\":{\"manager_name\":\"سامي\",\"stats\":"
                            "{\"hotspot_active\":7,\"active_cards_count\":3},\"routers\":[]}}";
    m_fixture.server.route("GET", kRoot + "/dashboard", ScriptedResponse::json(200, body));
    auto screen = m_fixture.make<DashboardScreen>();
    awaitTask(screen->_fetch());
    QCOMPARE(screen->managerName(), QStringLiteral("سامي"));

    // The body is 116 bytes, each Arabic letter taking two, so the cut falls after 58, right
    // behind "stats":. The manager's name has arrived whole, but the JSON is incomplete.
    m_fixture.server.route("GET", kRoot + "/dashboard", cutMidway(body));
    awaitTask(screen->_fetch());

    verifyOneNotice(QStringLiteral("Exception: "));
    QVERIFY(!screen->loading());
    QCOMPARE(screen->managerName(), QStringLiteral("سامي"));
    QCOMPARE(screen->hotspotActive(), QStringLiteral("7"));
  }

  void cardsTabKeepsItsBatchesWhenAPortalPageAnswers() {
    m_fixture.server.route(
        "GET", kRoot + "/batches",
        ScriptedResponse::json(200, "{\"success\":true,\"data\":[{\"batch_number\":\"B-1\","
                                    "\"created_at\":null,\"cards_count\":5}]}"));
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    QCOMPARE(tab->batchCount(), 1);

    m_fixture.server.route("GET", kRoot + "/batches", kHtml);
    awaitTask(tab->_fetchBatches());

    // This tab reports the failure as Info, unlike the default kind of the helper.
    verifyOneNotice(QStringLiteral("فشل في جلب المجموعات: Exception: "), NoticeCenter::Kind::Info);
    QVERIFY(!tab->loading());
    QCOMPARE(tab->batchCount(), 1);
  }

  void servicesTabKeepsItsPlansWhenTheSessionHasExpired() {
    m_fixture.server.route(
        "GET", kRoot + "/services",
        ScriptedResponse::json(200, "{\"success\":true,\"data\":[{\"id\":1,\"name\":\"ساعة\","
                                    "\"price\":25,\"validity_days\":1}]}"));
    auto tab = m_fixture.make<ServicesTab>();
    awaitTask(tab->_fetch());
    QCOMPARE(tab->services()->count(), 1);

    m_fixture.server.route("GET", kRoot + "/services",
                           ScriptedResponse::json(401, "{\"message\":\"Unauthenticated.\"}"));
    awaitTask(tab->_fetch());

    QCOMPARE(m_fixture.notices.history().size(), 1);
    // The whole text is compared: it ends in the status code and does not show the body's own
    // message.
    QCOMPARE(m_fixture.notices.history().first().text,
             QStringLiteral("فشل في جلب الخدمات: HTTP 401"));
    QVERIFY(!tab->loading());
    QCOMPARE(tab->services()->count(), 1);
  }

  void remoteDevicesKeepTheAddDialogWhenTheConnectionIsReset() {
    m_fixture.server.route(
        "GET", kRoot + "/remote-devices",
        ScriptedResponse::json(200, "[{\"id\":5,\"name\":\"cam\",\"local_ip\":\"10.0.0.9\","
                                    "\"local_port\":80,\"router\":{\"name\":\"Main\"},"
                                    "\"url\":\"https://r3.example/cam\"}]"));
    m_fixture.server.route("GET", kRoot + "/routers", ScriptedResponse::json(200, kRouters));
    auto screen = m_fixture.make<RemoteDevicesScreen>();
    awaitTask(screen->_load());
    QCOMPARE(screen->deviceCount(), 1);
    screen->_showAddDialog();
    // The outer spaces are deliberate: trimming that was written back to the field would fail the
    // comparison after the reset.
    screen->setNameText(QStringLiteral(" NVR "));
    screen->setIpText(QStringLiteral("10.0.0.20"));
    screen->setPortText(QStringLiteral("8000"));

    m_fixture.server.route("POST", kRoot + "/remote-devices", kReset);
    awaitTask(screen->_addDevice());

    verifyOneNotice(QStringLiteral("Exception: "));
    QVERIFY(screen->addDialogOpen());
    QCOMPARE(screen->nameText(), QStringLiteral(" NVR "));
    QCOMPARE(screen->ipText(), QStringLiteral("10.0.0.20"));
    QCOMPARE(screen->portText(), QStringLiteral("8000"));
    // The test picks no router, so this is the choice the screen made itself from the loaded list.
    QCOMPARE(screen->routerChoice(), QStringLiteral("3"));
    QCOMPARE(screen->deviceCount(), 1);
    QVERIFY(!screen->loading());
  }

  void passwordSheetStaysOpenWhenAnErrorPageAnswers() {
    auto tab = m_fixture.make<ProfileTab>();
    tab->_showChangePasswordSheet();
    ChangePasswordSheet *sheet = tab->passwordSheet();
    QVERIFY(sheet);
    sheet->setOldPassword(QStringLiteral("old pw"));
    sheet->setNewPassword(QStringLiteral("new pw"));
    sheet->setConfirmation(QStringLiteral("new pw"));
    QSignalSpy accepted(sheet, &ChangePasswordSheet::accepted);

    m_fixture.server.route(
        "POST", kRoot + "/change-password",
        ScriptedResponse::text(500, "<html>Internal Server Error</html>", "text/html"));
    awaitTask(sheet->_save());

    verifyOneNotice(QStringLiteral("Exception: "));
    // The same pointer shows the sheet was neither closed nor replaced. It is compared before the
    // sheet is read again, as a failure returns here.
    QCOMPARE(tab->passwordSheet(), sheet);
    QCOMPARE(accepted.size(), 0);
    QVERIFY(!sheet->saving());
    QCOMPARE(sheet->oldPassword(), QStringLiteral("old pw"));
    QCOMPARE(sheet->newPassword(), QStringLiteral("new pw"));
    QCOMPARE(sheet->confirmation(), QStringLiteral("new pw"));
  }

  void cardDesignerKeepsItsEditsWhenTheSaveIsReset() {
    m_fixture.server.route(
        "GET", kRoot + "/print-settings",
        ScriptedResponse::json(200, "{\"success\":true,\"data\":{\"custom_title\":\"Net\","
                                    "\"template_type\":\"classic\"}}"));
    auto screen = m_fixture.make<CardDesignerScreen>();
    awaitTask(screen->_load());
    QCOMPARE(screen->title(), QStringLiteral("Net"));
    screen->setTitle(QStringLiteral("شبكتي"));
    screen->setShowPrice(true);

    m_fixture.server.route("POST", kRoot + "/print-settings", kReset);
    awaitTask(screen->_save());

    verifyOneNotice(QStringLiteral("Exception: "));
    QVERIFY(!screen->saving());
    QCOMPARE(screen->title(), QStringLiteral("شبكتي"));
    QVERIFY(screen->showPrice());
    // Never edited, so it must still hold the loaded value, while the title and price switch hold
    // the edits.
    QCOMPARE(screen->templateType(), QStringLiteral("classic"));
  }

  void hotspotDesignerStaysOpenWhenTheAnswerIsAList() {
    m_fixture.server.route("GET", kRoot + "/routers", ScriptedResponse::json(200, kRouters));
    auto screen = m_fixture.make<HotspotDesignerScreen>();
    awaitTask(screen->_fetchRouters());
    // Row 1 is router 7, which the request body checked at the end must carry.
    screen->selectRouterAt(1);
    screen->setWelcomeText(QStringLiteral("أهلاً"));
    QSignalSpy installed(screen.get(), &HotspotDesignerScreen::installed);

    // Valid JSON with status 200, but a list rather than an object, so the fault is in the shape
    // of the answer.
    m_fixture.server.route("POST", kRoot + "/hotspot-settings", ScriptedResponse::json(200, "[]"));
    awaitTask(screen->_install());

    verifyOneNotice(QStringLiteral("فشل التثبيت: Exception: "));
    QCOMPARE(installed.size(), 0);
    QVERIFY(!screen->saving());
    QCOMPARE(screen->selectedRouterIndex(), 1);
    QCOMPARE(screen->welcomeText(), QStringLiteral("أهلاً"));
    // The first 14 bytes are exactly {"router_id":7, which holds only while that key is written
    // first and without spaces.
    QCOMPARE(m_fixture.server.lastRequest().body.left(14), QByteArray("{\"router_id\":7"));
  }

  void loginKeepsTheFieldsWhenTheConnectionIsReset() {
    // Starting without a token lets the last check show that the failed login stored none.
    awaitTask(ApiService::removeToken());
    auto screen = m_fixture.make<LoginScreen>();
    screen->setUsername(QStringLiteral("demo"));
    screen->setPassword(QStringLiteral("pw 1"));
    QSignalSpy loggedIn(screen.get(), &LoginScreen::loggedIn);

    m_fixture.server.route("POST", kRoot + "/login", kReset);
    awaitTask(screen->_login());

    QCOMPARE(m_fixture.notices.history().size(), 1);
    // A reset while logging in gets its own full sentence, without the "Exception: " prefix seen
    // on other screens.
    QCOMPARE(m_fixture.notices.history().first().text,
             QStringLiteral("تعذر الاتصال بالخادم. تأكد من الإنترنت."));
    QCOMPARE(m_fixture.notices.history().first().kind, kRed);
    QCOMPARE(loggedIn.size(), 0);
    QVERIFY(!screen->loading());
    QCOMPARE(screen->username(), QStringLiteral("demo"));
    QCOMPARE(screen->password(), QStringLiteral("pw 1"));
    QCOMPARE(awaitTask(ApiService::getToken()), std::nullopt);
  }
};

QTEST_MAIN(ScreenFaultsTest)
#include "test_screen_faults.moc"
