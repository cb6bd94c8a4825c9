// Plans and routers read from whatever the server sent without throwing, and the service body
// goes out byte for byte as the server expects it.
#include "core/records/router_record.h"
#include "core/records/service_record.h"

#include <QtTest>

#include <cmath>
#include <limits>

using json = nlohmann::ordered_json;

namespace {
// Feeds JSON text to ServiceRecord::read and readList, and dumps ServiceBody::toJson, comparing
// the results with fixed expectations. Reading is lenient: a value of the wrong shape or type
// leaves a field absent or null instead of raising an error. Writing is strict, down to key order
// and number format. Optional ids pass through orMinusOne, so a table column can hold a plain
// qint64; an id of -1 would therefore look like no id, and the negative row uses -3.
qint64 orMinusOne(std::optional<qint64> value) {
  return value.value_or(-1);
}
} // namespace

class ServiceRecordsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void serviceIds_data() {
    QTest::addColumn<QByteArray>("service");
    QTest::addColumn<qint64>("id");            // -1: none
    QTest::addColumn<qint64>("firstRouterId"); // -1: none
    QTest::newRow("plain") << QByteArray(R"({"id":7,"routers":[{"id":4},{"id":5}]})") << 7LL << 4LL;
    QTest::newRow("negative id") << QByteArray(R"({"id":-3})") << -3LL << -1LL;
    QTest::newRow("id as text") << QByteArray(R"({"id":"7"})") << -1LL << -1LL;
    // The parser keeps 7.0 as a floating-point number, so even a whole value is no id: only a JSON
    // integer counts.
    QTest::newRow("id as real") << QByteArray(R"({"id":7.0})") << -1LL << -1LL;
    // This is 2^64 - 1: it parses as an unsigned integer but lies above the qint64 maximum, so it
    // must read as no id.
    QTest::newRow("id past 64 bits")
        << QByteArray(R"({"id":18446744073709551615})") << -1LL << -1LL;
    // 2^63 - 1 is the last value that fits, so the range check has to include its upper bound.
    QTest::newRow("largest id") << QByteArray(R"({"id":9223372036854775807})")
                                << std::numeric_limits<qint64>::max() << -1LL;
    QTest::newRow("routers null") << QByteArray(R"({"routers":null})") << -1LL << -1LL;
    QTest::newRow("routers empty") << QByteArray(R"({"routers":[]})") << -1LL << -1LL;
    QTest::newRow("router id as text") << QByteArray(R"({"routers":[{"id":"4"}]})") << -1LL << -1LL;
    QTest::newRow("router not an object") << QByteArray(R"({"routers":[4]})") << -1LL << -1LL;
    // A lone object is not taken for a list of one, although it has a usable id.
    QTest::newRow("routers an object") << QByteArray(R"({"routers":{"id":4}})") << -1LL << -1LL;
    QTest::newRow("not an object") << QByteArray(R"([1,2])") << -1LL << -1LL;
    QTest::newRow("a string") << QByteArray(R"("plan")") << -1LL << -1LL;
  }
  void serviceIds() {
    QFETCH(QByteArray, service);
    QFETCH(qint64, id);
    QFETCH(qint64, firstRouterId);
    // Each row must be valid JSON, because json::parse throws on malformed text; the leniency
    // under test begins in read().
    const ServiceRecord record = ServiceRecord::read(json::parse(service.toStdString()));
    QCOMPARE(orMinusOne(record.id), id);
    QCOMPARE(orMinusOne(record.firstRouterId), firstRouterId);
  }

  void serviceFieldsKeepTheirJsonType() {
    // The fields hold raw JSON values, so nothing is converted on the way in: 25.0 stays a real
    // and "1024" stays text.
    const ServiceRecord record = ServiceRecord::read(json::parse(
        R"({"name":5,"price":25.0,"validity_days":3,"speed_limit":null,"data_limit_mb":"1024"})"));
    QVERIFY(record.price.is_number_float());
    QVERIFY(record.validityDays.is_number_integer());
    QVERIFY(record.dataLimitMb.is_string());
    QVERIFY(record.speedLimit.is_null());
    QVERIFY(record.validityUnit.is_null()); // missing reads as null
    QVERIFY(!record.nameString());          // only a string is a label
    QCOMPARE(ServiceRecord::read(json::parse(R"({"name":"x"})")).nameString(), QString("x"));
  }

  void lists_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::newRow("null") << QByteArray("null") << QList<qint64>{};
    QTest::newRow("object") << QByteArray(R"({"id":1})") << QList<qint64>{};
    // The 1, "x" and null are dropped, while {} is kept as a record without an id, which gives 2,
    // 3, -1.
    QTest::newRow("in order, objects only")
        << QByteArray(R"([1,{"id":2},"x",null,{"id":3},{}])") << QList<qint64>{2, 3, -1};
  }
  void lists() {
    QFETCH(QByteArray, data);
    QFETCH(QList<qint64>, ids);
    const json value = json::parse(data.toStdString());
    QList<qint64> serviceIds;
    for (const ServiceRecord &record : readList<ServiceRecord>(value))
      serviceIds.append(orMinusOne(record.id));
    QCOMPARE(serviceIds, ids);
    // The same input goes through readList again with the other record type, so both must filter
    // and order alike.
    QList<qint64> routerIds;
    for (const RouterRecord &record : readList<RouterRecord>(value))
      routerIds.append(orMinusOne(record.id));
    QCOMPARE(routerIds, ids);
  }

  void routerFields() {
    // A bad field does not drop its record: all three objects survive, the second and third
    // without a readable id or label.
    const auto routers = readList<RouterRecord>(
        json::parse(R"([{"id":3,"name":"Main"},{"id":"4","name":null},{"name":7}])"));
    QCOMPARE(routers.size(), 3);
    QCOMPARE(orMinusOne(routers[0].id), 3);
    QCOMPARE(routers[0].nameString(), QString("Main"));
    QCOMPARE(orMinusOne(routers[1].id), -1);
    QVERIFY(routers[1].name.is_null() && !routers[1].nameString());
    QVERIFY(routers[2].name.is_number() && !routers[2].nameString());
  }

  void bodyBytes_data() {
    QTest::addColumn<double>("price");
    // Holds the literal JSON for the price, spliced unquoted into the expected body; 25.0 must
    // keep its ".0" and not shrink to 25.
    QTest::addColumn<QByteArray>("priceText");
    QTest::newRow("whole") << 25.0 << QByteArray("25.0");
    QTest::newRow("zero") << 0.0 << QByteArray("0.0");
    QTest::newRow("half") << 12.5 << QByteArray("12.5");
    QTest::newRow("tenth") << 0.1 << QByteArray("0.1");
    // JSON has no NaN or infinity, and the library would dump either as null, so toJson has to put
    // 0.0 in their place.
    QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN() << QByteArray("0.0");
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QByteArray("0.0");
  }
  void bodyBytes() {
    QFETCH(double, price);
    QFETCH(QByteArray, priceText);
    ServiceBody body;
    body.name = QStringLiteral("ساعة");
    body.speedLimit = QStringLiteral("512k/2M");
    body.validityDays = 1;
    body.validityUnit = QStringLiteral("hours");
    body.validityType = QStringLiteral("realtime");
    body.price = price;
    body.dataLimitMb = 5120;
    body.routerId = 3;
    const QByteArray expected = R"({"name":"ساعة","speed_limit":"512k/2M","validity_days":1,)"
                                R"("validity_unit":"hours","validity_type":"realtime","price":)" +
                                priceText + R"(,"data_limit_mb":5120,"router_ids":[3]})";
    QCOMPARE(QByteArray::fromStdString(body.toJson().dump()), expected);
  }

  void bodyDefaultsKeepEveryKey() {
    // With only the name set, unset limits go out as null and an unset router as an empty array,
    // so no key disappears from the body.
    ServiceBody body;
    body.name = QStringLiteral("x");
    QCOMPARE(QByteArray::fromStdString(body.toJson().dump()),
             QByteArray(R"({"name":"x","speed_limit":null,"validity_days":30,)"
                        R"("validity_unit":"days","validity_type":"uptime","price":0.0,)"
                        R"("data_limit_mb":null,"router_ids":[]})"));
  }
};

QTEST_GUILESS_MAIN(ServiceRecordsTest)
#include "test_service_records.moc"
