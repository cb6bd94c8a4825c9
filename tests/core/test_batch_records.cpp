// Readers over the batch and card answers, and the generation body.
#include "core/records/batch_record.h"
#include "core/records/card_generation_request.h"
#include "core/records/card_page.h"
#include "core/records/card_record.h"

#include <QtTest>

#include <ctime>

using json = nlohmann::ordered_json;

// Declared before any raw string literal: moc mis-reads some of them.
class BatchRecords : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  // Qt Test runs a slot ending in _data first and then calls its namesake once for each row.
  void createdAtText_data();
  void createdAtText();
  void unreadableCreatedAtIsNow_data();
  void unreadableCreatedAtIsNow();
  void batchFieldsOfWrongTypeCountAsMissing();
  void batchListWithoutArrayIsEmpty_data();
  void batchListWithoutArrayIsEmpty();
  void usernameOnly_data();
  void usernameOnly();
  void cardTextsFallBackToEmpty();
  void cardPage_data();
  void cardPage();
  void generationBodyKeepsOrderAndTypes();
  void wholeNumbers_data();
  void wholeNumbers();
};

// Runs once before the tests, since the zone must be set before a date is read.
void BatchRecords::initTestCase() {
  // A local zone away from UTC, so "shown in UTC" and "shown as written" differ.
  qputenv("TZ", "Asia/Riyadh");
  // Makes the C library read TZ again. Riyadh is UTC+3 all year, so a wrong conversion shows as a
  // three-hour shift.
  tzset();
}

// Each value is JSON text with its own quotes, because the test parses it before storing it.
void BatchRecords::createdAtText_data() {
  QTest::addColumn<QByteArray>("createdAt");
  QTest::addColumn<QString>("shown");
  QTest::newRow("Z") << QByteArray(R"("2024-03-07T21:05:09Z")") << "2024-03-07 21:05";
  QTest::newRow("Z with microseconds")
      << QByteArray(R"("2024-03-07T21:05:09.000000Z")") << "2024-03-07 21:05";
  // 01:30 at +03:00 is 22:30 UTC on the day before, so the date has to move along with the hour.
  QTest::newRow("offset moves to UTC, across midnight")
      << QByteArray(R"("2024-03-08T01:30:00+03:00")") << "2024-03-07 22:30";
  // Five hours behind UTC: 21:05 becomes 02:05 on the next day.
  QTest::newRow("negative offset")
      << QByteArray(R"("2024-03-07T21:05:00-05:00")") << "2024-03-08 02:05";
  // Without a zone nothing is shifted; treating it as local time and moving it to UTC would show
  // 18:05.
  QTest::newRow("no zone, as written")
      << QByteArray(R"("2024-03-07T21:05:09")") << "2024-03-07 21:05";
  QTest::newRow("space separator") << QByteArray(R"("2024-03-07 08:05:09")") << "2024-03-07 08:05";
  QTest::newRow("space separator with Z")
      << QByteArray(R"("2024-03-07 08:05:09Z")") << "2024-03-07 08:05";
}

void BatchRecords::createdAtText() {
  QFETCH(QByteArray, createdAt);
  QFETCH(QString, shown);
  json batch = json::object();
  batch["created_at"] = json::parse(createdAt.toStdString());
  QCOMPARE(BatchRecord::fromJson(batch).createdAtText(), shown);
}

// Whatever cannot be read as a date and time counts as missing, and the record then takes the
// current moment.
void BatchRecords::unreadableCreatedAtIsNow_data() {
  QTest::addColumn<QByteArray>("batch");
  QTest::newRow("garbage") << QByteArray(R"({"created_at": "yesterday"})");
  // Has the right shape but month 13, so matching the pattern is not enough.
  QTest::newRow("impossible month") << QByteArray(R"({"created_at": "2024-13-07T10:00:00"})");
  QTest::newRow("time only") << QByteArray(R"({"created_at": "10:00:00"})");
  QTest::newRow("null") << QByteArray(R"({"created_at": null})");
  // A number is not taken for seconds since 1970, even though it could be read that way.
  QTest::newRow("number") << QByteArray(R"({"created_at": 1709845509})");
  QTest::newRow("missing") << QByteArray(R"({})");
}

void BatchRecords::unreadableCreatedAtIsNow() {
  QFETCH(QByteArray, batch);
  // A second of slack on either side, so rounding or a tick between the calls cannot fail the
  // test.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  const BatchRecord record = BatchRecord::fromJson(json::parse(batch.toStdString()));
  QVERIFY(record.createdAt.isValid());
  QVERIFY(record.createdAt >= before);
  QVERIFY(record.createdAt <= QDateTime::currentDateTime().addSecs(1));
  // The fallback is in local time, not UTC.
  QCOMPARE(record.createdAt.timeSpec(), Qt::LocalTime);
}

