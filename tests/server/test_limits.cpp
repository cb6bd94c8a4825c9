// What one client may cost the service: bodies and heads limited while they arrive, slow heads
// cut off, password checks taken a few at a time, an account's share of the device pool and of the
// generation queue, the login pages' headers and the rights of the data folder. Each probe prints
// its figure.
#include "server_harness.h"

#include "store/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <thread>

namespace {

// Starts one service with small limits and drives it from outside, through ordinary requests, raw
// TLS connections and, for the generation queue, its database. The slots share that process and
// the demo account's token, and Qt Test runs them in the order they are declared. Some lean on
// earlier ones: the login page fetched by loginPageHeaders is written in dataFolderIsPrivate, and
// generationShare signs in with the account that devicesShare adds.
constexpr int kThreads = 16;
// Given to the service as its head timeout and used again in slowHeadsAreCutOff, where the last
// cut must come before (2 + 2) * 1000 = 4000 ms.
constexpr int kHeadSeconds = 2;

// Uses lstat, so a symbolic link is reported itself, not its target. The mask drops the file type:
// 0100600 becomes 0600. A missing path gives -1, which equals no expected mode, so each mode check
// also proves that the path exists.
int modeOf(const QString &path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
    return -1;
  return static_cast<int>(info.st_mode & 07777);
}

// The head is left open: without a blank line at its end the request is not complete. Callers add
// a last CRLF to finish it, or send it as it is to hold a connection. It carries no token unless
// extra does, so a finished one is answered 401.
std::string routersHead(const std::string &extra = {}) {
  return "GET /api/mobile/v1/routers HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra;
}

} // namespace

class TestLimits : public QObject {
  Q_OBJECT

