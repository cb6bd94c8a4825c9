// Sessions, refusals and the account, dashboard, plan, router and remote-device routes of the
// real server over HTTPS.
#include "server_harness.h"

#include <QtTest>

#include <regex>
#include <set>

// Drives one server process through its HTTP routes as the seeded demo account and checks
// statuses, JSON types and messages. initTestCase starts the server, logs in and adds a second
// account, whose ids serve to show that foreign records are refused. The slots share the server,
// its database and m_token, and Qt Test runs them in the order they are declared. That order
// matters: the dashboard is read before its figures are reset, and the service left behind by
// servicesAndRouters is counted again after the restart at the end. Tests that change the
// password, the currency or the devices put them back.
class TestApi : public QObject {
  Q_OBJECT

  ServerProcess m_server;
  std::string m_token;
  OtherAccount m_other;

  // Bridges the QString methods of the data rows to request(), and sends the body untouched, so
  // malformed text reaches the server as written.
  Answer call(const QString &method, const std::string &path, const std::string &body,
              const std::string &token) {
    return m_server.request(method.toStdString(), path, body, token);
  }

private Q_SLOTS:
  void initTestCase() {
    QString why;
    // The server has to run before the other steps: login needs its port, and addOtherAccount
    // writes into the database file it uses.
    QVERIFY2(m_server.start({}, &why), qPrintable(why));
    m_token = m_server.login();
    // 64 lowercase hex digits. everyRouteChecksTheSession relies on this shape for its well-formed
    // but unknown token.
    QVERIFY(std::regex_match(m_token, std::regex("[0-9a-f]{64}")));
    m_other = addOtherAccount(m_server.databasePath(), "other", "other-pass");
  }