// One list mixes good, odd and absent fields. No bad entry may throw or spoil its neighbours.
void BatchRecords::batchFieldsOfWrongTypeCountAsMissing() {
  const json list = json::parse(R"({"success": true, "data": [
    {"batch_number": "B-7", "cards_count": 120, "service": {"name": "ساعة"},
     "router": {"name": "R1", "id": 3}, "extra": [1, 2]},
    {"batch_number": 42, "cards_count": 12.0, "service": null, "router": "R2"},
    {"batch_number": null, "service": {"name": 5}, "router": {}},
    "not an object"
  ]})");
  const QList<BatchRecord> batches = BatchRecord::listFrom(list);
  // The plain string still yields a record, with its fields empty, so positions match the server's
  // list.
  QCOMPARE(batches.size(), 4);
  QCOMPARE(batches[0].batchNumber, "B-7");
  QCOMPARE(batches[0].cardsCount, "120");
  QCOMPARE(batches[0].serviceName, std::optional<QString>("ساعة"));
  QCOMPARE(batches[0].routerName, std::optional<QString>("R1"));
  // Numbers are accepted for the batch number and turned into text.
  QCOMPARE(batches[1].batchNumber, "42");
  // A real number keeps its fraction: 12.0 shows as "12.0", not "12".
  QCOMPARE(batches[1].cardsCount, "12.0");
  // A null service and a router given as bare text both count as no name.
  QVERIFY(!batches[1].serviceName && !batches[1].routerName);
  QCOMPARE(batches[2].batchNumber, QString());
  // A missing count reads as "0", while a missing batch number reads as empty text.
  QCOMPARE(batches[2].cardsCount, "0");
  // Names are stricter than batch numbers: the number 5 is not turned into text, and an empty
  // object has no name to give.
  QVERIFY(!batches[2].serviceName && !batches[2].routerName);
  QCOMPARE(batches[3].batchNumber, QString());
}

void BatchRecords::batchListWithoutArrayIsEmpty_data() {
  QTest::addColumn<QByteArray>("answer");
  QTest::newRow("data missing") << QByteArray(R"({"success": true})");
  QTest::newRow("data null") << QByteArray(R"({"success": true, "data": null})");
  QTest::newRow("data object") << QByteArray(R"({"success": true, "data": {"a": 1}})");
  // A bare array is not taken for the list; it must sit under "data".
  QTest::newRow("not an object") << QByteArray(R"([{"batch_number": "1"}])");
}

// Each malformed answer gives an empty list and not an exception, so callers can loop over the
// result without checking its shape.
void BatchRecords::batchListWithoutArrayIsEmpty() {
  QFETCH(QByteArray, answer);
  QVERIFY(BatchRecord::listFrom(json::parse(answer.toStdString())).isEmpty());
}

// Only the integer 1 and the boolean true switch the flag on; everything else reads as false.
void BatchRecords::usernameOnly_data() {
  QTest::addColumn<QByteArray>("card");
  QTest::addColumn<bool>("usernameOnly");
  QTest::newRow("1") << QByteArray(R"({"is_username_only": 1})") << true;
  QTest::newRow("true") << QByteArray(R"({"is_username_only": true})") << true;
  QTest::newRow("0") << QByteArray(R"({"is_username_only": 0})") << false;
  QTest::newRow("false") << QByteArray(R"({"is_username_only": false})") << false;
  QTest::newRow("missing") << QByteArray(R"({})") << false;
  QTest::newRow("null") << QByteArray(R"({"is_username_only": null})") << false;
  QTest::newRow("string 1") << QByteArray(R"({"is_username_only": "1"})") << false;
  // The parser keeps 1.0 as a real number, which is a different type from the integer 1.
  QTest::newRow("real 1.0") << QByteArray(R"({"is_username_only": 1.0})") << false;
  QTest::newRow("2") << QByteArray(R"({"is_username_only": 2})") << false;
}

void BatchRecords::usernameOnly() {
  QFETCH(QByteArray, card);
  QFETCH(bool, usernameOnly);
  QCOMPARE(CardRecord::fromJson(json::parse(card.toStdString())).usernameOnly, usernameOnly);
}

void BatchRecords::cardTextsFallBackToEmpty() {
  const CardRecord full = CardRecord::fromJson(
      json::parse(R"({"username": "u1", "password": "p1", "status": "active"})"));
  QCOMPARE(full.username, "u1");
  QCOMPARE(full.password, "p1");
  QCOMPARE(full.status, "active");
  // Unlike a batch number, a numeric password is not turned into text: 123 reads as empty. The
  // status is absent here.
  const CardRecord odd =
      CardRecord::fromJson(json::parse(R"({"username": null, "password": 123})"));
  QCOMPARE(odd.username, QString());
  QCOMPARE(odd.password, QString());
  QCOMPARE(odd.status, QString());
}

