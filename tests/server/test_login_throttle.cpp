// Password guessing: a thousand wrong guesses as fast as four clients can send them get no more
// checks than the policy allows in that time, the refusals say when to try again, and the owner
// signs in as soon as the lock has run out.
#include "server_harness.h"

#include <QElapsedTimer>
#include <QtTest>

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

  void ownerSignsInWhenTheLockEnds() {
    // Guessing on, at the pace the refusals ask for, until the lock comes.
    QElapsedTimer guessing;
    guessing.start();
    bool locked = false;
    while (!locked && guessing.elapsed() < 10000) {
      const Answer answer =
          m_server.post(kApi + "/login", {{"username", "demo"}, {"password", "one more"}});
      locked = answer.status == 429 && answer.json["retry_after"] == kLock / 1000;
      if (!locked)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    QVERIFY(locked);
    QElapsedTimer clock;
    clock.start();
    std::string token;
    while (token.empty() && clock.elapsed() < kLock + 3000) {
      const Answer answer =
          m_server.post(kApi + "/login", {{"username", "demo"}, {"password", kDemoPassword}});
      if (answer.success())
        token = answer.json["data"]["token"];
      else
        QCOMPARE(answer.status, 429);
      if (token.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    qInfo("the owner signed in %lld ms after the last refused guess",
          static_cast<long long>(clock.elapsed()));
    QVERIFY(!token.empty());
    QVERIFY(clock.elapsed() <= kLock + 500);
    // The success cleared the count: the next mistake is answered as a mistake.
    QCOMPARE(m_server.post(kApi + "/login", {{"username", "demo"}, {"password", "typo"}}).status,
             401);
  }

  void cleanupTestCase() { QCOMPARE(m_server.stop(), 0); }
};

QTEST_GUILESS_MAIN(TestLoginThrottle)
#include "test_login_throttle.moc"
