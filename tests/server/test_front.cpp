// The shipped nginx site in front of the service, both on loopback: while slow clients hold
// connections and a login flood runs, a signed-in client is still answered; session tokens stay
// out of the logs.
#include "server_harness.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace {

const QString kNginx = QStringLiteral("/usr/sbin/nginx");

// Binds to port 0, which makes the system pick a free port, reads the number back and closes the
// socket so that nginx can take it. Returns 0 if either call fails.
int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// Insists on exactly one match and otherwise leaves the text alone. If the shipped site is
// reworded, the setup fails instead of testing a site that still points at the real ports or
// files.
bool replaceOnce(QString &text, const QString &from, const QString &to) {
  if (text.count(from) != 1)
    return false;
  text.replace(from, to);
  return true;
}

} // namespace

class TestFront : public QObject {
  Q_OBJECT

  ServerProcess m_server;
  QProcess m_nginx;
  int m_frontPort = 0;
  std::string m_token;

  // Opens a new connection for each call, so measured times include the TLS handshake. The client
  // is local, which lets the flood threads call this side by side. A Result without a response
  // means that no answer came.
  httplib::Result frontCall(const std::string &method, const std::string &path,
                            const std::string &body, const std::string &token) {
    httplib::SSLClient client("127.0.0.1", m_frontPort);
    client.set_ca_cert_path(m_server.caFile().toStdString().c_str());
    client.enable_server_certificate_verification(true);
    // Far above the allowed 200 ms, so a slow answer is measured and reported instead of being cut
    // off.
    client.set_read_timeout(30, 0);
    httplib::Headers headers;
    if (!token.empty())
      headers.emplace("Authorization", "Bearer " + token);
    return method == "POST" ? client.Post(path, headers, body, "application/json")
                            : client.Get(path, headers);
  }

  static std::string readText(const QString &path) {
    QFile log(path);
    return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
  }
  std::string nginxLog() { return readText(m_server.scratchDir() + "/nginx/error.log"); }

private Q_SLOTS:
  void initTestCase() {
    std::signal(SIGPIPE, SIG_IGN);
    if (!QFileInfo::exists(kNginx))
      QSKIP("nginx is not installed (scripts/install-deps.sh installs it)");
    QString why;
    m_server.logRequests();
    QVERIFY2(m_server.start({"--trust-front"}, &why), qPrintable(why));

    // The shipped site as it is, only pointed at this run's ports, certificate and folder.
    QFile siteFile(QStringLiteral(HALCYTE_NGINX_SITE));
    QVERIFY(siteFile.open(QIODevice::ReadOnly));
    QString site = QString::fromUtf8(siteFile.readAll());
    m_frontPort = freeLoopbackPort();
    QVERIFY(replaceOnce(site, "server 127.0.0.1:8443;",
                        QString("server 127.0.0.1:%1;").arg(m_server.port())));
    QVERIFY(
        replaceOnce(site, "listen 443 ssl;", QString("listen 127.0.0.1:%1 ssl;").arg(m_frontPort)));
    QVERIFY(replaceOnce(site, "listen [::]:443 ssl;", ""));
    QVERIFY(replaceOnce(site, "/etc/halcyte-server/tls/front-cert.pem", m_server.caFile()));
    QVERIFY(replaceOnce(site, "/etc/halcyte-server/tls/front-key.pem", m_server.keyFile()));
    QVERIFY(replaceOnce(site, "/etc/halcyte-server/tls/cert.pem", m_server.caFile()));
    QVERIFY(replaceOnce(site, "/var/log/nginx/halcyte-access.log",
                        m_server.scratchDir() + "/nginx/access.log"));

    const QString dir = m_server.scratchDir() + "/nginx";
    QVERIFY(QDir().mkpath(dir));
    QFile siteOut(dir + "/site.conf");
    QVERIFY(siteOut.open(QIODevice::WriteOnly));
    siteOut.write(site.toUtf8());
    siteOut.close();
    QString main =
        QString("worker_processes 1;\npid %1/nginx.pid;\nerror_log %1/error.log warn;\n").arg(dir);
    // Run by root, nginx hands its workers to another user, who could not read this folder.
    if (::geteuid() == 0)
      main += "user root;\n";
    main += QString("events { worker_connections 512; }\n"
                    "http {\n  access_log off;\n"
                    "  client_body_temp_path %1/body;\n  proxy_temp_path %1/proxy;\n"
                    "  fastcgi_temp_path %1/fastcgi;\n  uwsgi_temp_path %1/uwsgi;\n"
                    "  scgi_temp_path %1/scgi;\n  include %1/site.conf;\n}\n")
                .arg(dir);
    QFile mainOut(dir + "/nginx.conf");
    QVERIFY(mainOut.open(QIODevice::WriteOnly));
    mainOut.write(main.toUtf8());
    mainOut.close();

    m_nginx.setProcessChannelMode(QProcess::MergedChannels);
    m_nginx.start(kNginx, {"-p", dir + "/", "-e", dir + "/error.log", "-c", dir + "/nginx.conf",
                           "-g", "daemon off;"});
    QVERIFY(m_nginx.waitForStarted(10000));
    const bool up = QTest::qWaitFor(
        [&] {
          RawTls probe(m_frontPort, 1000);
          return probe.connected() || m_nginx.state() == QProcess::NotRunning;
        },
        10000);
    QVERIFY2(up && m_nginx.state() == QProcess::Running, m_nginx.readAll().constData());
  }

