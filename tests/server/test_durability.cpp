// What survives a crash and a restart, and how the program starts and stops.
#include "server_harness.h"

#include "store/database.h"

#include <QProcess>
#include <QtTest>

#include <future>

namespace {

// The prefix differs from order to order, k0 to k7, which keeps the user names of the eight
// batches apart.
Json bigOrder(int i) {
  return {{"count", 5000},
          {"router_id", 1},
          {"service_id", 2},
          {"username_length", 10},
          {"password_length", 8},
          {"username_type", "mixed"},
          {"is_username_only", false},
          {"prefix", "k" + std::to_string(i)}};
}

// Opens the database file directly, so it works while no server is running. The query must yield a
// row with a number in its first column; COUNT(*) does so even for an empty table.
int countOf(const QString &databasePath, const char *sql) {
  halcyte::store::Database database(databasePath.toStdString());
  auto db = database.acquire();
  auto q = db->query(sql);
  q.next();
  return static_cast<int>(q.integer(0));
}

// Batches whose stored card count differs from the cards present, straight from the file.
int halfBatches(const QString &databasePath) {
  // A batch without any cards is found too, because the inner count is then 0 and not null.
  return countOf(databasePath, "SELECT COUNT(*) FROM batches b WHERE b.cards_count <> "
                               "(SELECT COUNT(*) FROM cards c WHERE c.batch_id = b.id)");
}

} // namespace

// Each test has its own ServerProcess, since crashes, restarts and a changed password would
// disturb a shared one.
class TestDurability : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void crashDuringGeneration() {
    ServerProcess server;
    QString why;
    QVERIFY2(server.start({}, &why), qPrintable(why));
    std::string token = server.login();
    // Orders sent at once, and the crash right after they were taken: a batch is being written
    // while others wait.
    std::vector<std::future<Answer>> orders;
    // The number is captured by value because the loop goes on changing it. The futures are
    // declared after the server and the token, so on an early return they are destroyed first, and
    // that waits for requests still using both.
    for (int i = 0; i < 8; ++i)
      orders.push_back(std::async(std::launch::async, [&server, &token, i] {
        return server.post(kApi + "/cards/generate", bigOrder(i), token);
      }));
    std::vector<std::string> batches;
    for (auto &order : orders) {
      const Answer answer = order.get();
      QVERIFY2(answer.success(), answer.body.c_str());
      batches.push_back(answer.json["data"]["batch_number"]);
    }
    // Comes only after every order has been answered, so each of the eight batches has been
    // promised to the client.
    server.crash();
    QVERIFY(!server.running());
    // Counted before the restart, so the program has had no chance to tidy up: a batch and its
    // cards must reach the file together or not at all.
    QCOMPARE(halfBatches(server.databasePath()), 0);
    // Only reported, not checked, because the number depends on how far the work had got.
    const int waiting = countOf(server.databasePath(), "SELECT COUNT(*) FROM generation_jobs");
    qInfo("%d of 8 orders were still waiting at the crash", waiting);

