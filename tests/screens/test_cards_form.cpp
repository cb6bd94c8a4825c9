// The generation form against a scripted server: the choices it offers, what it sends, and what a
// refusal leaves behind.
#include "core/api_service.h"
#include "screens/cards/cards_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QByteArray kServicesPath = "/api/mobile/v1/services";
const QByteArray kRoutersPath = "/api/mobile/v1/routers";
const QByteArray kGeneratePath = "/api/mobile/v1/cards/generate";
} // namespace

// Tests work on a GenerateCardsForm wired to the fixture: loadedForm() fills its lists, a test
// sets the form's properties as the fields would, awaits _generate(), then reads the recorded
// requests, the notices and closeRequested. The POST route is set before generating, since the
// answer decides whether the form closes or stays.
class CardsFormTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  // Made anew for each test: a delayed refresh left over from an earlier test counts elsewhere.
  std::shared_ptr<int> m_successes;

  // A form whose plans and routers have arrived, with the server cleared of those requests.
  std::unique_ptr<GenerateCardsForm> loadedForm(const QByteArray &services,
                                                const QByteArray &routers) {
    // Both routes have to be in place before _fetchDependencies() runs, because it asks for the
    // two lists straight away.
    m_fixture.server.route("GET", kServicesPath, ScriptedResponse::json(200, services));
    m_fixture.server.route("GET", kRoutersPath, ScriptedResponse::json(200, routers));
    // The callback holds its own copy of the shared pointer, so a timer that fires late still has
    // a live counter to add to, even after init() has replaced m_successes.
    auto form = m_fixture.make<GenerateCardsForm>([successes = m_successes] { ++*successes; });
    awaitTask(form->_fetchDependencies());
    // Dropping the two list requests lets a test compare the number of requests with 1 for a
    // single generation, or 0 for none.
    m_fixture.server.clear();
    return form;
  }
  // The usual lists: service index 0 has id 7 and index 1 has id 8. The router with id "x" is
  // dropped, so router index 0 is id 21; requestBody() relies on both.
  std::unique_ptr<GenerateCardsForm> loadedForm() {
    return loadedForm(
        R"({"success":true,"data":[{"id":7,"name":"ساعة"},{"id":8,"name":"يوم"}]})",
        R"({"success":true,"data":[{"id":"x","name":"bad id"},{"id":21,"name":"R1"}]})");
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() {
    m_fixture.reset();
    // init() runs before each data row as well as each plain test, so the rows of countBounds()
    // don't share a counter.
    m_successes = std::make_shared<int>(0);
  }

  void loadsBothListsOneAfterTheOther() {
    auto form = loadedForm();
    QVERIFY(!form->loading());
    QCOMPARE(form->serviceNames(), (QStringList{"ساعة", "يوم"}));
    QCOMPARE(form->routerNames(),
             QStringList{"R1"}); // an entry without an integer id is not offered
    // The first entry is selected as soon as a list arrives; an empty list gives -1 instead, as
    // accountWithoutPlansOrRouters() checks.
    QCOMPARE(form->property("serviceIndex").toInt(), 0);
    QCOMPARE(form->property("routerIndex").toInt(), 0);
  }

  void failedDependencyClosesSilently_data() {
    QTest::addColumn<int>("servicesStatus");
    QTest::addColumn<int>("routersStatus");
    QTest::newRow("services") << 500 << 200;
    QTest::newRow("routers") << 200 << 404;
  }
  void failedDependencyClosesSilently() {
    QFETCH(int, servicesStatus);
    QFETCH(int, routersStatus);
    // The body is a valid success with an empty list in every row, so the HTTP status alone makes
    // the fetch fail.
    m_fixture.server.route("GET", kServicesPath,
                           ScriptedResponse::json(servicesStatus, R"({"success":true,"data":[]})"));
    m_fixture.server.route("GET", kRoutersPath,
                           ScriptedResponse::json(routersStatus, R"({"success":true,"data":[]})"));
    // Built by hand instead of through loadedForm(), which fetches before returning: the spy must
    // be attached before the fetch to catch closeRequested.
    GenerateCardsForm form([] {});
    m_fixture.wire(form);
    QSignalSpy closed(&form, &GenerateCardsForm::closeRequested);
    awaitTask(form._fetchDependencies());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed[0][0].toBool(), false);
    QVERIFY(m_fixture.notices.history().isEmpty());
    // Two requests in either row: a services answer of 500 does not stop the routers from being
    // asked for, and services still come first.
    QCOMPARE(m_fixture.server.requests().size(), 2);
    QCOMPARE(m_fixture.server.requests()[0].path, kServicesPath);
    QCOMPARE(m_fixture.server.requests()[1].path, kRoutersPath);
  }

  // 1 and 5000 are the outermost counts accepted; their neighbours 0 and 5001 are refused, as is
  // text that gives no number.
  void countBounds_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("sent");
    QTest::newRow("0") << "0" << false;
    QTest::newRow("5001") << "5001" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters") << "ten" << false;
    QTest::newRow("negative") << "-5" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("5000") << "5000" << true;
  }
  void countBounds() {
    QFETCH(QString, count);
    QFETCH(bool, sent);
    auto form = loadedForm();
    m_fixture.server.route("POST", kGeneratePath,
                           ScriptedResponse::json(200, R"({"success":true})"));
    QSignalSpy closed(form.get(), &GenerateCardsForm::closeRequested);
    form->setProperty("countText", count);
    awaitTask(form->_generate());
    // Lets a request already on its way be recorded first; otherwise a count of 0 could pass too
    // early.
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(m_fixture.server.requests().size(), sent ? 1 : 0);
    QCOMPARE(closed.size(), sent ? 1 : 0);
    QVERIFY(m_fixture.notices.history().isEmpty());
    QVERIFY(!form->generating());
    // For "5000" the body must begin with {"count":5000, so the count goes out as a number without
    // quotes, and the comma rules out extra digits.
    if (sent)
      QVERIFY(
          m_fixture.server.lastRequest().body.startsWith("{\"count\":" + count.toLatin1() + ","));
  }

  // Keys in order, integer ids, the trimmed prefix, and the password length that is sent even
  // while its field is hidden.
  void requestBody() {
    auto form = loadedForm();
    m_fixture.server.route("POST", kGeneratePath,
                           ScriptedResponse::json(200, R"({"success":true})"));
    form->setProperty("countText", QStringLiteral(" 120 "));
    form->setProperty("prefixText", QStringLiteral("  VIP "));
    // Index 1 picks the second plan, id 8. The router index is left alone, so the first offered
    // router, id 21, is sent.
    form->setProperty("serviceIndex", 1);
    form->setProperty("usernameTypeIndex", 3);
    // Text that is not a number falls back to a length of 8, the same value an untouched form
    // sends.
    form->setProperty("usernameLengthText", QStringLiteral("x"));
    // The password length is typed while usernameOnly is off, then the option is turned back on;
    // the 12 must survive the switch.
    form->setProperty("usernameOnly", false);
    form->setProperty("passwordLengthText", QStringLiteral("12"));
    form->setProperty("usernameOnly", true);
    awaitTask(form->_generate());
    QCOMPARE(m_fixture.server.lastRequest().path, kGeneratePath);
    QCOMPARE(m_fixture.server.lastRequest().body,
             R"({"count":120,"router_id":21,"service_id":8,"username_length":8,)"
             R"("password_length":12,"username_type":"mixed_caps","is_username_only":true,)"
             R"("prefix":"VIP"})");
    QCOMPARE(*m_successes, 0); // not before 1.5 s
    QTRY_COMPARE_WITH_TIMEOUT(*m_successes, 1, 10000);
  }

  void accountWithoutPlansOrRouters() {
    // A null list and a missing one both count as empty. The form can still generate: it sends
    // null for both ids, and a prefix of blanks goes out as an empty string, not left out.
    auto form = loadedForm(R"({"success":true,"data":null})", R"({"success":true})");
    QCOMPARE(form->property("serviceIndex").toInt(), -1);
    QCOMPARE(form->property("routerIndex").toInt(), -1);
    m_fixture.server.route("POST", kGeneratePath,
                           ScriptedResponse::json(200, R"({"success":true})"));
    form->setProperty("prefixText", QStringLiteral("   "));
    awaitTask(form->_generate());
    QCOMPARE(m_fixture.server.lastRequest().body,
             R"({"count":10,"router_id":null,"service_id":null,"username_length":8,)"
             R"("password_length":8,"username_type":"numbers","is_username_only":true,)"
             R"("prefix":""})");
  }

  void refusedGenerationKeepsInputs() {
    auto form = loadedForm();
    // The notice carries the status code but not the body text "server detail".
    m_fixture.server.route("POST", kGeneratePath, ScriptedResponse::text(500, "server detail"));
    QSignalSpy closed(form.get(), &GenerateCardsForm::closeRequested);
    form->setProperty("countText", QStringLiteral("77"));
    form->setProperty("prefixText", QStringLiteral("ab"));
    awaitTask(form->_generate());
    QCOMPARE(closed.size(), 0);
    QVERIFY(!form->generating());
    QCOMPARE(form->property("countText").toString(), "77");
    QCOMPARE(form->property("prefixText").toString(), "ab");
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history()[0].text,
             QStringLiteral("حدث خطأ أثناء التوليد (HTTP 500)"));
    // A reload would come on the form's own timer, which says nothing when it is not started:
    // this waits past it.
    QTest::qWait(GenerateCardsForm::kRefreshDelayMs * 11 / 10);
    QCOMPARE(*m_successes, 0);
  }

  void serverSideRefusalShowsItsMessage() {
    auto form = loadedForm();
    // The status is 200 here, so the refusal is read from "success":false, and the server's own
    // message is shown unchanged.
    m_fixture.server.route(
        "POST", kGeneratePath,
        ScriptedResponse::json(200, R"({"success":false,"message":"الرصيد لا يكفي"})"));
    awaitTask(form->_generate());
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history()[0].text, QStringLiteral("الرصيد لا يكفي"));
  }

  // The button ignores presses while a request runs: one form sends one generation.
  void secondPressWhileGeneratingIsIgnored() {
    auto form = loadedForm();
    ScriptedResponse slow = ScriptedResponse::json(200, R"({"success":true})");
    // The delay keeps the first request open long enough for the second press to land while
    // generating() is still true.
    slow.delayMs = 200;
    m_fixture.server.route("POST", kGeneratePath, slow);
    form->generate();
    QTRY_VERIFY(form->generating());
    form->generate();
    QTRY_VERIFY(!form->generating());
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(m_fixture.server.requests().size(), 1);
  }
};

// The class with Q_OBJECT is defined in this .cpp file, so its generated moc code has to be
// included after it; Qt Test finds the test slots through that code.
QTEST_MAIN(CardsFormTest)
#include "test_cards_form.moc"