// The answer nests two "data" keys: the outer one holds the page, the inner one the cards.
void BatchRecords::cardPage_data() {
  QTest::addColumn<QByteArray>("answer");
  QTest::addColumn<int>("cards");
  QTest::addColumn<bool>("hasNext");
  // Two cards with a total of 30: the flag comes from next_page_url, not from counting.
  QTest::newRow("next page named")
      << QByteArray(R"({"data": {"data": [{"username": "a"}, {"username": "b"}],
                        "next_page_url": "https://x/cards?page=2", "total": 30}})")
      << 2 << true;
  QTest::newRow("next page null")
      << QByteArray(R"({"data": {"data": [{"username": "a"}], "next_page_url": null}})") << 1
      << false;
  QTest::newRow("next page missing") << QByteArray(R"({"data": {"data": []}})") << 0 << false;
  // An empty page does not end the paging by itself as long as a next address is given.
  QTest::newRow("empty page still names a next")
      << QByteArray(R"({"data": {"data": [], "next_page_url": "x"}})") << 0 << true;
  QTest::newRow("no page object") << QByteArray(R"({"success": true})") << 0 << false;
  // An array in place of the page object gives no cards, even though it holds one.
  QTest::newRow("page is an array") << QByteArray(R"({"data": [{"username": "a"}]})") << 0 << false;
  QTest::newRow("cards not an array")
      << QByteArray(R"({"data": {"data": "x", "next_page_url": null}})") << 0 << false;
}

void BatchRecords::cardPage() {
  QFETCH(QByteArray, answer);
  QFETCH(int, cards);
  QFETCH(bool, hasNext);
  const CardPage page = CardPage::fromResult(json::parse(answer.toStdString()));
  QCOMPARE(page.cards.size(), cards);
  QCOMPARE(page.hasNextPage, hasNext);
}

// Compares the dumped text, so key order and value types are checked together; ordered_json keeps
// keys as they were inserted.
void BatchRecords::generationBodyKeepsOrderAndTypes() {
  CardGenerationRequest request;
  request.count = 120;
  request.routerId = 4;
  request.serviceId = 9;
  request.usernameLength = 6;
  // Zero is sent as 0 and not replaced by the default length of 8.
  request.passwordLength = 0;
  request.usernameType = QStringLiteral("mixed_caps");
  request.usernameOnly = false;
  // Blanks around the prefix are trimmed, which leaves "VIP".
  request.prefix = QStringLiteral("  VIP ");
  QCOMPARE(QByteArray::fromStdString(request.toJson().dump()),
           QByteArray(R"({"count":120,"router_id":4,"service_id":9,"username_length":6,)"
                      R"("password_length":0,"username_type":"mixed_caps",)"
                      R"("is_username_only":false,"prefix":"VIP"})"));

  // Sets only the count and a blank prefix, so the rest shows the defaults. Unset router and
  // service go out as null and a blank prefix as "", with no key left out.
  CardGenerationRequest none;
  none.count = 1;
  none.prefix = QStringLiteral(" \t ");
  QCOMPARE(QByteArray::fromStdString(none.toJson().dump()),
           QByteArray(R"({"count":1,"router_id":null,"service_id":null,"username_length":8,)"
                      R"("password_length":8,"username_type":"numbers",)"
                      R"("is_username_only":true,"prefix":""})"));
}

// The value -99 means unreadable: the test passes it to readWholeNumber() as the fallback. No
// readable row uses it.
void BatchRecords::wholeNumbers_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("value");
  QTest::newRow("plain") << "25" << qint64(25);
  QTest::newRow("blanks around") << " 7 " << qint64(7);
  QTest::newRow("zero") << "0" << qint64(0);
  // Negative numbers are valid input, so the reader itself sets no lower bound at zero.
  QTest::newRow("negative") << "-3" << qint64(-3);
  QTest::newRow("empty") << "" << qint64(-99);
  QTest::newRow("letters") << "abc" << qint64(-99);
  QTest::newRow("fraction") << "2.5" << qint64(-99);
  QTest::newRow("digits then letters") << "12a" << qint64(-99);
  // The largest 64-bit value is 9223372036854775807. A longer number gives the fallback and is not
  // clamped or wrapped.
  QTest::newRow("past 64 bits") << "99999999999999999999" << qint64(-99);
  // QStringLiteral keeps the text beyond the NUL. A reader that stopped there would wrongly return
  // 120.
  QTest::newRow("digits, NUL, more text") << QStringLiteral("120\u0000junk") << qint64(-99);
  // Even with nothing after it, the NUL makes the text unreadable; it is not trimmed like a blank.
  QTest::newRow("digits then NUL") << QString(QStringLiteral("7") + QChar::Null) << qint64(-99);
}

void BatchRecords::wholeNumbers() {
  QFETCH(QString, text);
  QFETCH(qint64, value);
  QCOMPARE(readWholeNumber(text, -99), value);
}

QTEST_GUILESS_MAIN(BatchRecords)
#include "test_batch_records.moc"
