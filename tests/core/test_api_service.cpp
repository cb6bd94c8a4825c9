// Every operation of the service client against the scriptable server: what it sends, and what
// each kind of answer becomes.
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/app_language.h"
#include "core/secure_store.h"
#include "support/test_http_server.h"
#include "support/test_support.h"

#include <QStandardPaths>
#include <QStringEncoder>
#include <QTest>

#include <functional>

using json = nlohmann::ordered_json;

namespace {

// The pipe, the dashes and the mixed case would show up any escaping or change of case, because
// verifyHeaders compares the whole Authorization value.
const QString kToken = QStringLiteral("42|aBc-DEF_ghi");
const QString kNoToken = QStringLiteral("Token Not Found");

// How an operation turns an answer into its result.
enum class Contract {
  StatusAndBody,      // 200 → object, else "HTTP s: body"
  StatusOnly,         // 200 → object, else "HTTP s"
  Generation,         // 200 → object, else "حدث خطأ أثناء التوليد (HTTP s)"
  ErrorStatusAndBody, // accepted → object, else "خطأ (HTTP s): body"
  PassThrough,        // any status → the object
  RemoteList,         // 200 → the array, else []
  RemoteAdd,          // 200/201 → {success true, data}, else "HTTP s: body"
  RemoteDelete,       // 200 → {success true}, else "HTTP s"
};

// The rows below fill this by position, so the fields must keep this order. The body comes last,
// which lets the rows of GET operations leave it out and so expect an empty one.
struct Operation {
  QByteArray method;
  QByteArray path;
  QByteArray query;
  Contract contract;
  // expectedResult reads this list only for the first four contracts. The others have their
  // statuses written into its switch, so changing the list in such a row changes no expectation.
  QList<int> accepted;
  // A callable rather than a task, so that the table can be built once and each test row starts
  // its own request after its route is set.
  std::function<QCoro::Task<json>()> call;
  QByteArray body; // what the caller's map goes out as, for operations that send one
};

// The json alias is ordered_json, so keys keep the order written here and the dumped text can be
// compared byte for byte with what was sent. The nulls, the integer 1 and the real 25.0 must all
// survive the trip.
const json kServiceBody = json::parse(R"({"name":"ساعة","speed_limit":null,"validity_days":1,
  "validity_unit":"hours","validity_type":"uptime","price":25.0,"data_limit_mb":null,
  "router_ids":[3]})");
// The router id is a string while the port is a number; neither may be converted to the other on
// the way out.
const json kDeviceBody =
    json::parse(R"({"router_id":"3","name":"cam","local_ip":"10.0.0.9","local_port":8080})");
// A null router and an empty prefix are values too, and must be sent rather than left out.
const json kGenerateBody = json::parse(R"({"count":10,"router_id":null,"service_id":3,
  "username_length":6,"password_length":4,"username_type":"numbers","is_username_only":true,
  "prefix":""})");
const json kSettingsBody = json::parse(R"({"custom_title":"WiFi Card","pos_title_x":0.5})");

// Compact form, with no spaces and with Arabic as raw UTF-8 rather than as escapes. By default
// dump() throws when a string is not valid UTF-8.
QByteArray dumped(const json &value) {
  return QByteArray::fromStdString(value.dump());
}

