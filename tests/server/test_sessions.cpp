// Sessions end when unused for too long, some time after the login in any case, and when the
// password changes elsewhere; expired rows do not pile up.
#include "server_harness.h"

#include "store/database.h"

#include <QElapsedTimer>
#include <QtTest>

#include <thread>

namespace {

// Opens the server's database file directly, while the server is still running on it. The count
// has no condition, so expired rows that are still stored are included.
std::int64_t sessionRows(const QString &databasePath) {
  halcyte::store::Database database(databasePath.toStdString());
  auto db = database.acquire();
  auto q = db->query("SELECT COUNT(*) FROM sessions");
  q.next();
  return q.integer(0);
}

void sleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

class TestSessions : public QObject {
  Q_OBJECT

  ServerProcess m_server;

  // Each probe is a request made with the token, so it also counts as use and restarts the idle
  // time.
  bool works(const std::string &token) { return m_server.get(kApi + "/routers", token).success(); }

private Q_SLOTS:
  void initTestCase() {
    QString why;
    // The idle time is half the lifetime, so a test can tell which of the two limits ended a
    // session.
    QVERIFY2(m_server.start({"--session-idle", "2s", "--session-lifetime", "4s"}, &why),
             qPrintable(why));
  }

  void idleSessionEnds() {
    const std::string token = m_server.login();
    QVERIFY(works(token));
    // 2.2 s is past the 2 s idle time but well short of the 4 s lifetime.
    sleepMs(2200);
    const Answer refused = m_server.get(kApi + "/routers", token);
    QCOMPARE(refused.status, 401);
    QVERIFY(!refused.message().empty());
  }

  void usedSessionEndsAtItsLifetime() {
    const std::string token = m_server.login();
    QElapsedTimer clock;
    clock.start();
    qint64 endedAfter = -1;
    // A session that outlives the loop leaves endedAfter at -1, which fails the lower bound below.
    while (clock.elapsed() < 7000) {
      if (!works(token)) {
        endedAfter = clock.elapsed();
        break;
      }
      sleepMs(500);
    }
    qInfo("a session in use every half second ended after %lld ms",
          static_cast<long long>(endedAfter));
    // Kept alive by use past the idle time, ended by the lifetime (whole seconds are stored).
    QVERIFY(endedAfter >= 2500);
    // The 4 s lifetime plus 1.5 s of slack for the polling step and whole-second storage.
    QVERIFY(endedAfter <= 5500);
  }

  void expiredRowsArePruned() {
    for (int i = 0; i < 5; ++i)
      QVERIFY(!m_server.login().empty());
    sleepMs(2200);
    QVERIFY(!m_server.login().empty());
    // The five idle rows are gone and the login just made has added its own, hence one and not
    // zero.
    QCOMPARE(sessionRows(m_server.databasePath()), 1);
  }

  void passwordChangeEndsOtherSessions() {
    const std::string here = m_server.login();
    const std::string elsewhere = m_server.login();
    const std::string fresh = "a-new-password";
    const Answer changed = m_server.post(kApi + "/change-password",
                                         {{"old_password", kDemoPassword},
                                          {"new_password", fresh},
                                          {"new_password_confirmation", fresh}},
                                         here);
    QCOMPARE(changed.status, 200);
    QVERIFY(works(here));
    QCOMPARE(m_server.get(kApi + "/routers", elsewhere).status, 401);
    // login() without arguments uses the old password. Qt Test runs slots in the order they are
    // declared, so a test placed after this one would have to log in with the new password.
    QVERIFY(m_server.login().empty());
    QVERIFY(!m_server.login("demo", fresh).empty());
  }

  void cleanupTestCase() { QCOMPARE(m_server.stop(), 0); }
};

QTEST_GUILESS_MAIN(TestSessions)
#include "test_sessions.moc"