  ServerProcess m_server;
  std::string m_token;

private Q_SLOTS:
  void initTestCase() {
    std::signal(SIGPIPE, SIG_IGN);
    // A data folder left open by an earlier install under a wide umask.
    QVERIFY(QDir().mkpath(m_server.dataDir() + "/media/backgrounds"));
    QFile stray(m_server.dataDir() + "/notes.txt");
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.write("x");
    stray.close();
    for (const QString &path : {m_server.dataDir(), m_server.dataDir() + "/media"})
      QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(stray.fileName()).constData(), 0644) == 0);

    QString why;
    QVERIFY2(m_server.start({"--threads", QString::number(kThreads), "--head-timeout",
                             QString::number(kHeadSeconds) + "s", "--devices-per-account", "3",
                             "--pending-batches-per-account", "2", "--hashes-at-once", "2",
                             "--hashes-waiting", "64",
                             // The queue below is about how many checks run at once, not about
                             // how fast this machine hashes: no login gives up waiting.
                             "--hash-patience", "10m", "--login-free-failures", "1000",
                             "--login-lock-after", "1001"},
                            &why),
             qPrintable(why));
    m_token = m_server.login();
    QVERIFY(!m_token.empty());
  }

  void dataFolderIsPrivate() {
    const QString data = m_server.dataDir();
    QCOMPARE(modeOf(data), 0700);
    QCOMPARE(modeOf(data + "/media"), 0700);
    QCOMPARE(modeOf(data + "/notes.txt"), 0600);
    QCOMPARE(modeOf(data + "/halcyte.db"), 0600);
    // SQLite keeps the -wal file while a connection is open, so this has to be looked at with the
    // service running.
    QCOMPARE(modeOf(data + "/halcyte.db-wal"), 0600);
    // Written by the running service.
    const Json page = {{"router_id", 1},
                       {"template_id", 1},
                       {"is_username_only", true},
                       {"primary_color", "ffff4081"},
                       {"welcome_text", "ahlan"},
                       {"contact_phone", ""},
                       {"logo_url", ""}};
    QVERIFY(m_server.post(kApi + "/hotspot-settings", page, m_token).success());
    QCOMPARE(modeOf(data + "/hotspot"), 0700);
    QCOMPARE(modeOf(data + "/hotspot/1/login.html"), 0600);
  }

  void loginPageHeaders() {
    const Answer page = m_server.get("/hotspot/1/login.html");
    QCOMPARE(page.status, 200);
    const std::string policy = page.header("Content-Security-Policy");
    QVERIFY2(policy.find("default-src 'none'") != std::string::npos, policy.c_str());
    QVERIFY(policy.find("img-src http: https:") != std::string::npos);
    QVERIFY(policy.find("style-src 'unsafe-inline'") != std::string::npos);
    QVERIFY(policy.find("script") == std::string::npos);
    QCOMPARE(page.header("X-Content-Type-Options"), "nosniff");
    QCOMPARE(page.header("X-Frame-Options"), "DENY");
    for (const char *method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
      const Answer wrong = m_server.request(method, "/hotspot/1/login.html", "{}", {});
      QVERIFY2(wrong.status == 405, method);
      QVERIFY(!wrong.message().empty());
      QVERIFY(wrong.header("Allow").find("GET") != std::string::npos);
    }
  }

  // Sent in pieces of 1 MiB while the service reads; it must refuse after about its limit, not
  // after the whole body, and keep no more of it than the limit.
  void bodyLimitedWhileReading_data() {
    // Chunked bodies announce no total, so the service has to count what arrives. Where a
    // Content-Length stands beside the chunked coding, HTTP lets the coding win.
    QTest::addColumn<QString>("head");
    const QString chunked = "Transfer-Encoding: chunked\r\n\r\n";
    QTest::newRow("chunked login") << "POST /api/mobile/v1/login HTTP/1.1\r\nHost: x\r\n" + chunked;
    QTest::newRow("chunked card design")
        << "POST /api/mobile/v1/print-settings HTTP/1.1\r\nHost: x\r\n" + chunked;
    QTest::newRow("chunked with a huge declared length")
        << "POST /api/mobile/v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000000\r\n" +
               chunked;
    QTest::newRow("chunked unknown path") << "POST /nowhere HTTP/1.1\r\nHost: x\r\n" + chunked;
    // Answered (401) without its body being read; what follows is taken for the next request.
    QTest::newRow("chunked GET") << "GET /api/mobile/v1/routers HTTP/1.1\r\nHost: x\r\n" + chunked;
  }
  void bodyLimitedWhileReading() {
    QFETCH(QString, head);
    constexpr int kPieces = 64;
    const long before = m_server.peakResidentMiB();
    RawTls client(m_server.port());
    QVERIFY(client.connected());
    QVERIFY(client.send(head.toStdString()));
    // One chunk: its size in hex, the data, a line end. 0x100000 is 1,048,576, the same as 1 <<
    // 20, and the two must stay equal or the framing breaks.
    const std::string piece = "100000\r\n" + std::string(1 << 20, 'a') + "\r\n";
    int sent = 0;
    while (sent < kPieces && client.send(piece))
      ++sent;
    if (sent == kPieces)
      client.send("0\r\n\r\n");
    const std::string answer = client.readAll(5000);
    const int status = RawTls::statusOf(answer);
    const long growth = m_server.peakResidentMiB() - before;
    qInfo("%s: %d of %d MiB taken before the refusal (answer %d), peak memory grew %ld MiB",
          QTest::currentDataTag(), sent, kPieces, status, growth);
    // The refusal may be lost when the service closes on a client still writing.
    QVERIFY2(status == 413 || status == 0 || (head.startsWith("GET") && status == 401),
             answer.substr(0, 200).c_str());
    // The count also takes in pieces still in socket buffers, so it can run past the service's
    // limit; under 32 of the 64 is what passes.
    QVERIFY2(sent < kPieces / 2, "the whole body was read");
    if (!sanitizedBuild())
      QVERIFY2(growth < 24, "the body was kept");
    QVERIFY(m_server.get(kApi + "/routers", m_token).success());
  }

  void headLimits_data() {
    QTest::addColumn<std::string>("head");
    QTest::addColumn<int>("status");
    std::string many;
    for (int i = 0; i < 2000; ++i)
      many += "X-Filler-" + std::to_string(i) + ": " + std::string(100, 'b') + "\r\n";
    // About 233 kB in all, though each line is short, so it is the sum or the number of lines that
    // must be limited.
    QTest::newRow("2,000 header lines") << routersHead(many) + "\r\n" << 431;
    QTest::newRow("one header of 64 KiB")
        << routersHead("X-Big: " + std::string(64 * 1024, 'b') + "\r\n") + "\r\n"
        << 431;
    QTest::newRow("request line of 64 KiB")
        << "GET /" + std::string(64 * 1024, 'p') + " HTTP/1.1\r\nHost: x\r\n\r\n"
        << 431;
    std::string usual;
    for (int i = 0; i < 40; ++i)
      usual += "X-Usual-" + std::to_string(i) + ": value\r\n";
    // The counter-check: an ordinary head passes the limits and gets as far as the missing token,
    // hence 401.
    QTest::newRow("40 ordinary headers") << routersHead(usual) + "\r\n" << 401;
  }
  void headLimits() {
    QFETCH(std::string, head);
    QFETCH(int, status);
    RawTls client(m_server.port());
    QVERIFY(client.connected());
    client.send(head);
    const std::string answer = client.readAll(5000);
    const int got = RawTls::statusOf(answer);
    qInfo("%s: answered %d", QTest::currentDataTag(), got);
    if (status == 431)
      QVERIFY2(got == 431 || got == 0, answer.substr(0, 200).c_str());
    else
      QCOMPARE(got, status);
  }

  // Every request thread held by a client that sends one header line every half second.
  void slowHeadsAreCutOff() {
    std::vector<std::unique_ptr<RawTls>> slow;
    for (int i = 0; i < kThreads; ++i) {
      slow.push_back(std::make_unique<RawTls>(m_server.port()));
      QVERIFY(slow.back()->connected());
      QVERIFY(slow.back()->send(routersHead()));
    }
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> done{false};
    std::vector<qint64> cutAt(slow.size(), -1);
    std::thread dripping([&] {
      for (int line = 0; !done; ++line) {
        for (size_t i = 0; i < slow.size(); ++i)
          if (cutAt[i] < 0 && !slow[i]->send("X-Drip-" + std::to_string(line) + ": a\r\n"))
            cutAt[i] = clock.elapsed();
        // Paces the drip (a line every half second from each); no event to wait for.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
    });
    int served = 0;
    while (clock.elapsed() < 5000)
      if (m_server.get(kApi + "/routers", m_token).success())
        ++served;
    done = true;
    dripping.join();
    qint64 latest = 0;
    int cut = 0;
    for (qint64 at : cutAt)
      if (at >= 0) {
        ++cut;
        latest = std::max(latest, at);
      }
    qInfo("%d slow clients on %d threads: %d requests of a signed-in client served in 5 s; "
          "%d slow clients cut off, the last after %lld ms",
          kThreads, kThreads, served, cut, static_cast<long long>(latest));
    QCOMPARE(cut, kThreads);
    QVERIFY(served > 0);
  }

  // Thirty-two logins at once, each check taking 64 MiB: only two run at a time.
  void passwordChecksQueue() {
    constexpr int kLogins = 32;
    const long before = m_server.peakResidentMiB();
    std::vector<std::future<Answer>> logins;
    for (int i = 0; i < kLogins; ++i)
      logins.push_back(std::async(std::launch::async, [this] {
        return m_server.post(kApi + "/login", {{"username", "demo"}, {"password", kDemoPassword}});
      }));
    QElapsedTimer clock;
    clock.start();
    const bool answered = m_server.get(kApi + "/routers", m_token).success();
    const qint64 waited = clock.elapsed();
    int signedIn = 0;
    std::string refusals;
    for (auto &login : logins) {
      const Answer answer = login.get();
      if (answer.success())
        ++signedIn;
      else
        refusals += " " + std::to_string(answer.status) + " " + answer.message() + ";";
    }
    const long peak = m_server.peakResidentMiB();
    qInfo("%d logins at once: %d signed in, peak memory %ld MiB (was %ld), a signed-in "
          "client's request took %lld ms meanwhile",
          kLogins, signedIn, peak, before, static_cast<long long>(waited));
    QVERIFY2(signedIn == kLogins, refusals.c_str());
    QVERIFY(answered);
    if (!sanitizedBuild())
      QVERIFY2(peak - before < 3 * 64 + 32, "more than two password checks ran at once");
  }

  void devicesShare() {
    const Json device = {
        {"router_id", "1"}, {"name", "camera"}, {"local_ip", "10.0.0.5"}, {"local_port", 554}};
    // The demo account has two devices already and may have three.
    QCOMPARE(m_server.post(kApi + "/remote-devices", device, m_token).status, 201);
    const Answer refused = m_server.post(kApi + "/remote-devices", device, m_token);
    QCOMPARE(refused.status, 422);
    QVERIFY(refused.message().find("3") != std::string::npos);
    const OtherAccount other = addOtherAccount(m_server.databasePath(), "other", "other-pass");
    Json theirs = device;
    // The device now names a router of the other account; the 201 shows that the share is counted
    // per account.
    theirs["router_id"] = std::to_string(other.router);
    QCOMPARE(m_server.post(kApi + "/remote-devices", theirs, m_server.login("other", "other-pass"))
                 .status,
             201);
  }

  // 500 plans an account; the 501st is refused like the other shares, and makes nothing.
  void plansShare() {
    const Json plan = {
        {"name", "plan"},           {"speed_limit", nullptr},     {"validity_days", 1},
        {"validity_unit", "days"},  {"validity_type", "uptime"},  {"price", 1},
        {"data_limit_mb", nullptr}, {"router_ids", Json::array()}};
    auto count = [&] { return m_server.get(kApi + "/services", m_token).json["data"].size(); };
    {
      halcyte::store::Database database(m_server.databasePath().toStdString());
      auto db = database.acquire();
      for (auto n = count(); n < 499; ++n)
        db->exec("INSERT INTO services (account_id, name, price, validity_days, validity_unit, "
                 "validity_type) SELECT id, 'filler', 1, 1, 'days', 'uptime' FROM accounts "
                 "WHERE username = 'demo'");
    }
    QCOMPARE(m_server.post(kApi + "/services", plan, m_token).status, 201);
    const Answer refused = m_server.post(kApi + "/services", plan, m_token);
    QCOMPARE(refused.status, 429);
    QVERIFY(refused.message().find("500") != std::string::npos);
    QCOMPARE(count(), 500u);
  }

  // Orders already waiting (put straight into the queue's table, where the idle worker does not
  // look until the next order wakes it) count against the account's share.
  void generationShare() {
    {
      halcyte::store::Database database(m_server.databasePath().toStdString());
      auto db = database.acquire();
      for (const char *batch : {"W1-0001", "W1-0002"})
        db->exec("INSERT INTO generation_jobs (account_id, batch_number, request, created_at) "
                 "SELECT id, ?, '{}', '2025-01-01T00:00:00Z' FROM accounts WHERE username = 'demo'",
                 batch);
    }
    Json order = {{"count", 10},
                  {"router_id", 1},
                  {"service_id", 1},
                  {"username_length", 8},
                  {"password_length", 6},
                  {"username_type", "numbers"},
                  {"is_username_only", false},
                  {"prefix", "w"}};
    const Answer refused = m_server.post(kApi + "/cards/generate", order, m_token);
    QCOMPARE(refused.status, 429);
    QVERIFY(!refused.message().empty());
    QVERIFY(refused.json["retry_after"].is_number_integer());
    // Another account's orders are not held up by it.
    const std::string other = m_server.login("other", "other-pass");
    order["router_id"] = m_server.get(kApi + "/routers", other).json["data"][0]["id"];
    order["service_id"] = m_server.get(kApi + "/services", other).json["data"][0]["id"];
    QVERIFY(m_server.post(kApi + "/cards/generate", order, other).success());
  }

  void cleanupTestCase() { QCOMPARE(m_server.stop(), 0); }
};

QTEST_GUILESS_MAIN(TestLimits)
#include "test_limits.moc"