// The table of operations, in the order of the endpoint table.
const QMap<QString, Operation> &operations() {
  // Built once and kept for the whole run. A QMap iterates by key, so test rows come out in
  // alphabetical order whatever the order of insertion.
  static const QMap<QString, Operation> table = [] {
    QMap<QString, Operation> t;
    const QByteArray root = "/api/mobile/v1";
    t["getDashboardStats"] = {"GET", root + "/dashboard",
                              {},    Contract::StatusAndBody,
                              {200}, [] { return ApiService::getDashboardStats(); }};
    // The empty body is an expectation like any other: this POST must carry nothing.
    t["resetDashboardStats"] = {"POST", root + "/dashboard/reset",
                                {},     Contract::PassThrough,
                                {},     [] { return ApiService::resetDashboardStats(); },
                                ""};
    t["changeCurrency"] = {"POST",
                           root + "/change-currency",
                           {},
                           Contract::PassThrough,
                           {},
                           [] { return ApiService::changeCurrency("مصر", "EGP"); },
                           R"({"country":"مصر","currency":"EGP"})"};
    t["getBatches"] = {"GET", root + "/batches",
                       {},    Contract::StatusAndBody,
                       {200}, [] { return ApiService::getBatches(); }};
    // The two arguments go to different places, the batch number into a path segment and the page
    // into the query.
    t["getBatchCards"] = {"GET",    root + "/batches/B-17/cards",
                          "page=3", Contract::StatusAndBody,
                          {200},    [] { return ApiService::getBatchCards("B-17", 3); }};
    t["generateCards"] = {"POST",
                          root + "/cards/generate",
                          {},
                          Contract::Generation,
                          {200},
                          [] { return ApiService::generateCards(kGenerateBody); },
                          dumped(kGenerateBody)};
    t["deleteBatch"] = {"POST",
                        root + "/batches/delete",
                        {},
                        Contract::StatusAndBody,
                        {200},
                        [] { return ApiService::deleteBatch("B-17"); },
                        R"({"batch_number":"B-17"})"};
    t["getServices"] = {"GET", root + "/services",
                        {},    Contract::StatusOnly,
                        {200}, [] { return ApiService::getServices(); }};
    t["createService"] = {"POST",
                          root + "/services",
                          {},
                          Contract::ErrorStatusAndBody,
                          {200, 201},
                          [] { return ApiService::createService(kServiceBody); },
                          dumped(kServiceBody)};
    // Unlike createService, this accepts 200 alone, so the "201 object" answer must become a
    // failure text starting with "خطأ (HTTP 201): " even though its body reports success.
    t["updateService"] = {"PUT",
                          root + "/services/9",
                          {},
                          Contract::ErrorStatusAndBody,
                          {200},
                          [] { return ApiService::updateService(9, kServiceBody); },
                          dumped(kServiceBody)};
    t["getRouters"] = {"GET", root + "/routers",
                       {},    Contract::StatusAndBody,
                       {200}, [] { return ApiService::getRouters(); }};
    t["getRemoteDevices"] = {"GET", root + "/remote-devices",
                             {},    Contract::RemoteList,
                             {200}, [] { return ApiService::getRemoteDevices(); }};
    t["addRemoteDevice"] = {"POST",
                            root + "/remote-devices",
                            {},
                            Contract::RemoteAdd,
                            {200, 201},
                            [] { return ApiService::addRemoteDevice(kDeviceBody); },
                            dumped(kDeviceBody)};
    t["deleteRemoteDevice"] = {"DELETE", root + "/remote-devices/5",
                               {},       Contract::RemoteDelete,
                               {200},    [] { return ApiService::deleteRemoteDevice(5); },
                               ""};
    // The quote and the backslash have to be escaped in the JSON, so o"ld goes out as o\"ld. All
    // three arguments differ, so a swapped pair or a confirmation copied from the new password
    // would show.
    t["changePassword"] = {"POST",
                           root + "/change-password",
                           {},
                           Contract::PassThrough,
                           {},
                           [] { return ApiService::changePassword("o\"ld", "n\\ew", "ن"); },
                           "{\"old_password\":\"o\\\"ld\",\"new_password\":\"n\\\\ew\","
                           "\"new_password_confirmation\":\"ن\"}"};
    t["getPrintSettings"] = {"GET", root + "/print-settings",
                             {},    Contract::PassThrough,
                             {},    [] { return ApiService::getPrintSettings(); }};
    t["storePrintSettings"] = {"POST",
                               root + "/print-settings",
                               {},
                               Contract::PassThrough,
                               {},
                               [] { return ApiService::storePrintSettings(kSettingsBody); },
                               dumped(kSettingsBody)};
    t["saveHotspotSettings"] = {"POST",
                                root + "/hotspot-settings",
                                {},
                                Contract::PassThrough,
                                {},
                                [] { return ApiService::saveHotspotSettings(kSettingsBody); },
                                dumped(kSettingsBody)};
    return t;
  }();
  return table;
}

