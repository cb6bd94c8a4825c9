// Sessions end after 30 days unused and 90 days after the login in any case, on the service's own
// clock (moved on by the test build), when the password changes elsewhere, and when an operator
// restarts the service with a new demo password; expired rows do not pile up.
#include "server_harness.h"

#include "store/database.h"

#include <QtTest>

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

} // namespace

class TestSessions : public QObject {
  Q_OBJECT

  ServerProcess m_server;

  bool works(const std::string &token) { return m_server.get(kApi + "/routers", token).success(); }
  void advance(const char *duration) { QVERIFY(m_server.advanceClock(duration)); }

private Q_SLOTS:
  void initTestCase() {
    m_server.useTestClock();
    QString why;
    QVERIFY2(m_server.start({}, &why), qPrintable(why));
  }

  void idleSessionEnds() {
    const std::string token = m_server.login();
    QVERIFY(works(token));
    advance("2591999s"); // a second short of 30 days
    QVERIFY(works(token));
    advance("2591999s");
    QVERIFY(works(token)); // the use above started the 30 days again
    advance("30d");
    const Answer refused = m_server.get(kApi + "/routers", token);
    QCOMPARE(refused.status, 401);
    QVERIFY(!refused.message().empty());
  }

  void usedSessionEndsAtItsLifetime() {
    const std::string token = m_server.login();
    // Used every 29 days: never idle for long, ended 90 days after the login all the same.
    for (int month = 0; month < 3; ++month) {
      QVERIFY2(works(token), qPrintable(QString("day %1").arg(month * 29)));
      advance("29d");
    }
    QVERIFY(works(token)); // day 87
    advance("259199s");    // a second short of day 90
    QVERIFY(works(token));
    advance("1s");
    QCOMPARE(m_server.get(kApi + "/routers", token).status, 401);
  }

  void expiredRowsArePruned() {
    for (int i = 0; i < 5; ++i)
      QVERIFY(!m_server.login().empty());
    advance("30d");
    QVERIFY(!m_server.login().empty());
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

  // An operator who resets the demo password by restarting with a new one shuts out whoever
  // signed in with the old one; a restart with the same password keeps everyone signed in.
  void resetAtStartEndsSessions() {
    ServerProcess server;
    QString why;
    QVERIFY2(server.start({}, &why), qPrintable(why));
    const std::string before = server.login();
    QVERIFY(!before.empty());
    QCOMPARE(server.stop(), 0);
    QVERIFY2(server.start({}, &why), qPrintable(why));
    QVERIFY(server.get(kApi + "/routers", before).success());
    QCOMPARE(server.stop(), 0);
    server.setDemoPassword(QStringLiteral("an-operator-reset"));
    QVERIFY2(server.start({}, &why), qPrintable(why));
    QCOMPARE(server.get(kApi + "/routers", before).status, 401);
    QVERIFY(!server.login("demo", "an-operator-reset").empty());
  }

  void cleanupTestCase() { QCOMPARE(m_server.stop(), 0); }
};

QTEST_GUILESS_MAIN(TestSessions)
#include "test_sessions.moc"
