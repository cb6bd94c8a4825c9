// The plan form against a scripted server: how it fills itself from a plan, the body each save
// sends, create versus update, and what happens after a save succeeds or fails.
#include "core/api_service.h"
#include "screens/services/services_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QtTest>

using json = nlohmann::ordered_json;

namespace {
// The list and create address. An update adds "/" and the plan's id to it, as in kServicesPath +
// "/7".
const QByteArray kServicesPath = "/api/mobile/v1/services";
const QByteArray kRoutersPath = "/api/mobile/v1/routers";
// The smallest body the form takes as a success. The HTTP status has to fit as well: a create
// passes with 200 or 201, an update with 200 but not with 201 (see failedSave).
const QByteArray kSaved = R"({"success":true})";

// Goes through ServiceRecord::read, so a row can state nulls, wrong types and absent keys as plain
// JSON and the form gets them as read() leaves them. The text has to be well-formed JSON, since
// json::parse throws on anything else, the empty text included.
ServiceRecord plan(const QByteArray &text) {
  return ServiceRecord::read(json::parse(text.toStdString()));
}

// Compares method and path exactly, so a PUT to /services/7 does not count under /services, and
// other traffic such as the router load does not disturb a count. Keeps the order in which the
// server recorded the requests; no match gives an empty list.
QList<RecordedRequest> requestsFor(const TestHttpServer &server, const QByteArray &method,
                                   const QByteArray &path) {
  QList<RecordedRequest> found;
  for (const RecordedRequest &request : server.requests()) {
    if (request.method == method && request.path == path)
      found.append(request);
  }
  return found;
}
} // namespace

// The awaited _save() and _fetchRouters() let a test check the outcome on the next line. The plain
// save() returns while the request is still out, and is used where the time in between matters.
class ServicesFormTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;

  // The argument is pasted in unquoted as the value of "data", so it must be JSON text itself,
  // such as [] or an array of routers.
  void routeRouters(const QByteArray &data) {
    m_fixture.server.route("GET", kRoutersPath,
                           ScriptedResponse::json(200, R"({"success":true,"data":)" + data + "}"));
  }