struct Answer {
  ScriptedResponse response;
  QByteArray bodyText; // the body as a failure text quotes it
};

// The keys are more than labels: expectedResult compares them literally to know which bodies
// parse. Renaming an entry or adding one means looking at that function too.
const QMap<QString, Answer> &answers() {
  static const QMap<QString, Answer> table = [] {
    QMap<QString, Answer> t;
    const QByteArray object = R"({"success":true,"data":{"name":"ب"}})";
    const QByteArray refusal = R"({"success":false,"message":"الحقل مطلوب"})";
    const QByteArray html = "<html><body>Server Error</body></html>";
    t["200 object"] = {ScriptedResponse::json(200, object), object};
    // The same body as the 200 entry, so only the status can make the two results differ.
    t["201 object"] = {ScriptedResponse::json(201, object), object};
    t["204 empty"] = {ScriptedResponse{.status = 204}, ""};
    t["401 object"] = {ScriptedResponse::json(401, R"({"message":"Unauthenticated."})"),
                       R"({"message":"Unauthenticated."})"};
    t["404 text"] = {ScriptedResponse::text(404, "Not Found"), "Not Found"};
    t["422 object"] = {ScriptedResponse::json(422, refusal), refusal};
    t["500 html"] = {ScriptedResponse::text(500, html, "text/html"), html};
    // Parses, but is not an object. getRemoteDevices returns it and addRemoteDevice wraps it,
    // while the operations that want an object must report an exception.
    t["200 array"] = {ScriptedResponse::json(200, R"([{"id":1}])"), R"([{"id":1}])"};
    t["200 empty"] = {ScriptedResponse::json(200, ""), ""};
    // The bytes FF and FE never occur in UTF-8, so reading this must fail although the status is
    // 200 and the JSON around them is well formed. No expectation quotes this body, hence the
    // empty text.
    t["200 invalid UTF-8"] = {ScriptedResponse::json(200, "{\"m\":\"\xff\xfe\"}"), {}};
    t["dropped"] = {ScriptedResponse{.dropConnection = true}, {}};
    return t;
  }();
  return table;
}

// It is a JSON string, whereas real expectations are objects or arrays, so compareResult cannot
// confuse the two.
const json kException = "Exception: "; // stands for any "Exception: ..." failure

// The key order matters, because results are compared as dumped text: success first, then message.
json failure(const QString &message) {
  return json{{"success", false}, {"message", message.toStdString()}};
}

// What the endpoint table promises for `answer`.
json expectedResult(const Operation &op, const QString &name, const Answer &answer) {
  const int status = answer.response.status;
  // The remaining answers are empty, plain text, HTML, badly encoded or dropped, and none of those
  // gives a JSON value.
  const bool parses = name == "200 object" || name == "201 object" || name == "401 object" ||
                      name == "422 object" || name == "200 array";
  const bool isObject = parses && name != "200 array";
  const QString code = QString::number(status);
  const QString text = QString::fromUtf8(answer.bodyText);
  // Decided before the status is looked at, since a dropped connection delivers none. The list
  // operation has no way to report an error and gives an empty array even here.
  if (name == "dropped")
    return op.contract == Contract::RemoteList ? json::array() : kException;
  switch (op.contract) {
  case Contract::StatusAndBody:
  case Contract::StatusOnly:
  case Contract::Generation:
  case Contract::ErrorStatusAndBody:
    // An accepted status with the wrong kind of body is an exception, not a failure text. For
    // getBatches "200 array" gives "Exception: ...", while "404 text" gives "HTTP 404: Not Found".
    if (op.accepted.contains(status))
      return isObject ? json::parse(answer.bodyText.toStdString()) : kException;
    if (op.contract == Contract::StatusAndBody)
      return failure("HTTP " + code + ": " + text);
    if (op.contract == Contract::StatusOnly)
      return failure("HTTP " + code);
    if (op.contract == Contract::Generation)
      return failure("حدث خطأ أثناء التوليد (HTTP " + code + ")");
    return failure("خطأ (HTTP " + code + "): " + text);
  case Contract::PassThrough:
    // The status plays no part: the 422 refusal reaches the caller as the service wrote it, and
    // the 500 page becomes an exception only because it is not JSON.
    return isObject ? json::parse(answer.bodyText.toStdString()) : kException;
  case Contract::RemoteList:
    // A 200 that carries an object also becomes an empty array, so the caller cannot tell a
    // failure from having no devices.
    return status == 200 && name == "200 array" ? json::parse(answer.bodyText.toStdString())
                                                : json::array();
  case Contract::RemoteAdd:
    // The test is for any JSON value, not just an object: "200 array" becomes
    // {"success":true,"data":[{"id":1}]}. An empty or badly encoded body with the same status is
    // an exception.
    if (status == 200 || status == 201)
      return parses ? json{{"success", true}, {"data", json::parse(answer.bodyText.toStdString())}}
                    : kException;
    return failure("HTTP " + code + ": " + text);
  case Contract::RemoteDelete:
    // The body is not consulted at all, so 200 with an empty or malformed body still counts as
    // deleted, while 201 gives "HTTP 201".
    return status == 200 ? json{{"success", true}} : failure("HTTP " + code);
  }
  // Each contract has returned by now; this gives the compiler a value for the path past the
  // switch.
  return {};
}

