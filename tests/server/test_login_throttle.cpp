// Password guessing: a thousand wrong guesses as fast as four clients can send them get no more
// checks than the policy allows in that time, the refusals say when to try again, the waits double
// up to the lock and the owner signs in as soon as it has run out, and guesses are counted per
// address across accounts.
#include "server_harness.h"

#include <QElapsedTimer>
#include <QtTest>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {

// The policy the service is started with here, in milliseconds.
constexpr int kFree = 3;
constexpr int kFirstDelay = 100;
constexpr int kMaxDelay = 400;
constexpr int kLockAfter = 6;
constexpr int kLock = 2000;

// The most failures the policy lets through in `elapsedMs`: free ones at once, then growing
// waits, then the lock, after which the waits start again.
int mostChecksIn(qint64 elapsedMs) {
  int failures = 0;
  int checks = 0;
  qint64 at = 0;
  while (at <= elapsedMs) {
    if (failures >= kLockAfter)
      failures = kFree;
    ++failures;
    ++checks;
    const int pause = failures >= kLockAfter ? kLock
                      : failures < kFree     ? 0
                                         : std::min(kMaxDelay, kFirstDelay << (failures - kFree));
    at += pause;
  }
  return checks;
}

} // namespace

class TestLoginThrottle : public QObject {
  Q_OBJECT

  ServerProcess m_server;

private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(
        m_server.start({"--login-free-failures", QString::number(kFree), "--login-first-delay",
                        QString::number(kFirstDelay) + "ms", "--login-max-delay",
                        QString::number(kMaxDelay) + "ms", "--login-lock-after",
                        QString::number(kLockAfter), "--login-lock", QString::number(kLock) + "ms"},
                       &why),
        qPrintable(why));
  }

  void thousandGuesses() {
    constexpr int kGuesses = 1000;
    std::atomic<int> next{0};
    std::atomic<int> checked{0};
    std::atomic<int> throttled{0};
    std::atomic<int> other{0};
    Answer lastRefusal;
    std::mutex refusalMutex;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::future<void>> clients;
    for (int c = 0; c < 4; ++c)
      clients.push_back(std::async(std::launch::async, [&] {
        while (next++ < kGuesses) {
          const Answer answer =
              m_server.post(kApi + "/login",
                            {{"username", "demo"}, {"password", "guess-" + std::to_string(next)}});
          if (answer.status == 401) {
            ++checked;
          } else if (answer.status == 429) {
            ++throttled;
            std::lock_guard lock(refusalMutex);
            lastRefusal = answer;
          } else {
            ++other;
          }
        }
      }));
    for (auto &client : clients)
      client.get();
    const qint64 elapsed = clock.elapsed();
    qInfo("%d wrong guesses in %lld ms: %d checked (%.1f a second), %d refused; the policy "
          "allows %d checks in that time",
          kGuesses, static_cast<long long>(elapsed), checked.load(),
          checked * 1000.0 / static_cast<double>(elapsed), throttled.load(), mostChecksIn(elapsed));
    QCOMPARE(other.load(), 0);
    QVERIFY(checked <= mostChecksIn(elapsed));
    QVERIFY(throttled > 0);

    // The refusal says how long to wait, in the app's language.
    QVERIFY(lastRefusal.json["retry_after"].is_number_integer());
    const int retry = lastRefusal.json["retry_after"].get<int>();
    QVERIFY(retry >= 1 && retry <= kLock / 1000 + 1);
    QCOMPARE(lastRefusal.header("Retry-After"), std::to_string(retry));
    QVERIFY(lastRefusal.message().find("حاول مرة أخرى") != std::string::npos);
    QCOMPARE(lastRefusal.json["success"], false);
  }

  // The shipped policy at its real values, on the test build's clock: five free failures, then
  // waits of 1, 2, 4, 8 and 16 s, then 15 minutes; the owner signs in once the lock has run out.
  void waitsDoubleThenLock() {
    ServerProcess server;
    server.useTestClock();
    QString why;
    QVERIFY2(server.start({}, &why), qPrintable(why));
    auto guess = [&] {
      return server.post(kApi + "/login", {{"username", "demo"}, {"password", "wrong"}});
    };
    for (int i = 0; i < 5; ++i)
      QCOMPARE(guess().status, 401);
    for (const int waitMs : {1000, 2000, 4000, 8000, 16000, 15 * 60 * 1000}) {
      const Answer refused = guess();
      QCOMPARE(refused.status, 429);
      QCOMPARE(refused.json["retry_after"], waitMs / 1000);
      QCOMPARE(refused.header("Retry-After"), std::to_string(waitMs / 1000));
      QVERIFY(refused.message().find("حاول مرة أخرى") != std::string::npos);
      QVERIFY(server.advanceClock(QString::number(waitMs - 1) + "ms"));
      QCOMPARE(guess().status, 429);
      QVERIFY(server.advanceClock("1ms"));
      if (waitMs < 15 * 60 * 1000)
        QCOMPARE(guess().status, 401);
    }
    // The lock is over: the owner's first try goes through, and clears the count.
    QVERIFY(!server.login().empty());
    for (int i = 0; i < 5; ++i)
      QCOMPARE(guess().status, 401);
    QCOMPARE(guess().status, 429);
  }

  // Failures count per address across every account, so guesses sprayed over many names are held
  // back even when the guesser signs in to an account of its own between them; a success forgives
  // only the failures of that account from that address.
  void addressCountsAcrossAccounts() {
    ServerProcess server;
    server.useTestClock();
    QString why;
    QVERIFY2(server.start({"--trust-front"}, &why), qPrintable(why));
    addOtherAccount(server.databasePath(), "mallory", "mallory-pass");
    auto from = [&](const std::string &address, const std::string &user,
                    const std::string &password) {
      httplib::SSLClient client("127.0.0.1", server.port());
      client.set_ca_cert_path(server.caFile().toStdString().c_str());
      client.enable_server_certificate_verification(true);
      const Json body = {{"username", user}, {"password", password}};
      const auto answer =
          client.Post(kApi + "/login", {{"X-Real-IP", address}}, body.dump(), "application/json");
      return answer ? answer->status : 0;
    };
    // Five names guessed once each, with the guesser's own login between them.
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(from("203.0.113.7", "victim" + std::to_string(i), "guess"), 401);
      if (i < 4)
        QCOMPARE(from("203.0.113.7", "mallory", "mallory-pass"), 200);
    }
    QCOMPARE(from("203.0.113.7", "victim9", "guess"), 429);
    // Another address is not held back by it, and neither is the owner of a guessed name.
    QCOMPARE(from("198.51.100.2", "victim9", "guess"), 401);

    // The owner mistypes three times and then signs in: those three are forgiven, so the next
    // five mistakes are free again.
    for (int i = 0; i < 3; ++i)
      QCOMPARE(from("192.0.2.1", "demo", "typo"), 401);
    QCOMPARE(from("192.0.2.1", "demo", kDemoPassword), 200);
    for (int i = 0; i < 5; ++i)
      QCOMPARE(from("192.0.2.1", "demo", "typo"), 401);
    QCOMPARE(from("192.0.2.1", "demo", "typo"), 429);
  }

  void cleanupTestCase() { QCOMPARE(m_server.stop(), 0); }
};

QTEST_GUILESS_MAIN(TestLoginThrottle)
#include "test_login_throttle.moc"
