// The services tab against a scripted server: what each plan's card says, the empty list, and
// what a failed or abandoned load leaves behind.
#include "core/api_service.h"
#include "core/app_language.h"
#include "screens/services/services_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QByteArray kServicesPath = "/api/mobile/v1/services";

// The argument goes in as raw JSON; a caller that wants a list writes the square brackets itself.
QByteArray servicesAnswer(const QByteArray &data) {
  return R"({"success":true,"data":)" + data + "}";
}

// Reads a card's text through the model's data(). A role without a value comes out as an empty
// text, so a comparison fails with a readable message.
QString role(const ServiceListModel *model, int row, ServiceListModel::Role role) {
  return model->data(model->index(row, 0), role).toString();
}
} // namespace

// Awaiting _fetch() returns once the answer has been handled. The plain fetch() returns at once
// and is used where the tab has to go away while its request is still out.
class ServicesTabTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_fixture.start()); }
  // Runs before each data row, so every row starts without the requests and notices of the one
  // before.
  void init() { m_fixture.reset(); }

  void cardTexts_data() {
    QTest::addColumn<QByteArray>("service");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("validity");
    QTest::addColumn<QString>("price");
    // The label for "uptime" is the Arabic for "real time", while "realtime" in the next row reads
    // "from the first login". The Arabic unit is the plural even for 1.
    QTest::newRow("hours, uptime")
        << QByteArray(R"({"id":1,"name":"ساعة","price":5,"validity_days":1,)"
                      R"("validity_unit":"hours","validity_type":"uptime"})")
        << "ساعة"
        << "صلاحية: 1 ساعات (وقت حقيقي)"
        << "5";
    QTest::newRow("minutes, realtime")
        << QByteArray(R"({"name":"نص","price":2,"validity_days":30,)"
                      R"("validity_unit":"minutes","validity_type":"realtime"})")
        << "نص"
        << "صلاحية: 30 دقائق (من أول تسجيل دخول)"
        << "2";
    // The card has a label of its own for "continuous", whereas the plan form shows such a plan as
    // "uptime".
    QTest::newRow("months, continuous")
        << QByteArray(R"({"name":"شهر","price":200,"validity_days":1,)"
                      R"("validity_unit":"months","validity_type":"continuous"})")
        << "شهر"
        << "صلاحية: 1 شهور (مستمر)"
        << "200";
    QTest::newRow("days")
        << QByteArray(R"({"name":"يوم","price":10,"validity_days":7,"validity_unit":"days"})")
        << "يوم"
        << "صلاحية: 7 أيام (وقت حقيقي)"
        << "10";
    // On the card an unknown unit reads as days and an unknown type as uptime. The form differs:
    // it keeps "weeks" as the unit.
    QTest::newRow("unknown unit and type")
        << QByteArray(R"({"name":"w","price":1,"validity_days":2,"validity_unit":"weeks",)"
                      R"("validity_type":"sometimes"})")
        << "w"
        << "صلاحية: 2 أيام (وقت حقيقي)"
        << "1";
    // An absent count is 0 on the card, though the form would offer 30 for the same plan.
    QTest::newRow("no unit, no type, no days") << QByteArray(R"({"name":"x","price":1})") << "x"
                                               << "صلاحية: 0 أيام (وقت حقيقي)"
                                               << "1";
    // A null name gets a substitute title and a null price reads 0, so the card has no blank text.
    QTest::newRow("null name and price")
        << QByteArray(R"({"name":null,"price":null,"validity_days":3})") << "باقة بدون اسم"
        << "صلاحية: 3 أيام (وقت حقيقي)"
        << "0";
    QTest::newRow("price 12.5") << QByteArray(R"({"name":"a","price":12.5})") << "a"
                                << "صلاحية: 0 أيام (وقت حقيقي)"
                                << "12.5";
    // The price is shown the way the JSON number was written: 5 stays 5, and 25.0 does not lose
    // its point.
    QTest::newRow("price 25.0 keeps its point") << QByteArray(R"({"name":"a","price":25.0})") << "a"
                                                << "صلاحية: 0 أيام (وقت حقيقي)"
                                                << "25.0";
    // Numbers and texts are accepted in each other's place: the name 7, the price "15" and the
    // days "2" all show. The unit 3 matches no known unit and reads as days.
    QTest::newRow("wrong types still show")
        << QByteArray(R"({"name":7,"price":"15","validity_days":"2","validity_unit":3})") << "7"
        << "صلاحية: 2 أيام (وقت حقيقي)"
        << "15";
  }
  void cardTexts() {
    QFETCH(QByteArray, service);
    QFETCH(QString, title);
    QFETCH(QString, validity);
    QFETCH(QString, price);
    m_fixture.server.route("GET", kServicesPath,
                           ScriptedResponse::json(200, servicesAnswer("[" + service + "]")));
    auto tab = m_fixture.make<ServicesTab>();
    awaitTask(tab->_fetch());
    // Checked first, because the role() calls below read row 0.
    QCOMPARE(tab->services()->count(), 1);
    QCOMPARE(role(tab->services(), 0, ServiceListModel::TitleRole), title);
    QCOMPARE(role(tab->services(), 0, ServiceListModel::ValidityRole), validity);
    QCOMPARE(role(tab->services(), 0, ServiceListModel::PriceRole), price);
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // In English a whole number takes its unit's singular or plural; the Arabic above is as it was.
  void englishCountsItsUnits_data() {
    QTest::addColumn<QByteArray>("service");
    QTest::addColumn<QString>("validity");
    // These plans have neither name nor price; just the validity text is looked at.
    QTest::newRow("1 hour") << QByteArray(R"({"validity_days":1,"validity_unit":"hours"})")
                            << "Valid for: 1 hour (real time)";
    QTest::newRow("30 minutes") << QByteArray(R"({"validity_days":30,"validity_unit":"minutes"})")
                                << "Valid for: 30 minutes (real time)";
    QTest::newRow("1 month") << QByteArray(R"({"validity_days":1,"validity_unit":"months"})")
                             << "Valid for: 1 month (real time)";
    // Zero takes the plural, as in English.
    QTest::newRow("no days") << QByteArray(R"({})") << "Valid for: 0 days (real time)";
    // A count that is not whole is shown as it came and takes the plural, even when it is sent as
    // text.
    QTest::newRow("not a whole number")
        << QByteArray(R"({"validity_days":"1.5","validity_unit":"days"})")
        << "Valid for: 1.5 days (real time)";
  }
  void englishCountsItsUnits() {
    QFETCH(QByteArray, service);
    QFETCH(QString, validity);
    m_fixture.server.route("GET", kServicesPath,
                           ScriptedResponse::json(200, servicesAnswer("[" + service + "]")));
    AppLanguage::choose(AppLanguage::Language::English);
    auto tab = m_fixture.make<ServicesTab>();
    awaitTask(tab->_fetch());
    // Kept in a variable while English is still chosen; the comparison has to wait until the
    // language is back.
    const QString shown = role(tab->services(), 0, ServiceListModel::ValidityRole);
    // The language is shared by the whole program. It is restored before QCOMPARE because a
    // failing QCOMPARE leaves the function at once, and the tests after it expect Arabic.
    AppLanguage::choose(AppLanguage::Language::Arabic);
    QCOMPARE(shown, validity);
  }

  void cardsFollowTheServerOrder() {
    m_fixture.server.route(
        "GET", kServicesPath,
        ScriptedResponse::json(200, servicesAnswer(R"([{"name":"b"},{"name":"a"},{"name":"c"}])")));
    auto tab = m_fixture.make<ServicesTab>();
    QVERIFY(tab->loading()); // set from the start, before any answer
    awaitTask(tab->_fetch());
    QVERIFY(!tab->loading());
    QStringList titles;
    for (int row = 0; row < tab->services()->count(); ++row)
      titles << role(tab->services(), row, ServiceListModel::TitleRole);
    QCOMPARE(titles, QStringList({"b", "a", "c"}));
  }

  void emptyData_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("data null") << QByteArray(R"({"success":true,"data":null})");
    QTest::newRow("data missing") << QByteArray(R"({"success":true})");
    QTest::newRow("data empty") << QByteArray(R"({"success":true,"data":[]})");
    // A lone object is not taken for a list of one; it counts as no plans, and no notice is shown.
    QTest::newRow("data an object") << QByteArray(R"({"success":true,"data":{"id":1}})");
  }
  void emptyData() {
    QFETCH(QByteArray, answer);
    m_fixture.server.route("GET", kServicesPath, ScriptedResponse::json(200, answer));
    auto tab = m_fixture.make<ServicesTab>();
    awaitTask(tab->_fetch());
    QVERIFY(!tab->loading());
    QCOMPARE(tab->services()->count(), 0);
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  void failedReloadKeepsTheCards_data() {
    QTest::addColumn<ScriptedResponse>("failure");
    QTest::addColumn<QString>("notice");
    // Both notices share one prefix. What follows it is the status for an HTTP failure, and the
    // server's own message for a refusal with status 200.
    QTest::newRow("HTTP 500") << ScriptedResponse::json(500, "oops")
                              << "فشل في جلب الخدمات: HTTP 500";
    QTest::newRow("refused") << ScriptedResponse::json(200, R"({"success":false,"message":"no"})")
                             << "فشل في جلب الخدمات: no";
  }
  void failedReloadKeepsTheCards() {
    QFETCH(ScriptedResponse, failure);
    QFETCH(QString, notice);
    // The queue is used up in order: the first fetch gets two plans, the second gets the failure.
    // Swapping the two would leave no cards to keep.
    m_fixture.server.enqueue(
        ScriptedResponse::json(200, servicesAnswer(R"([{"name":"a"},{"name":"b"}])")));
    m_fixture.server.enqueue(failure);
    auto tab = m_fixture.make<ServicesTab>();
    awaitTask(tab->_fetch());
    QCOMPARE(tab->services()->count(), 2);

    // Connected after the first load, so the two changes counted below, up and down again, both
    // belong to the reload.
    QSignalSpy loading(tab.get(), &ServicesTab::loadingChanged);
    awaitTask(tab->_fetch());
    QCOMPARE(loading.count(), 2); // shown again while reloading, cleared after
    QVERIFY(!tab->loading());
    // The old cards must outlive the failure: a reload may replace the list after a good answer,
    // but must not empty it beforehand.
    QCOMPARE(tab->services()->count(), 2);
    QCOMPARE(role(tab->services(), 1, ServiceListModel::TitleRole), QString("b"));
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, notice);
    QCOMPARE(m_fixture.notices.history().first().kind, NoticeCenter::Kind::Failure);
  }

  void withoutTokenNothingIsSent() {
    // The token is reached through static calls and not through the tab, so it can be taken away
    // before the tab exists.
    awaitTask(ApiService::removeToken());
    auto tab = m_fixture.make<ServicesTab>();
    awaitTask(tab->_fetch());
    // Put back before the checks, since a failing check returns at once and could leave later
    // tests without a token.
    awaitTask(ApiService::saveToken(QStringLiteral("t")));
    QCOMPARE(m_fixture.server.requests().size(), 0);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    // The reason comes from the client itself, behind the same prefix as a failure reported by the
    // server.
    QCOMPARE(m_fixture.notices.history().first().text,
             QString("فشل في جلب الخدمات: Token Not Found"));
  }

  void answerAfterTheTabIsGoneIsDropped() {
    // A failure would show a notice if the tab still acted on it.
    ScriptedResponse slow = ScriptedResponse::json(500, "late");
    slow.delayMs = 200;
    m_fixture.server.route("GET", kServicesPath, slow);
    auto tab = m_fixture.make<ServicesTab>();
    // Taken before the fetch, so that the count plus one below means this very answer.
    const int answered = m_fixture.server.answersSent();
    tab->fetch();
    // The request must have reached the server before the tab goes; otherwise there might be no
    // late answer to drop.
    QVERIFY(m_fixture.server.waitForRequests(1));
    tab.reset();
    // Once the late answer has gone out, a probe's round trip comes after the client took it.
    QTRY_COMPARE(m_fixture.server.answersSent(), answered + 1);
    QVERIFY(m_fixture.afterEarlierRequests());
    QVERIFY(m_fixture.notices.history().isEmpty());
  }
};

// The moc output is included after the class because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(ServicesTabTest)
#include "test_services_tab.moc"
