// Connections that wait cost the service no thread: with 200 clients connected at once (idle
// between polite requests, sending a head a line at a time, or sending nothing), every one of them
// is served or cut off by its own deadline, counted from its connection, and a signed-in client is
// answered meanwhile. The deadlines run on the test build's clock. How fast is measured by
// halcyte-server-bench.
#include "server_harness.h"

#include <QtTest>

#include <httplib.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kPolite = 100;  // a request every few seconds, kept alive in between
constexpr int kDripping = 50; // a header line a second, never finishing
constexpr int kSilent = 50;   // connected, nothing sent

std::string routers(const std::string &token) {
  return "GET /api/mobile/v1/routers HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
         token + "\r\n\r\n";
}

} // namespace

class TestConnections : public QObject {
  Q_OBJECT

  ServerProcess m_server;
  std::string m_token;

private Q_SLOTS:
  void initTestCase() {
    std::signal(SIGPIPE, SIG_IGN);
    QString why;
    m_server.useTestClock();
    // Fewer request threads than waiting clients by far.
    QVERIFY2(m_server.start({"--threads", "8", "--head-timeout", "10s"}, &why), qPrintable(why));
    m_token = m_server.login();
    QVERIFY(!m_token.empty());
  }

  void crowdDoesNotLockOthersOut() {
    std::vector<std::unique_ptr<RawTls>> polite, dripping, silent;
    for (int i = 0; i < kPolite; ++i) {
      polite.push_back(std::make_unique<RawTls>(m_server.port(), 3000));
      QVERIFY2(polite.back()->connected(), qPrintable(QString("polite client %1").arg(i)));
      QVERIFY(polite.back()->send(routers(m_token)));
      QCOMPARE(RawTls::statusOf(polite.back()->readAnswer(5000)), 200);
    }
    for (int i = 0; i < kDripping; ++i) {
      dripping.push_back(std::make_unique<RawTls>(m_server.port(), 3000));
      QVERIFY2(dripping.back()->connected(), qPrintable(QString("dripping client %1").arg(i)));
      QVERIFY(dripping.back()->send("GET /api/mobile/v1/routers HTTP/1.1\r\nHost: x\r\n"));
    }
    for (int i = 0; i < kSilent; ++i) {
      silent.push_back(std::make_unique<RawTls>(m_server.port(), 3000));
      QVERIFY2(silent.back()->connected(), qPrintable(QString("silent client %1").arg(i)));
    }

    // The crowd carries on until the signed-in client has its answers.
    std::atomic<bool> done{false};
    std::atomic<int> politeServed{0};
    std::atomic<int> politeRefused{0};
    std::thread crowd([&] {
      for (int line = 0; !done; ++line) {
        for (auto &client : polite) {
          const bool ok =
              client->send(routers(m_token)) && RawTls::statusOf(client->readAnswer(5000)) == 200;
          ++(ok ? politeServed : politeRefused);
          if (done)
            return;
        }
        for (auto &client : dripping)
          client->send("X-Drip-" + std::to_string(line) + ": a\r\n");
      }
    });

    httplib::SSLClient client("127.0.0.1", m_server.port());
    client.set_ca_cert_path(m_server.caFile().toStdString().c_str());
    client.enable_server_certificate_verification(true);
    client.set_keep_alive(true);
    // A guard against a hang, not a speed target.
    client.set_read_timeout(30, 0);
    client.set_connection_timeout(30, 0);
    int served = 0;
    for (int i = 0; i < 20; ++i) {
      // A new connection now and then: the first request of a client is served too.
      if (i % 5 == 0)
        client.stop();
      const auto answer = client.Get(kApi + "/routers", {{"Authorization", "Bearer " + m_token}});
      if (answer && answer->status == 200)
        ++served;
    }
    const int politeWhileServed = politeServed.load();
    done = true;
    crowd.join();
    qInfo("with %d polite, %d dripping and %d silent clients on 8 threads: %d of 20 requests of a "
          "signed-in client served; the polite clients had %d answers meanwhile, %d refused",
          kPolite, kDripping, kSilent, served, politeWhileServed, politeRefused.load());
    QCOMPARE(served, 20);
    QCOMPARE(politeRefused.load(), 0);

    // Nine seconds after they connected, half the silent ones start a head; at ten all who have
    // not finished one are told so and let go: the deadline runs from the connection, not from
    // the first byte.
    QVERIFY(m_server.advanceClock("9s"));
    for (std::size_t i = 0; i < silent.size(); i += 2)
      QVERIFY(silent[i]->send("GET /api/mobile/v1/routers HTTP/1.1\r\n"));
    QVERIFY(m_server.advanceClock("1s"));
    for (auto *group : {&silent, &dripping})
      for (auto &client : *group) {
        const std::string answer = client->readAll(3000);
        QVERIFY2(RawTls::statusOf(answer) == 408, answer.c_str());
      }
  }

  void cleanupTestCase() { QCOMPARE(m_server.stop(), 0); }
};

QTEST_GUILESS_MAIN(TestConnections)
#include "test_connections.moc"