private Q_SLOTS:
  // If the server does not start, Qt Test runs none of the test functions, so they need not check
  // it again.
  void initTestCase() { QVERIFY(m_fixture.start()); }
  // Runs before every data row too, not just once per function. The tests count requests and
  // notices from zero and depend on this reset.
  void init() { m_fixture.reset(); }

  void prefill_data() {
    QTest::addColumn<QByteArray>("service");
    QTest::addColumn<QStringList>("fields");  // upload, download, data limit, data unit
    QTest::addColumn<QStringList>("choices"); // duration, unit, type, price, name
    QTest::addColumn<qint64>("router");       // -1: none
    // Apart from the name, these are the form's own defaults when the plan has no such keys: 30
    // days of uptime at price 0.
    const QStringList plain = {"30", "days", "uptime", "0", "p"};
    // The part before the slash is the upload, the part after it the download. The M is left out
    // of the field, so 2M shows as 2.
    QTest::newRow("2M/4M") << QByteArray(R"({"name":"p","speed_limit":"2M/4M"})")
                           << QStringList{"2", "4", "", "MB"} << plain << -1LL;
    // The K has to stay visible: a save puts an M after a bare number, so 512 alone would go back
    // as 512M.
    QTest::newRow("512K/1M keeps its K") << QByteArray(R"({"name":"p","speed_limit":"512K/1M"})")
                                         << QStringList{"512K", "1", "", "MB"} << plain << -1LL;
    // Just the first two parts count, so 9M is ignored. Letters other than K go, while digits and
    // the point stay: 1.5Mbps gives 1.5.
    QTest::newRow("other letters dropped")
        << QByteArray(R"({"name":"p","speed_limit":"1.5Mbps/3m/9M"})")
        << QStringList{"1.5", "3", "", "MB"} << plain << -1LL;
    // A K with no digits before it leaves the field blank. A small k counts as a K and keeps its
    // case.
    QTest::newRow("lone K") << QByteArray(R"({"name":"p","speed_limit":"K/2k"})")
                            << QStringList{"", "2k", "", "MB"} << plain << -1LL;
    // Without a slash there is no telling upload from download, so both fields stay blank.
    QTest::newRow("10M without a slash") << QByteArray(R"({"name":"p","speed_limit":"10M"})")
                                         << QStringList{"", "", "", "MB"} << plain << -1LL;
    // A whole multiple of 1024 MB is shown in GB: 2048 / 1024 = 2. The 1500 of the next row does
    // not divide evenly and stays in MB.
    QTest::newRow("2048 MB") << QByteArray(R"({"name":"p","data_limit_mb":2048})")
                             << QStringList{"", "", "2", "GB"} << plain << -1LL;
    QTest::newRow("1500 MB") << QByteArray(R"({"name":"p","data_limit_mb":1500})")
                             << QStringList{"", "", "1500", "MB"} << plain << -1LL;
    QTest::newRow("1024 MB") << QByteArray(R"({"name":"p","data_limit_mb":1024})")
                             << QStringList{"", "", "1", "GB"} << plain << -1LL;
    // 0 and -1024 divide evenly by 1024 as well, yet both stay in MB: the change to GB is for
    // positive amounts.
    QTest::newRow("0 MB") << QByteArray(R"({"name":"p","data_limit_mb":0})")
                          << QStringList{"", "", "0", "MB"} << plain << -1LL;
    QTest::newRow("-1024 MB") << QByteArray(R"({"name":"p","data_limit_mb":-1024})")
                              << QStringList{"", "", "-1024", "MB"} << plain << -1LL;
    // A real with a whole value is treated like the integer 2048; the next row's 1024.5 is not,
    // and is shown unchanged.
    QTest::newRow("2048.0 as a real") << QByteArray(R"({"name":"p","data_limit_mb":2048.0})")
                                      << QStringList{"", "", "2", "GB"} << plain << -1LL;
    QTest::newRow("1024.5 shown as it came")
        << QByteArray(R"({"name":"p","data_limit_mb":1024.5})")
        << QStringList{"", "", "1024.5", "MB"} << plain << -1LL;
    // The form shows "continuous" as "uptime", and a save then sends "uptime".
    QTest::newRow("continuous type") << QByteArray(R"({"name":"p","validity_type":"continuous"})")
                                     << QStringList{"", "", "", "MB"} << plain << -1LL;
    QTest::newRow("realtime, hours, 12.5")
        << QByteArray(R"({"name":"p","validity_type":"realtime","validity_unit":"hours",)"
                      R"("validity_days":6,"price":12.5})")
        << QStringList{"", "", "", "MB"} << QStringList{"6", "hours", "realtime", "12.5", "p"}
        << -1LL;
    // A unit the form does not know is carried along rather than replaced by the default, so
    // opening and saving a plan does not turn weeks into days.
    QTest::newRow("unknown unit kept")
        << QByteArray(R"({"name":"p","validity_unit":"weeks"})") << QStringList{"", "", "", "MB"}
        << QStringList{"30", "weeks", "uptime", "0", "p"} << -1LL;
    // The price text follows the JSON number: a real keeps its point, so 25.0 does not become 25.
    QTest::newRow("price 25.0") << QByteArray(R"({"name":"p","price":25.0})")
                                << QStringList{"", "", "", "MB"}
                                << QStringList{"30", "days", "uptime", "25.0", "p"} << -1LL;
    // A null acts like an absent key and gives the default. The name has no default, so it ends up
    // empty.
    QTest::newRow("all null")
        << QByteArray(R"({"id":1,"name":null,"price":null,"validity_days":null,)"
                      R"("validity_unit":null,"validity_type":null,"speed_limit":null,)"
                      R"("data_limit_mb":null,"routers":null})")
        << QStringList{"", "", "", "MB"} << QStringList{"30", "days", "uptime", "0", ""} << -1LL;
    QTest::newRow("routers empty") << QByteArray(R"({"name":"p","routers":[]})")
                                   << QStringList{"", "", "", "MB"} << plain << -1LL;
    // The form holds a single router, the first in the plan's list: 9 here, and the 2 is not
    // taken.
    QTest::newRow("first router") << QByteArray(R"({"name":"p","routers":[{"id":9},{"id":2}]})")
                                  << QStringList{"", "", "", "MB"} << plain << 9LL;
  }
  void prefill() {
    QFETCH(QByteArray, service);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, choices);
    QFETCH(qint64, router);
    // No router list is loaded in this test, so what routerChoice() returns below comes from the
    // plan alone.
    auto form = m_fixture.make<ServiceFormWidget>(plan(service));
    // Holds for rows without an "id" too: being handed a plan is what makes the form an editing
    // one. Whether that plan can be sent is decided at the save (see planWithoutIdIsNotSent).
    QVERIFY(form->editing());
    // The getters here and in the next comparison must stay in the order of the "fields" and
    // "choices" columns.
    QCOMPARE(QStringList({form->uploadText(), form->downloadText(), form->dataLimitText(),
                          form->dataUnit()}),
             fields);
    QCOMPARE(QStringList({form->durationText(), form->validityUnit(), form->validityType(),
                          form->priceText(), form->nameText()}),
             choices);
    QCOMPARE(form->routerChoice().value_or(-1), router);
  }

  void saveBody_data() {
    QTest::addColumn<QStringList>("input"); // name, upload, download, data, data unit, days, price
    QTest::addColumn<QByteArray>("expected");
    // Each argument is raw JSON text, so a speed brings its own quotes while null and numbers go
    // in bare. The unit, the type and the empty router list are what a new form sends when nobody
    // touches them.
    const auto body = [](QByteArray speed, QByteArray days, QByteArray price, QByteArray data) {
      return R"({"name":"ساعة","speed_limit":)" + speed + R"(,"validity_days":)" + days +
             R"(,"validity_unit":"days","validity_type":"uptime","price":)" + price +
             R"(,"data_limit_mb":)" + data + R"(,"router_ids":[]})";
    };
    // A unit that was typed is kept, and a bare number gets an M: 512k and 2 become 512k/2M.
    QTest::newRow("512k + 2") << QStringList{"ساعة", "512k", "2", "", "MB", "30", "0"}
                              << body(R"("512k/2M")", "30", "0.0", "null");
    QTest::newRow("units kept, blanks trimmed")
        << QStringList{"  ساعة  ", " 3m ", "4K", "", "MB", "30", "0"}
        << body(R"("3m/4K")", "30", "0.0", "null");
    // A speed limit needs both halves. With one missing the whole value is null, and the 10M that
    // was typed is not sent.
    QTest::newRow("one speed only")
        << QStringList{"ساعة", "10M", "", "", "MB", "30", "0"} << body("null", "30", "0.0", "null");
    QTest::newRow("blank speed counts as empty")
        << QStringList{"ساعة", "   ", "2", "", "MB", "30", "0"}
        << body("null", "30", "0.0", "null");
    // Data goes out in MB: 5 * 1024 = 5120.
    QTest::newRow("5 GB") << QStringList{"ساعة", "", "", "5", "GB", "30", "0"}
                          << body("null", "30", "0.0", "5120");
    QTest::newRow("1500 MB") << QStringList{"ساعة", "", "", "1500", "MB", "30", "0"}
                             << body("null", "30", "0.0", "1500");
    // The amount must be a whole number before the unit is applied, so 1.5 GB becomes null and not
    // 1536.
    QTest::newRow("data not whole")
        << QStringList{"ساعة", "", "", "1.5", "GB", "30", "0"} << body("null", "30", "0.0", "null");
    // The number itself is the largest that fits a signed 64-bit integer; it is the multiplication
    // by 1024 that overflows. The limit must then be null, not a wrapped-around number.
    QTest::newRow("GB past 64 bits")
        << QStringList{"ساعة", "", "", "9223372036854775807", "GB", "30", "0"}
        << body("null", "30", "0.0", "null");
    // Text that is no number falls back to the defaults, 30 days and price 0, and the save still
    // goes ahead.
    QTest::newRow("unreadable days and price")
        << QStringList{"ساعة", "", "", "", "MB", "abc", "x1"} << body("null", "30", "0.0", "null");
    QTest::newRow("price 12.5, 7 days")
        << QStringList{"ساعة", "", "", "", "MB", "7", "12.5"} << body("null", "7", "12.5", "null");
    // The price is sent as a real even when whole, so 25 goes out as 25.0, while the days stay an
    // integer.
    QTest::newRow("whole price as a real")
        << QStringList{"ساعة", "", "", "", "MB", "1", "25"} << body("null", "1", "25.0", "null");
    QTest::newRow("price nan") << QStringList{"ساعة", "", "", "", "MB", "1", "nan"}
                               << body("null", "1", "0.0", "null");
  }
  void saveBody() {
    QFETCH(QStringList, input);
    QFETCH(QByteArray, expected);
    m_fixture.server.route("POST", kServicesPath, ScriptedResponse::json(201, kSaved));
    // No plan means a new one, which is why the save below is a POST to the bare path.
    auto form = m_fixture.make<ServiceFormWidget>(std::nullopt);
    int saved = 0;
    form->setAfterSave([&saved] { ++saved; });
    form->setNameText(input[0]);
    form->setUploadText(input[1]);
    form->setDownloadText(input[2]);
    form->setDataLimitText(input[3]);
    form->setDataUnit(input[4]);
    form->setDurationText(input[5]);
    form->setPriceText(input[6]);
    awaitTask(form->_save());
    QCOMPARE(m_fixture.server.lastRequest().method, QByteArray("POST"));
    QCOMPARE(m_fixture.server.lastRequest().path, kServicesPath);
    // Compared byte for byte, so the order of the keys and the way a number is written (0.0, not
    // 0) are part of what is checked.
    QCOMPARE(m_fixture.server.lastRequest().body, expected);
    QCOMPARE(saved, 1); // 201 is a success for a new plan
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  void blankNameIsIgnored_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   \t ";
  }
  // A name of nothing but blanks and tabs counts as empty, and the save ends silently: no request,
  // no notice, no change of the saving state.
  void blankNameIsIgnored() {
    QFETCH(QString, name);
    auto form = m_fixture.make<ServiceFormWidget>(std::nullopt);
    form->setNameText(name);
    // A spy also catches a flag that went up and came down again during the save, which a look at
    // saving() afterwards would miss.
    QSignalSpy saving(form.get(), &ServiceFormWidget::savingChanged);
    awaitTask(form->_save());
    // Waits for a probe's round trip, so that a request sent by mistake would have been recorded
    // by now. Without it, the zero below could just mean "not yet".
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(m_fixture.server.requests().size(), 0);
    QCOMPARE(saving.count(), 0);
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  void editingSendsTheStoredChoicesBack() {
    // Saved unchanged, a plan keeps its rates (a "K" included), goes back with "uptime" for
    // "continuous", its unknown unit as it came, and its router even though the loaded list
    // does not hold it.
    routeRouters(R"([{"id":1,"name":"A"},{"id":2,"name":"B"}])");
    m_fixture.server.route("PUT", kServicesPath + "/7", ScriptedResponse::json(200, kSaved));
    auto form = m_fixture.make<ServiceFormWidget>(
        plan(R"({"id":7,"name":"p","price":25,"validity_days":2,)"
             R"("validity_unit":"weeks","validity_type":"continuous",)"
             R"("speed_limit":"512K/1M","data_limit_mb":1024,"routers":[{"id":5}]})"));
    // Loaded before the save on purpose: the arrival of a list without router 5 must not clear the
    // plan's stored choice.
    awaitTask(form->_fetchRouters());
    QCOMPARE(form->routers()->rowCount(), 2);
    // No row can be shown as chosen, since the list holds ids 1 and 2, but the choice itself is
    // still 5, as the body below shows.
    QCOMPARE(form->routerIndex(), -1);
    awaitTask(form->_save());
    QCOMPARE(m_fixture.server.lastRequest().method, QByteArray("PUT"));
    // The limit makes a round trip through the fields: 1024 MB is shown as 1 GB and sent as 1 *
    // 1024. The price 25 comes back as the real 25.0.
    QCOMPARE(m_fixture.server.lastRequest().body,
             QByteArray(R"({"name":"p","speed_limit":"512K/1M","validity_days":2,)"
                        R"("validity_unit":"weeks","validity_type":"uptime","price":25.0,)"
                        R"("data_limit_mb":1024,"router_ids":[5]})"));
  }

  void routerChoice_data() {
    QTest::addColumn<QByteArray>("service"); // empty: a new plan
    QTest::addColumn<int>("pick");           // -1: none
    QTest::addColumn<int>("shownRow");
    QTest::addColumn<QByteArray>("routerIds");
    QTest::newRow("new plan, nothing picked") << QByteArray() << -1 << -1 << QByteArray("[]");
    // A pick is a row, not an id: row 1 holds the router with id 2.
    QTest::newRow("new plan, second picked") << QByteArray() << 1 << 1 << QByteArray("[2]");
    // Choosing -1 does not clear the plan's own router; the 2 stays chosen and is sent.
    QTest::newRow("plan's router is shown")
        << QByteArray(R"({"id":3,"name":"p","routers":[{"id":2}]})") << -1 << 1
        << QByteArray("[2]");
    QTest::newRow("routers null") << QByteArray(R"({"id":3,"name":"p","routers":null})") << -1 << -1
                                  << QByteArray("[]");
    // A pick replaces the stored router instead of adding to it: row 0 is id 1, and the 2 is gone.
    QTest::newRow("re-picked") << QByteArray(R"({"id":3,"name":"p","routers":[{"id":2}]})") << 0
                               << 0 << QByteArray("[1]");
  }
  void routerChoice() {
    QFETCH(QByteArray, service);
    QFETCH(int, pick);
    QFETCH(int, shownRow);
    QFETCH(QByteArray, routerIds);
    routeRouters(R"([{"id":1,"name":"A"},{"id":2,"name":"B"}])");
    m_fixture.server.route("POST", kServicesPath, ScriptedResponse::json(200, kSaved));
    m_fixture.server.route("PUT", kServicesPath + "/3", ScriptedResponse::json(200, kSaved));
    // The empty text has to be turned into "no plan" here, because plan() cannot parse it.
    auto form = m_fixture.make<ServiceFormWidget>(service.isEmpty() ? std::nullopt
                                                                    : std::optional(plan(service)));
    form->setNameText(QStringLiteral("p"));
    // Must come before chooseRouter(), which picks by row in the loaded list.
    awaitTask(form->_fetchRouters());
    form->chooseRouter(pick);
    QCOMPARE(form->routerIndex(), shownRow);
    awaitTask(form->_save());
    // "router_ids" is the last key of the body, so matching up to the closing brace checks its
    // whole value.
    QVERIFY(m_fixture.server.lastRequest().body.endsWith(R"("router_ids":)" + routerIds + "}"));
  }

  void routerList_data() {
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<QStringList>("names");
    // An entry whose id is not a number is left out, since it could not be sent as a router. A
    // null name gets a substitute label, and the number 12 is shown as text.
    QTest::newRow("listed")
        << ScriptedResponse::json(
               200, R"({"success":true,"data":[{"id":1,"name":"A"},{"id":"x","name":"no id"},)"
                    R"({"id":3,"name":null},{"id":4,"name":12}]})")
        << QStringList{"A", "Unknown Router", "12"};
    // This answer and the two after it hold no list: a null, a server error and a page that is not
    // JSON. Each leaves the drop-down empty.
    QTest::newRow("data null") << ScriptedResponse::json(200, R"({"success":true,"data":null})")
                               << QStringList{};
    QTest::newRow("HTTP 500") << ScriptedResponse::json(500, "down") << QStringList{};
    QTest::newRow("not JSON") << ScriptedResponse::text(200, "<html>") << QStringList{};
  }
  void routerList() {
    QFETCH(ScriptedResponse, answer);
    QFETCH(QStringList, names);
    m_fixture.server.route("GET", kRoutersPath, answer);
    auto form = m_fixture.make<ServiceFormWidget>(std::nullopt);
    awaitTask(form->_fetchRouters());
    QStringList shown;
    for (int row = 0; row < form->routers()->rowCount(); ++row)
      shown << form->routers()
                   ->data(form->routers()->index(row, 0), RouterChoices::LabelRole)
                   .toString();
    QCOMPARE(shown, names);
    QVERIFY(m_fixture.notices.history().isEmpty()); // a failed router load is silent
  }

  void failedSave_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<QString>("notice");
    // The status is judged before the body: 201 is not accepted for an update even though the body
    // reports success. The notice then quotes the status and the raw body.
    QTest::newRow("update answered 201")
        << QByteArray("PUT") << ScriptedResponse::json(201, R"({"success":true})")
        << R"(خطأ (HTTP 201): {"success":true})";
    QTest::newRow("create answered 422")
        << QByteArray("POST") << ScriptedResponse::json(422, R"({"message":"bad"})")
        << R"(خطأ (HTTP 422): {"message":"bad"})";
    // With status 200 the body decides, and the server's own message is shown alone, without the
    // HTTP prefix.
    QTest::newRow("refused with a message")
        << QByteArray("PUT") << ScriptedResponse::json(200, R"({"success":false,"message":"لا"})")
        << "لا";
    // With no message from the server, the form falls back to its own text.
    QTest::newRow("refused without a message")
        << QByteArray("POST") << ScriptedResponse::json(200, R"({"success":false})")
        << "خطأ في الحفظ";
  }
  void failedSave() {
    QFETCH(QByteArray, method);
    QFETCH(ScriptedResponse, answer);
    QFETCH(QString, notice);
    // Decides both the path and whether the form gets a plan; the two must agree, or the save
    // would miss the scripted route.
    const bool update = method == "PUT";
    m_fixture.server.route(method, update ? kServicesPath + "/7" : kServicesPath, answer);
    auto form = m_fixture.make<ServiceFormWidget>(
        update ? std::optional(plan(R"({"id":7,"name":"p"})")) : std::nullopt);
    int saved = 0;
    form->setAfterSave([&saved] { ++saved; });
    form->setNameText(QStringLiteral("typed"));
    form->setPriceText(QStringLiteral("9"));
    awaitTask(form->_save());
    QCOMPARE(saved, 0);
    // The flag must come down after a failure as well, since a save is ignored while it is up (see
    // oneSaveAtATime).
    QVERIFY(!form->saving());
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, notice);
    QCOMPARE(m_fixture.notices.history().first().kind, NoticeCenter::Kind::Failure);
    // Everything stays as typed for another try.
    QCOMPARE(form->nameText(), QString("typed"));
    QCOMPARE(form->priceText(), QString("9"));
  }

  // The id is the text "7", not a number, so it does not count as an id. The form is still
  // editing, so it must not fall back to a POST, which would create a second plan; it shows the
  // general failure text instead.
  void planWithoutIdIsNotSent() {
    auto form = m_fixture.make<ServiceFormWidget>(plan(R"({"id":"7","name":"p"})"));
    awaitTask(form->_save());
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(requestsFor(m_fixture.server, "PUT", kServicesPath + "/7").size(), 0);
    QCOMPARE(requestsFor(m_fixture.server, "POST", kServicesPath).size(), 0);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, QString("خطأ في الحفظ"));
  }

  void oneSaveAtATime() {
    ScriptedResponse slow = ScriptedResponse::json(200, kSaved);
    // Keeps the first save unanswered long enough for the second call to meet it.
    slow.delayMs = 200;
    m_fixture.server.route("POST", kServicesPath, slow);
    auto form = m_fixture.make<ServiceFormWidget>(std::nullopt);
    form->setNameText(QStringLiteral("p"));
    form->save();
    QVERIFY(form->saving());
    // Dropped, not queued: after the first save has ended the server has still seen just one POST.
    form->save();
    QTRY_VERIFY(!form->saving());
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(requestsFor(m_fixture.server, "POST", kServicesPath).size(), 1);
  }

  void closedWhileSavingDoesNothing() {
    // A failure is used because a form that still acted on it would show a notice, as in
    // failedSave.
    ScriptedResponse slow = ScriptedResponse::json(500, "late");
    slow.delayMs = 200;
    m_fixture.server.route("POST", kServicesPath, slow);
    ServicesTab tab;
    m_fixture.wire(tab);
    ServiceFormWidget *form = tab._showServiceForm(std::nullopt);
    form->setNameText(QStringLiteral("p"));
    const int answered = m_fixture.server.answersSent();
    form->save();
    // Deleting the form does not take the request back. Its answer, however, must find nobody: no
    // notice, and no reload of the tab's list.
    delete form; // the sheet was closed
    QVERIFY(m_fixture.server.waitForRequests(1));
    // Once the late answer has gone out, a probe's round trip comes after the client took it.
    QTRY_COMPARE(m_fixture.server.answersSent(), answered + 1);
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(requestsFor(m_fixture.server, "POST", kServicesPath).size(), 1); // still sent
    QVERIFY(m_fixture.notices.history().isEmpty());
    QCOMPARE(requestsFor(m_fixture.server, "GET", kServicesPath).size(), 0);
  }

  void afterSaveReloadsWithoutWaitingAndCloses_data() {
    QTest::addColumn<QByteArray>("service"); // empty: a new plan
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("create") << QByteArray() << QByteArray("POST") << kServicesPath;
    QTest::newRow("update") << QByteArray(R"({"id":4,"name":"old"})") << QByteArray("PUT")
                            << kServicesPath + "/4";
  }
  // A finished save starts the tab's reload and asks the sheet to close without waiting for the
  // list. The 300 ms delay on the list is what makes that order visible.
  void afterSaveReloadsWithoutWaitingAndCloses() {
    QFETCH(QByteArray, service);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    ScriptedResponse slowList =
        ScriptedResponse::json(200, R"({"success":true,"data":[{"name":"new"}]})");
    slowList.delayMs = 300;
    m_fixture.server.route("GET", kServicesPath, slowList);
    // The status depends on the method because an update accepts 200 but not 201.
    m_fixture.server.route(method, path,
                           ScriptedResponse::json(method == "POST" ? 201 : 200, kSaved));
    routeRouters("[]");

    ServicesTab tab;
    m_fixture.wire(tab);
    QSignalSpy opened(&tab, &ServicesTab::serviceFormOpened);
    ServiceFormWidget *form =
        tab._showServiceForm(service.isEmpty() ? std::nullopt : std::optional(plan(service)));
    QCOMPARE(opened.count(), 1);
    // The tab is the form's QObject parent, so a form that is still open is deleted along with the
    // tab.
    QCOMPARE(form->parent(), &tab);
    QVERIFY(m_fixture.server.waitForRequests(1)); // the routers, asked for as the form opens
    // Connected before the save, since the signal is emitted while the save runs.
    QSignalSpy closed(form, &ServiceFormWidget::closeRequested);
    form->setNameText(QStringLiteral("plan"));
    awaitTask(form->_save());

    // The sheet is asked to close at once, while the reload is still on its way.
    QCOMPARE(closed.count(), 1);
    QVERIFY(tab.loading());
    QCOMPARE(requestsFor(m_fixture.server, method, path).size(), 1);
    // A new tab already starts with loading() true, so it is the change to false, together with
    // the one plan below, that shows the list really arrived.
    QTRY_VERIFY(!tab.loading());
    QCOMPARE(tab.services()->count(), 1);
    QVERIFY(m_fixture.notices.history().isEmpty());
  }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(ServicesFormTest)
#include "test_services_form.moc"