  void loginRefusals_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    // An existing name with a wrong password and an unknown name with the real demo password both
    // expect 401, so the status doesn't tell which names exist.
    QTest::newRow("wrong password") << R"({"username":"demo","password":"nope"})" << 401;
    QTest::newRow("unknown user") << R"({"username":"ghost","password":"demo-pass-42"})" << 401;
    // 400 is for a body that isn't a JSON object at all; valid JSON such as [1,2] falls under it
    // too.
    QTest::newRow("not json") << "username=demo" << 400;
    QTest::newRow("a list") << "[1,2]" << 400;
    // From here on the body is an object, but a field is missing, blank or of the wrong type,
    // which is 422.
    QTest::newRow("number as name") << R"({"username":5,"password":"x"})" << 422;
    QTest::newRow("no password") << R"({"username":"demo"})" << 422;
    QTest::newRow("blank name") << R"({"username":"  ","password":"x"})" << 422;
  }
  void loginRefusals() {
    QFETCH(QString, body);
    QFETCH(int, status);
    // postRaw, because post() serializes a Json value and so could not send "username=demo" as it
    // stands.
    const Answer answer = m_server.postRaw(kApi + "/login", body.toStdString());
    QCOMPARE(answer.status, status);
    QVERIFY(answer.json.is_object());
    QCOMPARE(answer.json["success"], false);
    QVERIFY(!answer.message().empty());
    // A refusal must carry no data member, so no token can slip out with it.
    QVERIFY(!answer.json.contains("data"));
  }

  void loginAnswer() {
    const Answer answer =
        m_server.post(kApi + "/login", {{"username", "demo"}, {"password", kDemoPassword}});
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.contentType.starts_with("application/json"));
    QVERIFY(answer.json["data"]["token"].is_string());
    // Each login is a new session; the older one stays valid.
    QVERIFY(answer.json["data"]["token"] != m_token);
    // Uses the token from initTestCase after a second login for the same account, which must not
    // have ended the first session.
    QVERIFY(m_server.get(kApi + "/routers", m_token).success());
  }

  void everyRouteChecksTheSession_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    for (const char *path :
         {"/dashboard", "/batches", "/batches/D1-0001/cards?page=1", "/services", "/routers",
          "/remote-devices", "/print-settings", "/batches/D1-0001/pdf?columns=3&rows=10"})
      QTest::newRow(path) << "GET" << path;
    // A new route that needs a session belongs in one of these lists; routes aren't discovered by
    // the test.
    for (const char *path :
         {"/dashboard/reset", "/change-currency", "/cards/generate", "/batches/delete", "/services",
          "/remote-devices", "/change-password", "/print-settings", "/hotspot-settings"})
      QTest::newRow(path) << "POST" << path;
    QTest::newRow("PUT /services/1") << "PUT"
                                     << "/services/1";
    QTest::newRow("DELETE /remote-devices/1") << "DELETE"
                                              << "/remote-devices/1";
  }
  void everyRouteChecksTheSession() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    const std::string full = kApi + path.toStdString();
    // No token, a well-formed one that was never issued, and the real one with a character added.
    // The last would get through if the server compared only the first 64 characters.
    for (const std::string &token : {std::string(), std::string(64, 'a'), m_token + "x"}) {
      // The body is an empty object, which lacks the fields several of these routes need.
      // Expecting 401 rather than 422 therefore also shows that the session is checked before the
      // body.
      const Answer answer = call(method, full, "{}", token);
      QCOMPARE(answer.status, 401);
      QCOMPARE(answer.json["success"], false);
      QCOMPARE(answer.message(), std::string("غير مصرح: يرجى تسجيل الدخول من جديد"));
    }
  }

  void pdfTakesTheTokenFromTheQueryOnly() {
    const std::string path = kApi + "/batches/D1-0001/pdf?columns=2&rows=2&token=";
    // No token argument is passed to get(), so no Authorization header is sent and the query alone
    // decides: 401 for "0123", a PDF for the session's token.
    QCOMPARE(m_server.get(path + "0123").status, 401);
    const Answer answer = m_server.get(path + m_token);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.contentType, std::string("application/pdf"));
  }

  void badBodies_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // The rows follow the split used for login: 400 when the body can't be read as a JSON object,
    // 422 when it can but a field is wrong.
    QTest::newRow("generate, not json") << "POST"
                                        << "/cards/generate" << QByteArray("{count: 5") << 400;
    QTest::newRow("generate, a string") << "POST"
                                        << "/cards/generate" << QByteArray("\"x\"") << 400;
    QTest::newRow("delete, wrong type")
        << "POST"
        << "/batches/delete" << QByteArray(R"({"batch_number":7})") << 422;
    QTest::newRow("currency, empty") << "POST"
                                     << "/change-currency" << QByteArray() << 400;
    // The bytes ff and fe never occur in UTF-8. They survive the trip because the column is a
    // QByteArray; a QString would have replaced them.
    QTest::newRow("service, bad utf-8")
        << "POST"
        << "/services" << QByteArray("{\"name\":\"\xff\xfe\"}") << 400;
    // 1e400 is valid JSON syntax but lies beyond the largest double, about 1.8e308, so it is
    // expected to fail as unreadable, not as a bad price.
    QTest::newRow("service, huge number")
        << "POST"
        << "/services" << QByteArray(R"({"name":"x","price":1e400})") << 400;
    // null parses without error but is no object, so it gets 400 like broken text.
    QTest::newRow("device, null body") << "POST"
                                       << "/remote-devices" << QByteArray("null") << 400;
    QTest::newRow("password, nested")
        << "POST"
        << "/change-password" << QByteArray(R"({"old_password":{"a":1}})") << 422;
    QTest::newRow("hotspot, list") << "POST"
                                   << "/hotspot-settings" << QByteArray("[]") << 400;
    // 1100000 letters exceed 1 MiB, which is 1048576 bytes, so the size is refused before the name
    // is looked at.
    QTest::newRow("over 1 MiB") << "POST"
                                << "/services"
                                << QByteArray(R"({"name":")") + QByteArray(1100000, 'a') + "\"}"
                                << 413;
    // This route is tested with a far larger body than the row above: 11 MiB, or 11534336 letters.
    QTest::newRow("over 10 MiB") << "POST"
                                 << "/print-settings"
                                 << QByteArray(R"({"custom_title":")") +
                                        QByteArray(11 * 1024 * 1024, 'a') + "\"}"
                                 << 413;
    // Two times 400000 brackets make 800000 bytes, which stays under 1 MiB, so the depth is what
    // gets refused and not the size. A parser that recursed for each level could run out of stack
    // here.
    QTest::newRow("deeply nested")
        << "POST"
        << "/cards/generate" << QByteArray(400000, '[') + QByteArray(400000, ']') << 400;
    // Sent with a valid session, so the 404 is about the path.
    QTest::newRow("unknown path") << "GET"
                                  << "/nothing-here" << QByteArray() << 404;
    QTest::newRow("page zero") << "GET"
                               << "/batches/D1-0001/cards?page=0" << QByteArray() << 422;
    QTest::newRow("page not a number") << "GET"
                                       << "/batches/D1-0001/cards?page=two" << QByteArray() << 422;
  }
  void badBodies() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // The token is valid in every row, so the refusal comes from the body, path or query.
    const Answer answer = call(method, kApi + path.toStdString(), body.toStdString(), m_token);
    QCOMPARE(answer.status, status);
    // Even when the request itself wasn't JSON, the answer must be, with the usual success and
    // message members.
    QVERIFY2(answer.json.is_object(), answer.body.c_str());
    QCOMPARE(answer.json["success"], false);
    QVERIFY(!answer.message().empty());
  }

  void dashboard() {
    const Answer answer = m_server.get(kApi + "/dashboard", m_token);
    QCOMPARE(answer.status, 200);
    // A reference into `answer`, which therefore has to outlive it.
    const Json &data = answer.json["data"];
    QCOMPARE(data["manager_name"], "محمد عبد الرحمن");
    QVERIFY(data["package_expires_at"].is_string());
    QVERIFY(data["max_users"].is_number_integer());
    const Json &stats = data["stats"];
    // The JSON type is part of the contract: counts must be written as integers and the money and
    // data figures below with a decimal point, as in 12.0. The parser keeps the two apart.
    for (const char *key :
         {"hotspot_active", "total_cards_sold", "total_cards_used", "active_cards_count"})
      QVERIFY2(stats[key].is_number_integer(), key);
    for (const char *key : {"today_profit", "month_profit", "today_data_gb", "month_data_gb"})
      QVERIFY2(stats[key].is_number_float(), key);
    QCOMPARE(stats["currency"], "ج.م");
    QCOMPARE(stats["chart_data"].size(), 7u);
    double week = 0;
    for (const auto &point : stats["chart_data"]) {
      QVERIFY(point["day"].is_string());
      week += point["profit"].get<double>();
    }
    // Needs the seeded sales, so this slot must run before resetAndCurrency, which brings all
    // seven profits to 0.
    QVERIFY(week > 0);
    // Entry 0 of the chart is today, so both figures must agree.
    QCOMPARE(stats["today_profit"], stats["chart_data"][0]["profit"]);

    const Json &routers = data["routers"];
    QCOMPARE(routers.size(), 4u);
    int synced = 0, withoutPort = 0, cards = 0;
    for (const auto &router : routers) {
      // Adds 1 for each true comparison, which counts the synced routers; the next line counts
      // those without a port in the same way.
      synced += router["sync_status"] == "synced";
      withoutPort += router["winbox_port"].is_null();
      QVERIFY(router["cards_count"].is_number_integer());
      cards += router["cards_count"].get<int>();
    }
    QCOMPARE(synced, 3);
    QCOMPARE(withoutPort, 1);
    QVERIFY(cards >= 185);
  }

  void resetAndCurrency() {
    // nullptr becomes a JSON null, so the body sent is the text "null". This route takes it,
    // unlike /remote-devices in badBodies.
    QVERIFY(m_server.post(kApi + "/dashboard/reset", nullptr, m_token).success());
    // A copy, not a reference: the answer it is taken from is a temporary that is gone after this
    // line.
    Json stats = m_server.get(kApi + "/dashboard", m_token).json["data"]["stats"];
    QCOMPARE(stats["today_profit"], 0.0);
    QCOMPARE(stats["month_profit"], 0.0);
    QCOMPARE(stats["today_data_gb"], 0.0);
    for (const auto &point : stats["chart_data"])
      QCOMPARE(point["profit"], 0.0);

    const Answer changed = m_server.post(kApi + "/change-currency",
                                         {{"country", "فلسطين"}, {"currency", "ILS"}}, m_token);
    QVERIFY(changed.success());
    // The change answers with the code "ILS", while the dashboard shows the sign "₪" for the same
    // currency.
    QCOMPARE(changed.json["data"]["currency"], "ILS");
    stats = m_server.get(kApi + "/dashboard", m_token).json["data"]["stats"];
    QCOMPARE(stats["currency"], "₪");

    // A known country with another country's currency, an unknown pair, and a missing currency:
    // the two values must be present and belong together.
    for (const Json &wrong :
         {Json{{"country", "مصر"}, {"currency", "ILS"}},
          Json{{"country", "Atlantis"}, {"currency", "ATL"}}, Json{{"country", "مصر"}}}) {
      const Answer refused = m_server.post(kApi + "/change-currency", wrong, m_token);
      QCOMPARE(refused.status, 422);
      QVERIFY(!refused.message().empty());
    }
    // Back to EGP, so the account leaves this test with the currency sign that dashboard()
    // expects.
    QVERIFY(
        m_server.post(kApi + "/change-currency", {{"country", "مصر"}, {"currency", "EGP"}}, m_token)
            .success());
  }

  void servicesAndRouters() {
    Json services = m_server.get(kApi + "/services", m_token).json["data"];
    QCOMPARE(services.size(), 5u);
    std::set<std::string> units;
    // A set drops repeats, so five services with four distinct units mean that one unit occurs
    // twice.
    for (const auto &s : services)
      units.insert(s["validity_unit"].get<std::string>());
    QCOMPARE(units.size(), 4u);
    QVERIFY(services[0]["price"].is_number_integer()); // kept as stored: 3 stays 3
    QVERIFY(services[1]["price"].is_number_float());   // and 5.0 stays 5.0

    const Json routers = m_server.get(kApi + "/routers", m_token).json["data"];
    QCOMPARE(routers.size(), 4u);
    const auto router = routers[1]["id"].get<std::int64_t>();
    // The name has a space at each end and must come back without them. The price is written as
    // 25.0 so that its type can be followed through storage.
    Json body = {{"name", " باقة اختبار "},  {"speed_limit", "512k/2M"},  {"validity_days", 3},
                 {"validity_unit", "hours"}, {"validity_type", "uptime"}, {"price", 25.0},
                 {"data_limit_mb", 1024},    {"router_ids", {router}}};
    const Answer created = m_server.post(kApi + "/services", body, m_token);
    QCOMPARE(created.status, 201);
    const Json service = created.json["data"];
    QCOMPARE(service["name"], "باقة اختبار");
    QVERIFY(service["price"].is_number_float());
    QCOMPARE(service["routers"][0]["id"], router);
    const std::string path = kApi + "/services/" + std::to_string(service["id"].get<int>());

    // Now an integer, an empty list and a null: the update must change the price's JSON type,
    // detach the router and clear the speed limit, not keep the old values.
    body["price"] = 30;
    body["router_ids"] = Json::array();
    body["speed_limit"] = nullptr;
    const Answer updated = m_server.put(path, body, m_token);
    QCOMPARE(updated.status, 200);
    QCOMPARE(updated.json["data"]["price"], 30);
    QVERIFY(updated.json["data"]["price"].is_number_integer());
    QCOMPARE(updated.json["data"]["routers"].size(), 0u);
    QVERIFY(updated.json["data"]["speed_limit"].is_null());
    // Five seeded services plus the one created here. It isn't deleted, and seedingIsIdempotent
    // expects the same six.
    QCOMPARE(m_server.get(kApi + "/services", m_token).json["data"].size(), 6u);

    QCOMPARE(m_server.put(kApi + "/services/999999", body, m_token).status, 404);
    // This service exists but belongs to the other account. It must give the same 404 as the id
    // 999999 above, so the answer doesn't reveal that it exists.
    const std::string foreign = kApi + "/services/" + std::to_string(m_other.service);
    QCOMPARE(m_server.put(foreign, body, m_token).status, 404);
  }

  void serviceRefusals_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The values are JSON text. %1 stands for the other account's router id, which the test fills
    // in.
    QTest::newRow("foreign router") << "router_ids"
                                    << "[%1]";
    // A list of ids takes numbers only, whereas remoteDevices below sends a single router_id as
    // text and is accepted.
    QTest::newRow("router id as text") << "router_ids"
                                       << R"(["1"])";
    QTest::newRow("blank name") << "name"
                                << R"("   ")";
    // Zero-width space, right-to-left mark, word joiner and byte order mark: the name has
    // characters but shows nothing. In the raw string the escapes stay as typed and are decoded by
    // the JSON parser.
    QTest::newRow("invisible name") << "name"
                                    << R"("\u200b\u200f\u2060\ufeff")";
    // No-break, ideographic and narrow no-break spaces around a plain one, which trimming ASCII
    // blanks alone would leave in place.
    QTest::newRow("no-break spaces") << "name"
                                     << R"("\u00a0\u3000 \u202f")";
    QTest::newRow("unknown unit") << "validity_unit"
                                  << R"("years")";
    QTest::newRow("unknown type") << "validity_type"
                                  << R"("forever")";
    QTest::newRow("zero validity") << "validity_days"
                                   << "0";
    QTest::newRow("price as text") << "price"
                                   << R"("25")";
    QTest::newRow("negative price") << "price"
                                    << "-1";
    QTest::newRow("speed words") << "speed_limit"
                                 << R"("fast")";
    QTest::newRow("fractional quota") << "data_limit_mb"
                                      << "1.5";
  }
  void serviceRefusals() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Each row replaces one field of this body, so a 422 can be put down to that field.
    Json body = {{"name", "x"},
                 {"speed_limit", nullptr},
                 {"validity_days", 1},
                 {"validity_unit", "days"},
                 {"validity_type", "uptime"},
                 {"price", 1.0},
                 {"data_limit_mb", nullptr},
                 {"router_ids", Json::array()}};
    // Parsing the text keeps the type the row means: "25" in quotes becomes a string, -1 a number.
    body[key.toStdString()] =
        Json::parse(value.replace("%1", QString::number(m_other.router)).toStdString());
    const Answer answer = m_server.post(kApi + "/services", body, m_token);
    QCOMPARE(answer.status, 422);
    QCOMPARE(answer.json["success"], false);
    QVERIFY(!answer.message().empty());
  }

  void remoteDevices() {
    Answer listed = m_server.get(kApi + "/remote-devices", m_token);
    // This route answers with a bare array, without the success and data wrapper, so success()
    // would be false even for a good answer.
    QVERIFY(listed.json.is_array());
    QCOMPARE(listed.json.size(), 2u);
    QCOMPARE(listed.json[0]["url"], "http://remote.halcyte.example:20000");
    QCOMPARE(listed.json[0]["router"]["name"], "راوتر المكتب الرئيسي");

    Json body = {
        {"router_id", "2"}, {"name", " كاميرا "}, {"local_ip", "10.0.0.5"}, {"local_port", 554}};
    const Answer added = m_server.post(kApi + "/remote-devices", body, m_token);
    QCOMPARE(added.status, 201);
    const Json device = added.json["data"];
    QCOMPARE(device["name"], "كاميرا");
    QCOMPARE(device["router"]["id"], 2);
    // The pool starts at 20000 and the two seeded devices hold two of its ports, so the new device
    // gets the third.
    QCOMPARE(device["url"], "http://remote.halcyte.example:20002");
    const std::string path = kApi + "/remote-devices/" + std::to_string(device["id"].get<int>());

    // One bad field at a time: a foreign router, a router id that isn't a number, an octet above
    // 255, a host name, a port above 65535, a port sent as text and an empty name. None may use up
    // a port, or the count below would no longer come out.
    for (auto [key, value] :
         {std::pair<const char *, Json>{"router_id", std::to_string(m_other.router)},
          {"router_id", "two"},
          {"local_ip", "10.0.0.256"},
          {"local_ip", "camera.lan"},
          {"local_port", 70000},
          {"local_port", "80"},
          {"name", ""}}) {
      Json wrong = body;
      wrong[key] = value;
      const Answer refused = m_server.post(kApi + "/remote-devices", wrong, m_token);
      QCOMPARE(refused.status, 422);
      QVERIFY(!refused.message().empty());
    }

    // The pool of this run has ten ports; two are taken by the seeded devices, one above.
    std::vector<std::string> paths;
    // 2 seeded, 1 added above and 7 here make 10, so the next request must find the pool empty and
    // get 422.
    for (int i = 0; i < 7; ++i) {
      const Answer more = m_server.post(kApi + "/remote-devices", body, m_token);
      QCOMPARE(more.status, 201);
      paths.push_back(kApi + "/remote-devices/" +
                      std::to_string(more.json["data"]["id"].get<int>()));
    }
    const Answer full = m_server.post(kApi + "/remote-devices", body, m_token);
    QCOMPARE(full.status, 422);
    // Frees the seven ports again. The first device, at `path`, is kept for the ownership checks.
    for (const auto &p : paths)
      QCOMPARE(m_server.del(p, m_token).status, 200);

    const std::string otherToken = m_server.login("other", "other-pass");
    // The order counts: the other account gets 404 while the device still exists, then its owner
    // deletes it, and only the second delete by the owner finds nothing.
    QCOMPARE(m_server.del(path, otherToken).status, 404);
    QCOMPARE(m_server.get(kApi + "/remote-devices", otherToken).json.size(), 0u);
    QCOMPARE(m_server.del(path, m_token).status, 200);
    QCOMPARE(m_server.del(path, m_token).status, 404);
    QCOMPARE(m_server.get(kApi + "/remote-devices", m_token).json.size(), 2u);
  }

  void changePassword_data() {
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    // Each row expects its exact message, since all four share the status 422 and only the text
    // shows which check refused.
    QTest::newRow("wrong old") << "nope"
                               << "abcdef"
                               << "abcdef"
                               << "كلمة المرور القديمة غير صحيحة";
    // The confirmation differs by a trailing space alone, so passwords must be compared without
    // trimming.
    QTest::newRow("mismatch") << kDemoPassword << "abcdef"
                              << "abcdef "
                              << "كلمات المرور الجديدة غير متطابقة";
    // Five characters, one below the minimum of six, with a matching confirmation so that only the
    // length can be at fault.
    QTest::newRow("short") << kDemoPassword << "abcde"
                           << "abcde"
                           << "كلمة المرور الجديدة يجب أن تكون 6 أحرف على الأقل";
    // Empty fields break the length rule too, but the old password is expected to be checked
    // first.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "كلمة المرور القديمة غير صحيحة";
  }
  void changePassword() {
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    const Answer answer = m_server.post(kApi + "/change-password",
                                        {{"old_password", oldPassword.toStdString()},
                                         {"new_password", newPassword.toStdString()},
                                         {"new_password_confirmation", confirmation.toStdString()}},
                                        m_token);
    QCOMPARE(answer.status, 422);
    QCOMPARE(answer.json["success"], false);
    QCOMPARE(QString::fromStdString(answer.message()), message);
  }

  void changePasswordAndBack() {
    // Sends the new password as its own confirmation and keeps using m_token, so the second change
    // also shows that the session outlives the first one.
    auto change = [&](const std::string &from, const std::string &to) {
      return m_server.post(
          kApi + "/change-password",
          {{"old_password", from}, {"new_password", to}, {"new_password_confirmation", to}},
          m_token);
    };
    // The new password is Arabic text with hyphens, so bytes outside ASCII must pass through
    // hashing and login unchanged.
    const Answer changed = change(kDemoPassword, "كلمة-سر-جديدة");
    QCOMPARE(changed.status, 200);
    QVERIFY(changed.success());
    QVERIFY(!changed.message().empty());
    // login() defaults to the demo password, which must be refused now; an empty string means
    // refused.
    QVERIFY(m_server.login().empty());
    QVERIFY(!m_server.login("demo", "كلمة-سر-جديدة").empty());
    // Restores the password that login() uses by default; seedingIsIdempotent depends on it.
    QVERIFY(change("كلمة-سر-جديدة", kDemoPassword).success());
  }

  void seedingIsIdempotent() {
    // Exit code 0 means the server ended by itself on SIGTERM; a forced kill would give -1.
    QCOMPARE(m_server.stop(), 0);
    QString why;
    // The same data folder is used and --seed-demo is passed again. Seeding must recognize its own
    // records: a second round would double the four routers and add five services to the six.
    QVERIFY2(m_server.start({}, &why), qPrintable(why));
    // Replaces the shared token with one issued after the restart.
    m_token = m_server.login();
    QVERIFY(!m_token.empty());
    QCOMPARE(m_server.get(kApi + "/routers", m_token).json["data"].size(), 4u);
    QCOMPARE(m_server.get(kApi + "/services", m_token).json["data"].size(), 6u);
  }
};

// Runs without a GUI but with an application object, whose event loop the waits for the server
// process need.
QTEST_GUILESS_MAIN(TestApi)
#include "test_api.moc"