    // The accepted orders are finished after the restart, each batch whole.
    QVERIFY2(server.start({}, &why), qPrintable(why));
    token = server.login();
    for (const auto &batch : batches) {
      const Json record = server.waitForBatch(token, batch, 60);
      QVERIFY2(!record.is_null(), batch.c_str());
      QCOMPARE(record["cards_count"], 5000);
      // With 50 cards a page, 5000 cards fill exactly 100 pages, so the last one must be full.
      const Answer last = server.get(kApi + "/batches/" + batch + "/cards?page=100", token);
      QCOMPARE(last.json["data"]["data"].size(), 50u);
      QCOMPARE(last.json["data"]["total"], 5000);
    }
    QCOMPARE(allCards(server, token, "D1-0001").size(), 120u);
    QCOMPARE(halfBatches(server.databasePath()), 0);
    const int stored = countOf(server.databasePath(), "SELECT COUNT(*) FROM cards");
    const int listed = countOf(server.databasePath(), "SELECT COUNT(*) FROM batches");
    // 40000 new cards and the 185 from before make 40185. An order carried out twice would raise
    // the sum, a lost one would lower it.
    QCOMPARE(stored, 8 * 5000 + 120 + 40 + 25);
    qInfo("kill -9 during generation: 8 orders of 5000 accepted, %d still waiting at the kill; "
          "after the restart %d batches hold %d cards, every batch whole (0 half batches)",
          waiting, listed, stored);
    QCOMPARE(server.stop(), 0);
  }

  void stopsOnSignal() {
    ServerProcess server;
    QString why;
    QVERIFY2(server.start({"--simulate"}, &why), qPrintable(why));
    const std::string token = server.login();
    // Every call sends a new request, so the wait below sees fresh figures while "before" stays as
    // it was.
    auto stats = [&] { return server.get(kApi + "/dashboard", token).json["data"]["stats"]; };
    const Json before = stats();
    // Made-up traffic sells cards and earns money every few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(stats()["total_cards_sold"] > before["total_cards_sold"], 10000);
    QVERIFY(stats()["today_profit"] > before["today_profit"]);
    QCOMPARE(server.stop(), 0);
    QVERIFY(server.errorOutput().contains("stopped"));
    // The session outlives the restart: tokens are stored, not kept in memory.
    QVERIFY2(server.start({}, &why), qPrintable(why));
    QVERIFY(server.get(kApi + "/dashboard", token).success());
    QCOMPARE(server.stop(), 0);

    // Seeding again with another password keeps the data and takes the new password.
    server.setDemoPassword(QStringLiteral("another-password"));
    QVERIFY2(server.start({}, &why), qPrintable(why));
    // login() without arguments still uses the old password, which must no longer work.
    QVERIFY(server.login().empty());
    const std::string fresh = server.login("demo", "another-password");
    QVERIFY(!fresh.empty());
    // Still three batches, so seeding a second time has not added the demo data again.
    QCOMPARE(server.get(kApi + "/batches", fresh).json["data"].size(), 3u);
  }

  void refusedCommandLines_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("withPassword");
    QTest::newRow("no listen") << QStringList{"--data", "/tmp/x"} << true;
    QTest::newRow("bad listen") << QStringList{"--listen", "localhost", "--data", "/tmp/x"} << true;
    // 70000 is above 65535, the highest port number.
    QTest::newRow("port too big") << QStringList{"--listen", "127.0.0.1:70000", "--data", "/tmp/x"}
                                  << true;
    QTest::newRow("no data") << QStringList{"--listen", "127.0.0.1:0"} << true;
    QTest::newRow("cert without key")
        << QStringList{"--listen", "127.0.0.1:0", "--data", "/tmp/x", "--tls-cert", "c.pem"}
        << true;
    QTest::newRow("unknown option")
        << QStringList{"--listen", "127.0.0.1:0", "--data", "/tmp/x", "--fast"} << true;
    QTest::newRow("seeding without password")
        << QStringList{"--listen", "127.0.0.1:0", "--seed-demo"} << false;
  }
  void refusedCommandLines() {
    QFETCH(QStringList, args);
    QFETCH(bool, withPassword);
    QTemporaryDir dir;
    // The seeding row gets a real folder, which leaves the missing password as the only reason to
    // refuse.
    if (args.contains("--seed-demo"))
      args << "--data" << dir.path();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed first, because the surrounding environment may already hold a password and would
    // spoil the row that needs none.
    env.remove(QStringLiteral("HALCYTE_DEMO_PASSWORD"));
    if (withPassword)
      env.insert(QStringLiteral("HALCYTE_DEMO_PASSWORD"), QStringLiteral("x"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(HALCYTE_SERVER_EXE), args);
    // A server that accepted the arguments would keep running and fail here by timeout.
    QVERIFY(process.waitForFinished(20000));
    // The exact code tells a refused command line from other failures, and the message must go to
    // the error output only.
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(!process.readAllStandardError().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestDurability)
#include "test_durability.moc"