// The Qt Test macros return from the function they stand in, which is this helper and not the
// test. A caller that wants to stop after a mismatch has to ask QTest::currentTestFailed().
void compareResult(const json &actual, const json &expected) {
  // Only the prefix is compared, because the rest of the message depends on the cause. The size
  // check still rules out extra keys beside success and message.
  if (expected == kException) {
    QVERIFY2(actual.is_object() && actual.size() == 2, actual.dump().c_str());
    // The default is the wrong answer on purpose, so a missing key fails as well.
    QCOMPARE(actual.value("success", true), false);
    QVERIFY2(actual.value("message", "").starts_with("Exception: "), actual.dump().c_str());
    return;
  }
  // Comparing text is stricter than comparing values, since json treats 1 and 1.0 as equal while
  // their dumps differ. It also puts both sides in the failure report.
  QCOMPARE(QString::fromStdString(actual.dump()), QString::fromStdString(expected.dump()));
}

// The three headers of ours, each once, and nothing else but what HTTP itself adds.
void verifyHeaders(const RecordedRequest &request, const QByteArray &authorization) {
  // This only limits what may appear. Whether a header must be there is settled by the counts
  // further down.
  static const QSet<QByteArray> allowed{
      "host",           "connection",   "accept-encoding", "accept-language", "user-agent",
      "content-length", "content-type", "accept",          "authorization"};
  // Names are counted, not just collected, so that a header sent twice fails.
  QMap<QByteArray, int> seen;
  for (const auto &[name, value] : request.headers) {
    QVERIFY2(allowed.contains(name.toLower()), name.constData());
    ++seen[name.toLower()];
  }
  QCOMPARE(seen.value("content-type"), 1);
  QCOMPARE(seen.value("accept"), 1);
  QCOMPARE(request.header("content-type"), "application/json");
  QCOMPARE(request.header("accept"), "application/json");
  // An empty argument means that the header must be absent, not that it is present with an empty
  // value.
  QCOMPARE(seen.value("authorization"), authorization.isEmpty() ? 0 : 1);
  QCOMPARE(request.header("authorization"), authorization);
  // The service writes its own messages in the client's language.
  QCOMPARE(seen.value("accept-language"), 1);
  // Read from AppLanguage when the check runs, so the test holds whichever language is set.
  QCOMPARE(request.header("accept-language"), AppLanguage::code().toLatin1());
}

// Gives awaitTask a task whose result is exactly an optional string, where nullopt stands for no
// stored token.
QCoro::Task<std::optional<QString>> storedToken() {
  co_return co_await ApiService::getToken();
}

} // namespace

// All tests share one server and one in-memory token store. Qt calls initTestCase once and init
// before every data row, so a row may change the token or the routes without affecting the next. A
// test that needs another token sets it itself, after init has run.
class ApiServiceTest : public QObject {
  Q_OBJECT