  void signedInClientServedDuringAttacks() {
    const Json credentials = {{"username", "demo"}, {"password", kDemoPassword}};
    auto signedIn = frontCall("POST", kApi + "/login", credentials.dump(), {});
    QVERIFY2(signedIn && signedIn->status == 200,
             (signedIn ? std::to_string(signedIn->status) + " " + signedIn->body + "\n" + nginxLog()
                       : "no answer: " + httplib::to_string(signedIn.error()) + "\n" + nginxLog())
                 .c_str());
    m_token = Json::parse(signedIn->body)["data"]["token"];

    std::atomic<bool> done{false};
    std::atomic<bool> slowReady{false};
    std::atomic<int> slowCut{0};

    // Sixty-four clients sending one header line a second, never finishing.
    std::thread slowClients([&] {
      std::vector<std::unique_ptr<RawTls>> slow;
      for (int i = 0; i < 64 && !done; ++i) {
        slow.push_back(std::make_unique<RawTls>(m_frontPort, 2000));
        if (!slow.back()->send("GET /api/mobile/v1/routers HTTP/1.1\r\nHost: 127.0.0.1\r\n"))
          ++slowCut;
      }
      slowReady = true;
      for (int line = 0; !done; ++line) {
        for (auto &client : slow)
          if (!client->send("X-Drip-" + std::to_string(line) + ": a\r\n"))
            ++slowCut;
        // Paces the drip: one line a second from each, no event to wait for.
        for (int i = 0; i < 10 && !done; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });

    // Four clients guessing passwords as fast as they are answered.
    std::mutex tallyMutex;
    std::map<int, int> floodTally;
    std::vector<std::future<void>> flood;
    for (int c = 0; c < 4; ++c)
      flood.push_back(std::async(std::launch::async, [&, c] {
        for (int i = 0; !done; ++i) {
          const Json guess = {{"username", "demo"},
                              {"password", "guess-" + std::to_string(c) + "-" + std::to_string(i)}};
          const auto answer = frontCall("POST", kApi + "/login", guess.dump(), {});
          std::lock_guard lock(tallyMutex);
          ++floodTally[answer ? answer->status : 0];
        }
      }));

    // Both attacks under way: the slow clients connected, the flood already refused.
    const bool underWay = QTest::qWaitFor(
        [&] {
          std::lock_guard lock(tallyMutex);
          return slowReady && floodTally[429] > 0;
        },
        30000);
    int served = 0;
    int failed = 0;
    qint64 worst = 0;
    constexpr int kRequests = 20;
    for (int i = 0; underWay && i < kRequests; ++i) {
      QElapsedTimer one;
      one.start();
      const auto answer = frontCall("GET", kApi + "/routers", {}, m_token);
      worst = std::max(worst, one.elapsed());
      if (answer && answer->status == 200)
        ++served;
      else
        ++failed;
    }
    const int cutWhileServed = slowCut.load();
    done = true;
    slowClients.join();
    for (auto &client : flood)
      client.get();

    int attempts = 0;
    for (const auto &[status, count] : floodTally)
      attempts += count;
    const int checked = floodTally[401];
    qInfo("through nginx with 64 slow clients and a login flood: %d requests of a signed-in "
          "client served, %d failed, the slowest in %lld ms (a figure, not a limit); the flood "
          "sent %d guesses: %d checked, %d refused",
          served, failed, static_cast<long long>(worst), attempts, checked, floodTally[429]);
    QVERIFY(underWay);
    QCOMPARE(served, kRequests);
    // Served while every slow client still held its connection.
    QCOMPARE(cutWhileServed, 0);
    QVERIFY(checked <= 20);
  }

  // Neither the front's access log nor the service's own log keeps the session token that the
  // PDF link carries in its query.
  void tokensStayOutOfLogs() {
    QVERIFY(!m_token.empty());
    const auto pdf = frontCall("GET", kApi + "/batches/D1-0001/pdf?token=" + m_token, {}, {});
    QVERIFY(pdf);
    QCOMPARE(pdf->status, 200);
    const QString accessLog = m_server.scratchDir() + "/nginx/access.log";
    QTRY_VERIFY(readText(accessLog).find("/batches/D1-0001/pdf") != std::string::npos);
    QVERIFY(readText(accessLog).find(m_token) == std::string::npos);
    QTRY_VERIFY(m_server.errorOutput().contains("/batches/D1-0001/pdf"));
    QVERIFY(!m_server.errorOutput().contains(QByteArray::fromStdString(m_token)));
  }

  // A path cannot start a log line of its own or send escape sequences to the operator's terminal.
  void logLinesCannotBeForged() {
    QCOMPARE(m_server.get(kApi + "/x%0AGET%20/forged%20200%1B[31m%5C").status, 404);
    QTRY_VERIFY(m_server.errorOutput().contains("/x\\x0aGET /forged 200\\x1b[31m\\x5c 404\n"));
    QVERIFY(!m_server.errorOutput().contains("\nGET /forged"));
    QVERIFY(!m_server.errorOutput().contains("\x1b"));
  }

  void frontRefusalsAreJson() {
    // Body over the front's limit: refused by nginx in the service's form. (Not on the login,
    // whose rate the flood above has used up.)
    const auto big = frontCall("POST", kApi + "/services", std::string(2 << 20, 'a'), {});
    QVERIFY(big);
    QCOMPARE(big->status, 413);
    // Parsing without exceptions turns an HTML error page into a value that is not an object, and
    // the next check fails in the normal way.
    const Json answer = Json::parse(big->body, nullptr, false);
    QVERIFY(answer.is_object() && answer["success"] == false);
    QVERIFY(!answer["message"].get<std::string>().empty());
  }

  void cleanupTestCase() {
    // Runs after a skipped setup as well, when neither program was started, hence the checks of
    // both states.
    if (m_nginx.state() != QProcess::NotRunning) {
      ::kill(static_cast<pid_t>(m_nginx.processId()), SIGQUIT);
      // SIGQUIT lets nginx finish open requests; it is killed only if that takes more than ten
      // seconds. The service behind it is stopped afterwards.
      if (!m_nginx.waitForFinished(10000))
        m_nginx.kill();
    }
    if (m_server.running())
      QCOMPARE(m_server.stop(), 0);
  }
};

QTEST_GUILESS_MAIN(TestFront)
#include "test_front.moc"
