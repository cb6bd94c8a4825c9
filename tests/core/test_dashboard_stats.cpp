// The dashboard record reads every documented fallback and survives malformed answers.
#include "core/records/dashboard_stats.h"

#include <QTest>

#include <cmath>

using json = nlohmann::ordered_json;

namespace {
// Parses the text and unwraps the record for tests that expect one. qFatal() ends the whole run,
// because a QVERIFY cannot return from a function that must yield a value.
DashboardStats read(const char *text) {
  const auto stats = DashboardStats::fromData(json::parse(text));
  if (!stats)
    qFatal("not read: %s", text);
  return *stats;
}
} // namespace

class DashboardStatsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Columns hold the shown text, not numbers, since a missing figure shows as a dash.
  void figures_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("sold");
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QString>("active");
    // Both totals are present and the sold one wins: 7, not 42.
    QTest::newRow("all present") << R"({"stats":{"hotspot_active":3,"total_cards_sold":7,
        "total_cards_used":42,"active_cards_count":5}})"
                                 << "7"
                                 << "3"
                                 << "5";
    // Without a sold total, the used total 42 stands in for it.
    QTest::newRow("sold missing, used") << R"({"stats":{"total_cards_used":42}})"
                                        << "42"
                                        << "—"
                                        << "—";
    // An explicit null falls back in the same way as a missing key.
    QTest::newRow("sold null, used") << R"({"stats":{"total_cards_sold":null,
        "total_cards_used":42}})"
                                     << "42"
                                     << "—"
                                     << "—";
    // With neither total the sold figure is "0", while the other two show a dash because they have
    // no substitute.
    QTest::newRow("neither") << R"({"stats":{}})"
                             << "0"
                             << "—"
                             << "—";
    // A "stats" of the wrong type reads like an empty one; the record itself still exists.
    QTest::newRow("stats not an object") << R"({"stats":[1,2]})"
                                         << "0"
                                         << "—"
                                         << "—";
    QTest::newRow("stats missing") << R"({})"
                                   << "0"
                                   << "—"
                                   << "—";
  }
  void figures() {
    QFETCH(QString, data);
    // The UTF-8 bytes are a temporary that lives until the end of this statement, which is long
    // enough because read() parses them at once.
    const DashboardStats stats = read(data.toUtf8().constData());
    QFETCH(QString, sold);
    QFETCH(QString, hotspot);
    QFETCH(QString, active);
    QCOMPARE(stats.cardsSold(), sold);
    QCOMPARE(stats.hotspotActive(), hotspot);
    QCOMPARE(stats.activeCards(), active);
  }

  // Only a usable today_profit opens the profits section; the other figures then fill in with
  // defaults.
  void profits() {
    // Month and volumes alone do not make a profits section.
    QVERIFY(!read(R"({"stats":{"month_profit":5,"today_data_gb":1.5}})").hasProfits());
    // The key alone is not enough; a null counts as absent.
    QVERIFY(!read(R"({"stats":{"today_profit":null}})").hasProfits());
    // An object is no figure either, so the section stays closed.
    QVERIFY(!read(R"({"stats":{"today_profit":{"x":1}}})").hasProfits());

    const DashboardStats defaults = read(R"({"stats":{"today_profit":150}})");
    QVERIFY(defaults.hasProfits());
    // Numbers keep the form they arrive in: the integer 150 gains no decimals, while the missing
    // figures below use "0.0".
    QCOMPARE(defaults.todayProfit(), QStringLiteral("150"));
    QCOMPARE(defaults.monthProfit(), QStringLiteral("0.0"));
    QCOMPARE(defaults.todayDataGb(), QStringLiteral("0.0"));
    QCOMPARE(defaults.monthDataGb(), QStringLiteral("0.0"));
    QCOMPARE(defaults.currency(), QStringLiteral("ج.س"));
    QVERIFY(defaults.chartData().isEmpty());

    const DashboardStats given = read(R"({"stats":{"today_profit":12.5,"month_profit":300.0,
        "today_data_gb":2,"month_data_gb":40.25,"currency":"EGP"}})");
    QCOMPARE(given.todayProfit(), QStringLiteral("12.5"));
    // The real number 300.0 keeps its ".0", and the integer 2 below stays "2".
    QCOMPARE(given.monthProfit(), QStringLiteral("300.0"));
    QCOMPARE(given.todayDataGb(), QStringLiteral("2"));
    QCOMPARE(given.monthDataGb(), QStringLiteral("40.25"));
    QCOMPARE(given.currency(), QStringLiteral("EGP"));
  }

  // Six entries go in and five points come out: only "junk", which is not an object, is dropped.
  void chartPoints() {
    const DashboardStats stats = read(R"({"stats":{"today_profit":0,"chart_data":[
        {"day":"Sat","profit":40},{"day":"Sun","profit":null},{"day":"Mon"},
        {"day":"Tue","profit":"12"},"junk",{"profit":2.5}]}})");
    const QList<DashboardChartPoint> &points = stats.chartData();
    QCOMPARE(points.size(), 5);
    QCOMPARE(points[0].day, QStringLiteral("Sat"));
    QCOMPARE(points[0].profit, 40.0);
    // A null profit counts as zero, and so does the missing one in the next point.
    QCOMPARE(points[1].profit, 0.0);
    QCOMPARE(points[2].profit, 0.0);
    // The text "12" is neither converted nor taken as zero; it becomes NaN. NaN never equals
    // itself, so isnan() is needed here.
    QVERIFY(std::isnan(points[3].profit));
    // The sixth entry moves up to index 4 once "junk" is gone. Its missing day reads as empty
    // text.
    QCOMPARE(points[4].day, QString());
    QCOMPARE(points[4].profit, 2.5);
  }

  // Missing, null and wrongly typed fields all lead to the same default texts.
  void account_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QString>("maxUsers");
    QTest::addColumn<bool>("unlimited");
    QTest::newRow("missing") << "{}"
                             << "المدير المحترف"
                             << "غير محدد"
                             << "غير محدد" << false;
    QTest::newRow("nulls") << R"({"manager_name":null,"package_expires_at":null,"max_users":null})"
                           << "المدير المحترف"
                           << "غير محدد"
                           << "غير محدد" << false;
    // A limit of 0 means unlimited users, yet maxUsers() still returns "0"; the flag tells callers
    // how to show it.
    QTest::newRow("integer 0") << R"({"manager_name":"سامي","package_expires_at":"2025-12-31",
        "max_users":0})"
                               << "سامي"
                               << "2025-12-31"
                               << "0" << true;
    // Zero sent as text counts the same as the number 0.
    QTest::newRow("string 0") << R"({"max_users":"0"})"
                              << "المدير المحترف"
                              << "غير محدد"
                              << "0" << true;
    QTest::newRow("500") << R"({"max_users":500})"
                         << "المدير المحترف"
                         << "غير محدد"
                         << "500" << false;
    // true is not read as a number. The limit is unknown then, and unknown is not unlimited.
    QTest::newRow("wrong types") << R"({"manager_name":["x"],"package_expires_at":{},
        "max_users":true})"
                                 << "المدير المحترف"
                                 << "غير محدد"
                                 << "غير محدد" << false;
  }
  void account() {
    QFETCH(QString, data);
    const DashboardStats stats = read(data.toUtf8().constData());
    QFETCH(QString, name);
    QFETCH(QString, expiry);
    QFETCH(QString, maxUsers);
    QFETCH(bool, unlimited);
    QCOMPARE(stats.managerName(), name);
    QCOMPARE(stats.packageExpiresAt(), expiry);
    QCOMPARE(stats.maxUsers(), maxUsers);
    QCOMPARE(stats.hasUnlimitedUsers(), unlimited);
  }

  // Five entries give four routers: the bare 7 is dropped and the order of the rest is kept.
  void routers() {
    const DashboardStats stats = read(R"({"routers":[
        {"name":"R1","sync_status":"synced","cards_count":12,"winbox_port":8291},
        {"name":"R2","sync_status":"Synced","cards_count":0,"winbox_port":"9000"},
        {"cards_count":3,"winbox_port":null},
        {"name":"R4","sync_status":"pending","winbox_port":""},
        7]})");
    const QList<DashboardRouter> &routers = stats.routers();
    QCOMPARE(routers.size(), 4);
    QCOMPARE(routers[0].connected, true);
    QCOMPARE(routers[0].cardsCount, QStringLiteral("12"));
    QCOMPARE(routers[0].winboxPort, std::optional<QString>(QStringLiteral("8291")));
    QCOMPARE(routers[1].connected, false); // only the exact word counts
    // The port may come as a number or as text; both end up as text.
    QCOMPARE(routers[1].winboxPort, std::optional<QString>(QStringLiteral("9000")));
    QCOMPARE(routers[2].name, QStringLiteral("Unknown Router"));
    QCOMPARE(routers[2].connected, false);
    // A null port means none is known, so the optional stays empty.
    QVERIFY(!routers[2].winboxPort);
    // A missing count shows a dash, which keeps it apart from a real 0.
    QCOMPARE(routers[3].cardsCount, QStringLiteral("—"));
    // Empty text also counts as no port.
    QVERIFY(!routers[3].winboxPort);

    // A single router not wrapped in an array is ignored and not read as a list of one.
    QVERIFY(read(R"({"routers":{"name":"R1"}})").routers().isEmpty());
  }

  // Top-level values that give no record at all, unlike {}, which gives one full of defaults.
  void dataThatIsNotAnObject_data() {
    QTest::addColumn<QString>("data");
    QTest::newRow("null") << "null";
    QTest::newRow("array") << "[]";
    QTest::newRow("string") << "\"x\"";
  }
  void dataThatIsNotAnObject() {
    QFETCH(QString, data);
    // Calls fromData() directly, because read() would end the run on the empty result expected
    // here.
    QVERIFY(!DashboardStats::fromData(json::parse(data.toStdString())));
  }
};

QTEST_GUILESS_MAIN(DashboardStatsTest)
#include "test_dashboard_stats.moc"