  TestHttpServer m_server;

  // Clearing first leaves this as the only route and lets the request and connection counts start
  // over, so a test may call this several times and still read lastRequest() or requests() for the
  // latest exchange alone.
  void serve(const QByteArray &method, const QByteArray &path, const ScriptedResponse &response) {
    m_server.clear();
    m_server.route(method, path, response);
  }

private Q_SLOTS:
  void initTestCase() {
    // Test mode moves Qt's standard paths to separate test locations, and the memory backend keeps
    // tokens off the system's key store. Both must be in place before init saves the first token.
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QVERIFY(m_server.listen());
    // The address is taken after listen(), once the server is bound to it.
    ApiConfig::overrideBaseUrl(m_server.baseUrl());
  }

  void init() {
    // Saved again for each row because some tests remove or replace the token.
    awaitTask(ApiService::saveToken(kToken));
    m_server.clear();
  }

  void everyOperationAndAnswer_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("answer");
    // Every pairing gets its own row: 18 operations times 11 answers make 198, with names such as
    // "getBatches / 404 text".
    for (const QString &op : operations().keys())
      for (const QString &answer : answers().keys())
        QTest::addRow("%s / %s", qPrintable(op), qPrintable(answer)) << op << answer;
  }
  void everyOperationAndAnswer() {
    QFETCH(QString, operation);
    QFETCH(QString, answer);
    // On a const QMap, operator[] returns a copy, and binding it to a const reference keeps that
    // copy alive until the test ends. A key that is not in the table would give a
    // default-constructed entry rather than an error.
    const Operation &op = operations()[operation];
    const Answer &scripted = answers()[answer];
    serve(op.method, op.path, scripted.response);

    const json result = awaitTask(op.call());

    compareResult(result, expectedResult(op, answer, scripted));
    // A mismatch in compareResult leaves only that helper, so without this check the test would
    // run on to the request checks.
    if (QTest::currentTestFailed())
      return;
    // A request that changes something goes out once, even over a connection that drops.
    if (op.method != "GET")
      QCOMPARE(m_server.requests().size(), 1);
    // A GET may go out again after a dropped connection, so its count is left open and the first
    // request is the one examined. This check also guards first() against an empty list.
    QVERIFY(!m_server.requests().isEmpty());
    const RecordedRequest sent = m_server.requests().first();
    QCOMPARE(sent.method, op.method);
    QCOMPARE(sent.path, op.path);
    QCOMPARE(sent.query, op.query);
    // GET rows expect an empty body, so this shows as well that they send none.
    QCOMPARE(sent.body, op.body);
    verifyHeaders(sent, "Bearer " + kToken.toUtf8());
  }

  void withoutTokenNothingIsSent_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("expected");
    for (const QString &op : operations().keys()) {
      // Most operations report the plain message; the two below have a form of their own.
      QByteArray expected = dumped(failure(kNoToken));
      if (op == "getDashboardStats")
        expected = dumped(failure("لا يوجد توكن دخول (Token Not Found)"));
      if (op == "getRemoteDevices")
        expected = "[]";
      QTest::addRow("%s", qPrintable(op)) << op << expected;
    }
  }
  void withoutTokenNothingIsSent() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, expected);
    // Undoes the token that init has just saved.
    awaitTask(ApiService::removeToken());
    // The route would answer with success, so a request that slipped out would usually change the
    // result. For getRemoteDevices it would not, since an object also becomes [], and there only
    // the connection count can tell.
    serve(operations()[operation].method, operations()[operation].path,
          ScriptedResponse::json(200, R"({"success":true})"));
    QCOMPARE(dumped(awaitTask(operations()[operation].call())), expected);
    // Connections are counted rather than requests, so even opening one without sending anything
    // fails.
    QCOMPARE(m_server.connectionCount(), 0);
  }

  // Two operations stand for two rules. getBatches decodes by the charset in the Content-Type, and
  // resetDashboardStats reads UTF-8 whatever the header says.
  void decodesByTheOperationsRule_data() {
    QTest::addColumn<QByteArray>("contentType"); // "-" for none
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("byCharset"); // getBatches; "!" for an "Exception: " result
    QTest::addColumn<QString>("byUtf8");    // resetDashboardStats
    const QString arabic = QStringLiteral("تم الحفظ");
    const QByteArray utf8 = "{\"message\":\"" + arabic.toUtf8() + "\"}";
    QStringEncoder toCp1256("windows-1256");
    const QByteArray cp1256 = "{\"message\":\"" + QByteArray(toCp1256(arabic)) + "\"}";
    // If the encoder could not produce the text, the rows built on it would prove nothing, so stop
    // here.
    QVERIFY(!toCp1256.hasError());
    // Each Arabic letter turns into two characters: ت is D8 AA in UTF-8 and reads as U+00D8
    // U+00AA. The eight characters of the message become fifteen.
    const QString misread = QString::fromLatin1(arabic.toUtf8()); // UTF-8 bytes read as Latin-1
    QTest::newRow("json, no charset") << QByteArray("application/json") << utf8 << arabic << arabic;
    // The first two bytes are CA E3. CA opens a two-byte UTF-8 sequence that E3 cannot continue,
    // so the UTF-8 reader has to fail.
    QTest::newRow("windows-1256 named")
        << QByteArray("application/json; charset=windows-1256") << cp1256 << arabic << "!";
    // The type, the parameter name and the charset are matched without regard to case, and the
    // quotes are not part of the name.
    QTest::newRow("quoted, upper case")
        << QByteArray("Application/JSON; Charset=\"WINDOWS-1256\"") << cp1256 << arabic << "!";
    QTest::newRow("ISO-8859-1 named")
        << QByteArray("application/json; charset=ISO-8859-1") << utf8 << misread << arabic;
    // An unknown name falls back to Latin-1, which has a character for every byte, so the result
    // is garbled text and not an exception.
    QTest::newRow("unknown charset")
        << QByteArray("application/json; charset=x-no-such") << utf8 << misread << arabic;
    QTest::newRow("other type, no charset")
        << QByteArray("text/plain") << utf8 << misread << arabic;
    QTest::newRow("no content type") << QByteArray("-") << utf8 << misread << arabic;
    // D8 opens a two-byte sequence, but the closing quote follows it. Neither rule may replace the
    // bad byte and carry on.
    QTest::newRow("malformed UTF-8") << QByteArray("application/json; charset=utf-8")
                                     << QByteArray("{\"message\":\"\xd8\"}") << "!"
                                     << "!";
  }
  void decodesByTheOperationsRule() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, byCharset);
    QFETCH(QString, byUtf8);
    ScriptedResponse response{.status = 200, .body = body};
    if (contentType != "-")
      response.headers = {{"Content-Type", contentType}};
    // A failed check returns from the lambda only, so the second operation is still tried after
    // the first has failed.
    const auto check = [](const json &result, const QString &expected) {
      const QString message = Results::message(result);
      if (expected == "!")
        QVERIFY2(message.startsWith("Exception: "), qPrintable(message));
      else
        QCOMPARE(message, expected);
    };
    serve("GET", "/api/mobile/v1/batches", response);
    check(awaitTask(ApiService::getBatches()), byCharset);
    serve("POST", "/api/mobile/v1/dashboard/reset", response);
    check(awaitTask(ApiService::resetDashboardStats()), byUtf8);
  }

  void failureTextQuotesTheBodyByCharset_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const QString arabic = QStringLiteral("غير موجود");
    QTest::newRow("windows-1256") << QByteArray("text/plain; charset=windows-1256")
                                  << QByteArray(QStringEncoder("windows-1256")(arabic))
                                  << "HTTP 404: " + arabic;
    // The garbled text is the expected one: for a type other than JSON a missing charset means
    // Latin-1, also inside an error message.
    QTest::newRow("html without charset is Latin-1")
        << QByteArray("text/html") << arabic.toUtf8()
        << "HTTP 404: " + QString::fromLatin1(arabic.toUtf8());
    QTest::newRow("json without charset is UTF-8")
        << QByteArray("application/json") << arabic.toUtf8() << "HTTP 404: " + arabic;
  }
  void failureTextQuotesTheBodyByCharset() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    serve("GET", "/api/mobile/v1/batches", ScriptedResponse::text(404, body, contentType));
    QCOMPARE(Results::message(awaitTask(ApiService::getBatches())), message);
    // addRemoteDevice builds its failure text by the same rule, here over a POST.
    serve("POST", "/api/mobile/v1/remote-devices", ScriptedResponse::text(404, body, contentType));
    QCOMPARE(Results::message(awaitTask(ApiService::addRemoteDevice(kDeviceBody))), message);
  }

  void login_data() {
    QTest::addColumn<ScriptedResponse>("response");
    QTest::addColumn<QByteArray>("result"); // "!" for the fixed connection message
    // The token in the store afterwards. Each row starts with "old", so "old" means that the login
    // left it alone.
    QTest::addColumn<QString>("tokenAfter");
    const QByteArray accepted = R"({"success":true,"data":{"token":"new-1","user":{"id":1}}})";
    const QByteArray refused = R"({"success":false,"message":"بيانات الدخول غير صحيحة"})";
    QTest::newRow("200 accepted") << ScriptedResponse::json(200, accepted) << accepted << "new-1";
    QTest::newRow("200 success false") << ScriptedResponse::json(200, refused) << refused << "old";
    QTest::newRow("401 refusal object") << ScriptedResponse::json(401, refused) << refused << "old";
    // The body alone would pass for a login; the status has to be 200 as well before the token is
    // stored.
    QTest::newRow("500 with a token is not a login")
        << ScriptedResponse::json(500, accepted) << QByteArray("!") << "old";
    QTest::newRow("201 with a token is not a login")
        << ScriptedResponse::json(201, accepted) << QByteArray("!") << "old";
    // Only the boolean true counts as success. The object still goes back to the caller unchanged,
    // but its token is not stored.
    QTest::newRow("200 success \"true\" as a string")
        << ScriptedResponse::json(200, R"({"success":"true","data":{"token":"x"}})")
        << QByteArray(R"({"success":"true","data":{"token":"x"}})") << "old";
    QTest::newRow("500 html") << ScriptedResponse::text(500, "<html>oops</html>", "text/html")
                              << QByteArray("!") << "old";
    // An answer that claims success without a usable token is reported as a failed connection, not
    // passed on.
    QTest::newRow("200 success true, no data")
        << ScriptedResponse::json(200, R"({"success":true})") << QByteArray("!") << "old";
    QTest::newRow("200 success true, token not a string")
        << ScriptedResponse::json(200, R"({"success":true,"data":{"token":42}})") << QByteArray("!")
        << "old";
    QTest::newRow("200 array") << ScriptedResponse::json(200, "[]") << QByteArray("!") << "old";
    QTest::newRow("200 empty") << ScriptedResponse::json(200, "") << QByteArray("!") << "old";
    QTest::newRow("dropped") << ScriptedResponse{.dropConnection = true} << QByteArray("!")
                             << "old";
  }
  void login() {
    QFETCH(ScriptedResponse, response);
    QFETCH(QByteArray, result);
    QFETCH(QString, tokenAfter);
    awaitTask(ApiService::saveToken("old"));
    serve("POST", "/api/mobile/v1/login", response);

    // The spaces around the user name must arrive untrimmed, and the quote and the backslash must
    // be escaped in the JSON.
    const json answer = awaitTask(ApiService::login(" مدير\"1 ", "p@ss\\word"));

    if (result == "!")
      QCOMPARE(dumped(answer), dumped(failure("تعذر الاتصال بالخادم. تأكد من الإنترنت.")));
    else
      QCOMPARE(dumped(answer), result);
    QCOMPARE(awaitTask(storedToken()), std::optional<QString>(tokenAfter));
    // Login is a POST too, so it goes out once even in the row where the connection drops.
    QCOMPARE(m_server.requests().size(), 1);
    const RecordedRequest sent = m_server.lastRequest();
    QCOMPARE(sent.method, "POST");
    QCOMPARE(sent.path, "/api/mobile/v1/login");
    QCOMPARE(sent.body, "{\"username\":\" مدير\\\"1 \",\"password\":\"p@ss\\\\word\"}");
    // A token is stored at this point, yet login must not send it: the empty argument requires
    // that there be no Authorization header.
    verifyHeaders(sent, {});
  }

  // Starts with an empty store, which the other login test never does. A failed login must leave
  // it at nullopt, not at an empty string.
  void loginWithoutStoredTokenStoresNoneOnFailure() {
    awaitTask(ApiService::removeToken());
    serve("POST", "/api/mobile/v1/login", ScriptedResponse::json(200, R"({"success":true})"));
    awaitTask(ApiService::login("u", "p"));
    QCOMPARE(awaitTask(storedToken()), std::nullopt);
  }

  // Whatever arrives, every operation yields a value; awaitTask would rethrow an escaped error.
  void noOperationLetsAnExceptionOut_data() {
    QTest::addColumn<ScriptedResponse>("response");
    const QByteArray deep(100000, '[');
    // Well formed, unlike the one above, so here it is the depth of 20000 arrays that is put to
    // the test and not a syntax error.
    const QByteArray valid = "{\"data\":" + QByteArray(20000, '[') + QByteArray(20000, ']') + "}";
    QTest::newRow("deep, unterminated") << ScriptedResponse::json(200, deep);
    QTest::newRow("deep, valid") << ScriptedResponse::json(200, valid);
    // Beyond the range of a double, which ends near 1.8e308. The JSON library throws an
    // out-of-range error for it, a different type from its parse error.
    QTest::newRow("number overflow") << ScriptedResponse::json(200, "{\"a\":1e999}");
    // The length is given because the text contains a NUL, at which a plain conversion from a C
    // string would stop.
    QTest::newRow("NUL in a string")
        << ScriptedResponse::json(200, QByteArray("{\"a\":\"x\0y\"}", 11));
    QTest::newRow("lone surrogate") << ScriptedResponse::json(200, "{\"a\":\"\\ud800\"}");
    QTest::newRow("byte order mark") << ScriptedResponse::json(200, "\xef\xbb\xbf{}");
    // UTF-16 units take two bytes, so three bytes leave half a unit at the end.
    QTest::newRow("odd UTF-16") << ScriptedResponse::text(200, "{}x",
                                                          "application/json; charset=utf-16");
    // With a refused status the body is decoded for the failure text instead of being parsed,
    // which is another place where an error could escape.
    QTest::newRow("odd UTF-16, refused")
        << ScriptedResponse::text(404, "{}x", "text/plain; charset=utf-16");
    QTest::newRow("binary") << ScriptedResponse::text(200, QByteArray("\x00\x01\xff\xfe", 4),
                                                      "application/octet-stream");
  }
  void noOperationLetsAnExceptionOut() {
    QFETCH(ScriptedResponse, response);
    for (auto op = operations().cbegin(); op != operations().cend(); ++op) {
      serve(op->method, op->path, response);
      const json result = awaitTask(op->call());
      // Only the shape is checked, so success and failure both pass; what matters is that a value
      // came back.
      QVERIFY2(op.key() == "getRemoteDevices" ? result.is_array() : result.is_object(),
               qPrintable(op.key()));
    }
  }

  // Bodies the caller gives go out as given: key order, integers vs reals, null, strings.
  void callersMapGoesOutUnchanged() {
    // Written without a raw string: moc misreads some of them and then skips the class.
    const QByteArray text = "{\"z\":1,\"a\":25.0,\"m\":null,\"router_id\":\"3\","
                            "\"list\":[1,2.5],\"t\":true,\"s\":\"ع\\\"\\n\"}";
    serve("POST", "/api/mobile/v1/cards/generate", ScriptedResponse::json(200, "{}"));
    // ordered_json keeps z ahead of a, where the library's default json type would sort them, and
    // the parser keeps 25.0 a real, so the dump can match the text exactly.
    awaitTask(ApiService::generateCards(json::parse(text.toStdString())));
    QCOMPARE(m_server.lastRequest().body, text);
  }
};

QTEST_GUILESS_MAIN(ApiServiceTest)
#include "test_api_service.moc"
