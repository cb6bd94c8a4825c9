// The hotspot designer against a scripted server: which router is chosen and sent, the install
// body byte for byte, what an install leaves behind in each outcome, and the card's side.
#include "core/api_service.h"
#include "core/build_settings.h"
#include "screens/hotspot_designer/hotspot_designer_screen.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Drives the designer screen without its view and checks what it sends and what it tells the
// operator. A test scripts the server's answer for a path, awaits the task the screen returns,
// then reads the recorded requests, the notice history and the screen's state. One fixture serves
// the whole run and is reset before each test and data row. An install needs a router with an id,
// so the install tests begin with readyScreen(), where the fetch is done and its traces are
// cleared.
const QByteArray kRoutersPath = "/api/mobile/v1/routers";
const QByteArray kInstallPath = "/api/mobile/v1/hotspot-settings";
// The ids 3 and 7 differ from the list positions 0 and 1, so sending a position in place of an id
// would show. The null name makes the list fall back to its own label.
const QByteArray kTwoRouters =
    R"({"success":true,"data":[{"id":3,"name":"Main"},{"id":7,"name":null}]})";
constexpr auto kRed = NoticeCenter::Kind::Failure;
constexpr auto kGreenAccent = NoticeCenter::Kind::Success;

// The body an untouched screen sends for `router`, in its fixed key order.
QByteArray defaultBody(int router) {
  // The phone comes from the build settings, so the expected body follows whatever number the
  // build carries. The other values are written out and must change together with the screen's
  // defaults.
  return QByteArray(R"({"router_id":)") + QByteArray::number(router) +
         R"(,"template_id":0,"is_username_only":true,"primary_color":"ff18ffff",)"
         R"("welcome_text":"أهلاً وسهلاً بك في شبكتنا","contact_phone":")" +
         QByteArray(BuildSettings::defaultContactPhone) + R"(","logo_url":""})";
}
} // namespace

class HotspotDesignerTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;

  // A screen whose two routers have arrived, with a clean record of requests and notices.
  std::unique_ptr<HotspotDesignerScreen> readyScreen() {
    m_fixture.server.route("GET", kRoutersPath, ScriptedResponse::json(200, kTwoRouters));
    auto screen = m_fixture.make<HotspotDesignerScreen>();
    // The fetch has to finish before the record is cleared; otherwise its GET would still be in
    // the list, and waitForRequests(1) in a later step could be met by it instead of by the
    // install.
    awaitTask(screen->_fetchRouters());
    m_fixture.server.clear();
    m_fixture.notices.clearHistory();
    return screen;
  }
  QList<RecordedRequest> installs() const {
    QList<RecordedRequest> found;
    // Filtering by method and path keeps a router fetch from being counted as an install.
    for (const RecordedRequest &request : m_fixture.server.requests())
      if (request.method == "POST" && request.path == kInstallPath)
        found.append(request);
    return found;
  }
  nlohmann::ordered_json sentBody() const {
    const QList<RecordedRequest> sent = installs();
    // With no install, or more than one, this gives a JSON null, so the caller's is_object() check
    // fails instead of a body being picked at random.
    if (sent.size() != 1)
      return nullptr;
    // The ordered type keeps the keys as they were sent, so a changed key order still shows when
    // the body is dumped.
    return nlohmann::ordered_json::parse(sent.first().body.toStdString());
  }
  void expectOneNotice(const QString &text, NoticeCenter::Kind kind) {
    // The size is compared first because first() must not be called on an empty list. A failed
    // comparison returns from this helper only; the test is marked as failed, but its next lines
    // still run.
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, text);
    QCOMPARE(m_fixture.notices.history().first().kind, kind);
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() { m_fixture.reset(); }

  // ---- routers --------------------------------------------------------------------------------

  void firstRouterChosenAndSentUntouched() {
    m_fixture.server.route("GET", kRoutersPath, ScriptedResponse::json(200, kTwoRouters));
    auto screen = m_fixture.make<HotspotDesignerScreen>();
    // A new screen already counts as loading, with -1 for no choice, before any fetch has been
    // started here.
    QVERIFY(screen->loadingRouters());
    QCOMPARE(screen->selectedRouterIndex(), -1);
    awaitTask(screen->_fetchRouters());

    QVERIFY(!screen->loadingRouters());
    QCOMPARE(screen->selectedRouterIndex(), 0);
    QCOMPARE(screen->selectedRouterId(), std::optional<qint64>(3));
    RouterChoices *routers = screen->routers();
    QCOMPARE(routers->rowCount(), 2);
    QCOMPARE(routers->data(routers->index(0), RouterChoices::LabelRole).toString(),
             QStringLiteral("Main"));
    QCOMPARE(routers->data(routers->index(1), RouterChoices::LabelRole).toString(),
             QStringLiteral("Unknown Router"));
    QVERIFY(m_fixture.notices.history().isEmpty());

    m_fixture.server.route("POST", kInstallPath,
                           ScriptedResponse::json(200, R"({"success":true})"));
    awaitTask(screen->_install());
    QCOMPARE(installs().size(), 1);
    // Compared as raw bytes, not as parsed JSON, so key order, spacing and the unescaped Arabic
    // text all count.
    QCOMPARE(installs().first().body, defaultBody(3));
  }

  // Each row edits the untouched design one way; only the named key may change in the body.
  void installBody_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("expected"); // the key's value as JSON text
    QTest::newRow("user and password") << "userPass"
                                       << "is_username_only" << QByteArray("false");
    // Switching away and back must leave the same value as never having switched.
    QTest::newRow("back to one code") << "userPassThenCode"
                                      << "is_username_only" << QByteArray("true");
    // The colour goes out as eight lowercase hex digits with alpha first: opaque #FF4081 becomes
    // ffff4081.
    QTest::newRow("pink circle") << "pink"
                                 << "primary_color" << QByteArray(R"("ffff4081")");
    QTest::newRow("purple circle") << "purple"
                                   << "primary_color" << QByteArray(R"("ffe040fb")");
    // The logo address is trimmed, so blanks alone become an empty string. The welcome text and
    // the phone, in the rows below, keep their blanks and line break exactly as typed.
    QTest::newRow("blank-only logo") << "blankLogo"
                                     << "logo_url" << QByteArray("\"\"");
    QTest::newRow("logo with blanks around")
        << "paddedLogo"
        << "logo_url" << QByteArray("\"https://cdn.example/l.png\"");
    QTest::newRow("welcome as typed") << "welcome"
                                      << "welcome_text" << QByteArray(R"("  أهلاً   بك \n")");
    QTest::newRow("phone as typed") << "phone"
                                    << "contact_phone" << QByteArray(R"(" 0100 200 300 ")");
    QTest::newRow("HUD template") << "hud"
                                  << "template_id" << QByteArray("2");
    // Position 1 in the list is the router with id 7, and the id is what must be sent.
    QTest::newRow("second router") << "secondRouter"
                                   << "router_id" << QByteArray("7");
  }
  void installBody() {
    QFETCH(QString, edit);
    QFETCH(QString, key);
    QFETCH(QByteArray, expected);
    auto screen = readyScreen();
    // These are separate ifs, not an else chain: userPassThenCode passes through this one and the
    // next, setting the option to false and then back to true.
    if (edit == u"userPass" || edit == u"userPassThenCode")
      screen->setUsernameOnly(false);
    if (edit == u"userPassThenCode")
      screen->setUsernameOnly(true);
    if (edit == u"pink")
      screen->chooseColor(4);
    if (edit == u"purple")
      screen->chooseColor(1);
    if (edit == u"blankLogo")
      screen->setLogoUrl(QStringLiteral("   \t "));
    if (edit == u"paddedLogo")
      screen->setLogoUrl(QStringLiteral("  https://cdn.example/l.png \n"));
    if (edit == u"welcome")
      screen->setWelcomeText(QStringLiteral("  أهلاً   بك \n"));
    if (edit == u"phone")
      screen->setContactPhone(QStringLiteral(" 0100 200 300 "));
    if (edit == u"hud")
      screen->chooseTemplate(2);
    if (edit == u"secondRouter")
      screen->selectRouterAt(1);

    m_fixture.server.route("POST", kInstallPath,
                           ScriptedResponse::json(200, R"({"success":true})"));
    awaitTask(screen->_install());
    nlohmann::ordered_json body = sentBody();
    QVERIFY(body.is_object());
    nlohmann::ordered_json expectedBody = nlohmann::ordered_json::parse(defaultBody(3).data());
    // Assigning to a key that is already there keeps its place in an ordered object. For the HUD
    // row template_id turns from 0 to 2 and stays second, so comparing the dumps checks both the
    // values and the key order.
    expectedBody[key.toStdString()] = nlohmann::ordered_json::parse(expected.toStdString());
    QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(expectedBody.dump()));
  }

  // Without a router nothing goes out, however the list came to be empty.
  void noRouterNothingSent_data() {
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<QString>("fetchNotice"); // empty: none
    QTest::newRow("server error") << ScriptedResponse::json(500, "down")
                                  << QStringLiteral("فشل في جلب الراوترات: HTTP 500: down");
    QTest::newRow("refusal without message")
        << ScriptedResponse::json(200, R"({"success":false})")
        << QStringLiteral("فشل في جلب الراوترات: خطأ غير معروف");
    // An empty or null list is a valid answer: the fetch raises no notice, and the operator hears
    // of it only when pressing install.
    QTest::newRow("empty list") << ScriptedResponse::json(200, R"({"success":true,"data":[]})")
                                << QString();
    QTest::newRow("null data") << ScriptedResponse::json(200, R"({"success":true,"data":null})")
                               << QString();
    // The list does hold a router here, but without an id there is nothing to send, so install
    // must treat it like no choice.
    QTest::newRow("first router without id")
        << ScriptedResponse::json(200, R"({"success":true,"data":[{"id":null,"name":"A"}]})")
        << QString();
  }
  void noRouterNothingSent() {
    QFETCH(ScriptedResponse, answer);
    QFETCH(QString, fetchNotice);
    m_fixture.server.route("GET", kRoutersPath, answer);
    auto screen = m_fixture.make<HotspotDesignerScreen>();
    awaitTask(screen->_fetchRouters());
    QVERIFY(!screen->loadingRouters());
    QStringList expected;
    if (!fetchNotice.isEmpty())
      expected.append(fetchNotice);
    // The request to choose a router comes last because install is pressed after the fetch. The
    // server error row therefore expects two notices in this order, and the empty list row expects
    // just this one.
    expected.append(QStringLiteral("الرجاء اختيار الراوتر أولاً"));

    // Watches for the saving state being entered and left again within the call, which a look at
    // saving() afterwards would miss.
    QSignalSpy saving(screen.get(), &HotspotDesignerScreen::savingChanged);
    awaitTask(screen->_install());
    QVERIFY(installs().isEmpty());
    QCOMPARE(saving.count(), 0);
    QStringList shown;
    for (const auto &notice : m_fixture.notices.history()) {
      shown.append(notice.text);
      QCOMPARE(notice.kind, kRed);
    }
    QCOMPARE(shown, expected);
  }

  void withoutTokenRoutersFailByName() {
    awaitTask(ApiService::removeToken());
    auto screen = m_fixture.make<HotspotDesignerScreen>();
    awaitTask(screen->_fetchRouters());
    // The missing token is noticed before anything reaches the server, and its error text ends up
    // behind the usual fetch prefix.
    QVERIFY(m_fixture.server.requests().isEmpty());
    expectOneNotice(QStringLiteral("فشل في جلب الراوترات: Token Not Found"), kRed);
  }

  // ---- the install's outcome ------------------------------------------------------------------

  void installOutcome_data() {
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("notice");
    QTest::newRow("installed, with message")
        << ScriptedResponse::json(200, R"({"success":true,"message":"تم التثبيت على Main"})")
        << true << QStringLiteral("تم التثبيت على Main");
    QTest::newRow("installed, no message")
        << ScriptedResponse::json(200, R"({"success":true})") << true
        << QStringLiteral("تم تثبيت صفحة الهوت سبوت بنجاح! 🎉");
    // The refusal's message is read from the body although the status is 422, so the operator sees
    // the server's reason and not an HTTP code.
    QTest::newRow("refused") << ScriptedResponse::json(
                                    422, R"({"success":false,"message":"الراوتر غير متصل"})")
                             << false << QStringLiteral("فشل التثبيت: الراوتر غير متصل");
    QTest::newRow("refused, no message") << ScriptedResponse::json(200, R"({"success":false})")
                                         << false << QStringLiteral("فشل التثبيت: خطأ غير معروف");
    // Only a JSON true counts as success. The text "true" is a refusal, and its message "ok" is
    // shown behind the failure prefix.
    QTest::newRow("success as text")
        << ScriptedResponse::json(200, R"({"success":"true","message":"ok"})") << false
        << QStringLiteral("فشل التثبيت: ok");
  }
  void installOutcome() {
    QFETCH(ScriptedResponse, answer);
    QFETCH(bool, closes);
    QFETCH(QString, notice);
    auto screen = readyScreen();
    // Each value set here differs from the untouched design, so a screen that fell back to its
    // defaults after the answer would be caught below.
    screen->chooseTemplate(1);
    screen->setUsernameOnly(false);
    screen->chooseColor(3);
    screen->setWelcomeText(QStringLiteral("مرحبا"));
    screen->setLogoUrl(QStringLiteral("https://cdn.example/l.png"));
    screen->selectRouterAt(1);
    m_fixture.server.route("POST", kInstallPath, answer);
    // The spy has to exist before the install starts, as it records only signals sent after its
    // creation.
    QSignalSpy installed(screen.get(), &HotspotDesignerScreen::installed);

    awaitTask(screen->_install());
    QVERIFY(!screen->saving());
    QCOMPARE(installed.count(), closes ? 1 : 0);
    expectOneNotice(notice, closes ? kGreenAccent : kRed);
    // A refusal keeps every edit for another try.
    QCOMPARE(screen->templateId(), 1);
    // These checks run for the successful rows as well, so an install that went through must not
    // reset the design either.
    QVERIFY(!screen->usernameOnly());
    QCOMPARE(screen->primaryColor(), QColor("#FFAB40"));
    QCOMPARE(screen->welcomeText(), QStringLiteral("مرحبا"));
    QCOMPARE(screen->logoUrl(), QStringLiteral("https://cdn.example/l.png"));
    QCOMPARE(screen->selectedRouterId(), std::optional<qint64>(7));
  }

  void brokenAnswerIsAFailure() {
    auto screen = readyScreen();
    m_fixture.server.route("POST", kInstallPath,
                           ScriptedResponse::text(500, "<html>Internal error</html>", "text/html"));
    QSignalSpy installed(screen.get(), &HotspotDesignerScreen::installed);
    awaitTask(screen->_install());
    QCOMPARE(installed.count(), 0);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    // Only the start is compared, which leaves the wording of the error after it free to change.
    // The size check above keeps first() from being called on an empty history.
    QVERIFY2(m_fixture.notices.history().first().text.startsWith(
                 QStringLiteral("فشل التثبيت: Exception: ")),
             qPrintable(m_fixture.notices.history().first().text));
  }

  void secondPressWhileInstallingSendsNothing() {
    auto screen = readyScreen();
    ScriptedResponse slow = ScriptedResponse::json(200, R"({"success":true})");
    // The delay keeps the first install unanswered while the second press is made; with an instant
    // answer the two might merely follow each other.
    slow.delayMs = 300;
    m_fixture.server.route("POST", kInstallPath, slow);
    auto first = screen->_install();
    // The saving state is set before _install() hands back its task, so a second press is turned
    // away even before the first task is awaited.
    QVERIFY(screen->saving());
    awaitTask(screen->_install());
    awaitTask(std::move(first));
    QCOMPARE(installs().size(), 1);
    // One notice in all: the ignored press is silent, and the one shown belongs to the first
    // install.
    QCOMPARE(m_fixture.notices.history().size(), 1);
  }

  void answerAfterCloseIsDropped() {
    auto screen = readyScreen();
    // A refusal is scripted because it would raise a notice on an open screen, so an empty history
    // shows that the late answer was dropped.
    ScriptedResponse slow = ScriptedResponse::json(200, R"({"success":false,"message":"late"})");
    slow.delayMs = 200;
    m_fixture.server.route("POST", kInstallPath, slow);
    auto task = screen->_install();
    // The screen may close only once the request has arrived; closing sooner might test an install
    // that was never sent. The record was cleared by readyScreen(), so the one request awaited is
    // the install.
    QVERIFY(m_fixture.server.waitForRequests(1));
    screen.reset();
    // The task outlives its screen and must still run to its end without touching it; the history
    // is read only after that.
    awaitTask(std::move(task));
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // ---- the card's side ------------------------------------------------------------------------

  void templateTileShowsTheFrontAgain_data() {
    QTest::addColumn<int>("tile");
    // Tile 0 is the template a new screen already has, so the card must turn back because of the
    // press itself, not because the template changed.
    QTest::newRow("same template") << 0;
    QTest::newRow("other template") << 2;
  }
  void templateTileShowsTheFrontAgain() {
    QFETCH(int, tile);
    auto screen = m_fixture.make<HotspotDesignerScreen>();
    screen->toggleFlipped();
    QVERIFY(screen->flipped());
    screen->chooseTemplate(tile);
    QVERIFY(!screen->flipped());
    QCOMPARE(screen->templateId(), tile);
    // Two turns must end on the front again, which holds only if choosing the tile really left the
    // card there.
    screen->toggleFlipped();
    screen->toggleFlipped();
    QVERIFY(!screen->flipped());
  }
};

QTEST_MAIN(HotspotDesignerTest)
#include "test_hotspot_designer.moc"
