// The scriptable server that the client's tests rely on, checked with the client's own stack.
#include "support/test_http_server.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroNetworkReply>
#include <QCoroTimer>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using Reply = std::unique_ptr<QNetworkReply>;

// The server is checked through Qt's own HTTP client, and through a bare QTcpSocket where that
// client cannot produce the bytes wanted. Each test that needs a server builds its own, so
// scripts, recorded requests and connection counts start from nothing; only the access manager is
// shared.
class TestServerTest : public QObject {
  Q_OBJECT

  QNetworkAccessManager m_nam;

  // Returns at once with the request still under way, which lets a test hold two replies open
  // together. The caller owns the reply and has to delete it; the tests wrap it in Reply for that.
  QNetworkReply *start(const QString &url, const QByteArray &method, const QByteArray &body = {},
                       const HttpHeaders &headers = {},
                       const QSslConfiguration &tls = QSslConfiguration::defaultConfiguration()) {
    QNetworkRequest request{QUrl(url)};
    for (const auto &[name, value] : headers)
      request.setRawHeader(name, value);
    request.setSslConfiguration(tls);
    return m_nam.sendCustomRequest(request, method, body);
  }

  // The parameters are taken by value because the coroutine is suspended while the reply runs.
  // References to a caller's temporaries, such as a joined URL, could dangle by then.
  QCoro::Task<QNetworkReply *>
  send(QString url, QByteArray method, QByteArray body = {}, HttpHeaders headers = {},
       QSslConfiguration tls = QSslConfiguration::defaultConfiguration()) {
    QNetworkReply *reply = start(url, method, body, headers, tls);
    // Resumes when the reply has finished, whether it succeeded or failed, so callers read the
    // outcome from reply->error() instead of catching an exception.
    co_await reply;
    co_return reply;
  }

  // Blocks until the answer is complete, so consecutive calls cannot overlap. `target` is appended
  // to the base URL unchanged and therefore starts with a slash and may carry a query.
  Reply exchange(const TestHttpServer &server, const QByteArray &method, const QString &target,
                 const QByteArray &body = {}, const HttpHeaders &headers = {}) {
    return Reply(awaitTask(send(server.baseUrl() + target, method, body, headers)));
  }

private Q_SLOTS:
  void answersAsScriptedAndRecordsTheBytes_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("GET") << QByteArray("GET") << QByteArray();
    QTest::newRow("POST json") << QByteArray("POST") << QByteArray(R"({"a":1,"b":"ب"})");
    // The explicit length is needed because the first byte is NUL: without it the array would end
    // up empty. The blank line inside the body also shows that the server goes by the length and
    // not by a separator.
    QTest::newRow("PUT binary") << QByteArray("PUT") << QByteArray("\x00\xff\r\n\r\nend", 9);
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray();
  }
  void answersAsScriptedAndRecordsTheBytes() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    TestHttpServer server;
    QVERIFY(server.listen());
    // Eleven characters of JSON plus a NUL and a byte that is not valid UTF-8 make 13, so an
    // answer handled as a C string or as text would come back changed.
    const QByteArray answer("{\"ok\":true}\x00\xfe", 13);
    auto scripted = ScriptedResponse::json(201, answer);
    scripted.headers.append(std::pair<QByteArray, QByteArray>("X-Trace", "a b"));
    server.enqueue(scripted);

    const Reply reply = exchange(server, method, "/api/v1/cards?page=2&q=%D8%A7", body,
                                 {{"Authorization", "Bearer t0k"}, {"Content-Type", "text/x"}});
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(), "Created");
    QCOMPARE(reply->rawHeader("content-type"), "application/json");
    QCOMPARE(reply->rawHeader("X-Trace"), "a b");
    QCOMPARE(reply->readAll(), answer);

    QCOMPARE(server.requests().size(), 1);
    // The recorded target is split at the question mark, which belongs to neither half, and the
    // query keeps its percent escapes undecoded.
    const RecordedRequest got = server.lastRequest();
    QCOMPARE(got.method, method);
    QCOMPARE(got.path, "/api/v1/cards");
    QCOMPARE(got.query, "page=2&q=%D8%A7");
    QCOMPARE(got.header("authorization"), "Bearer t0k");
    QVERIFY(!got.hasHeader("X-Missing"));
    QCOMPARE(got.body, body);
  }

  // Each exchange ends before the next begins, so the client can reuse its idle connection. A
  // server that closed after every answer would be counted with three connections instead of one.
  void keepsTheConnectionAndAnswersInOrder() {
    TestHttpServer server;
    QVERIFY(server.listen());
    for (const char *body : {"one", "two", "three"})
      server.enqueue(ScriptedResponse::text(200, body));
    for (const char *expected : {"one", "two", "three"})
      QCOMPARE(exchange(server, "GET", "/n")->readAll(), expected);
    QCOMPARE(server.connectionCount(), 1);
    QCOMPARE(server.queuedCount(), 0);
    QCOMPARE(server.requests().at(2).connection, server.requests().at(0).connection);
  }

  // A route matches on method and path without the query, and is not used up: both GETs get it
  // while the queued answer waits. The POST has no route and takes that answer, so "/r/deeper"
  // finds neither a route nor a queue entry and gets 599. It is recorded all the same, as the
  // fourth request.
  void routesComeBeforeTheQueueAndUnscriptedGets599() {
    TestHttpServer server;
    QVERIFY(server.listen());
    server.enqueue(ScriptedResponse::text(200, "queued"));
    server.route("GET", "/r", ScriptedResponse::text(202, "routed"));
    QCOMPARE(exchange(server, "GET", "/r?x=1")->readAll(), "routed");
    QCOMPARE(exchange(server, "GET", "/r")->readAll(), "routed");
    QCOMPARE(exchange(server, "POST", "/r", "x")->readAll(), "queued");
    const Reply unscripted = exchange(server, "GET", "/r/deeper");
    QCOMPARE(unscripted->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 599);
    QCOMPARE(server.requests().size(), 4);
    QCOMPARE(server.lastRequest().path, "/r/deeper");
  }

  void slowAndBrokenAnswers_data() {
    QTest::addColumn<ScriptedResponse>("response");
    QTest::addColumn<int>("error"); // QNetworkReply::NetworkError
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("minMs");
    const QByteArray twenty("0123456789abcdefghij");
    auto delayed = ScriptedResponse::text(200, "late");
    delayed.delayMs = 300;
    auto trickled = ScriptedResponse::text(200, twenty);
    // At 80 bytes a second, 4 bytes per tick means a tick every 50 ms. Five ticks have four gaps
    // between them, hence the 200 ms minimum below.
    trickled.trickleBytesPerSecond = 80; // 4 bytes per tick: 5 ticks
    auto cut = ScriptedResponse::text(200, twenty);
    cut.cutBodyAfter = 5;
    auto unsized = ScriptedResponse::text(200, twenty);
    // Without an announced length the closing of the connection marks the end of the body, so this
    // row expects no error. In the cut row the same closing comes before the announced length is
    // reached and is an error.
    unsized.rawLength = true;
    // The bound lies 10 ms under the scripted delay, so that a timer firing slightly early does
    // not fail the row.
    QTest::newRow("delay") << delayed << 0 << QByteArray("late") << 290;
    QTest::newRow("trickle") << trickled << 0 << twenty << 200;
    QTest::newRow("no length, ends at close") << unsized << 0 << twenty << 0;
    QTest::newRow("drop") << ScriptedResponse{.dropConnection = true}
                          << int(QNetworkReply::RemoteHostClosedError) << QByteArray() << 0;
    QTest::newRow("cut body") << cut << int(QNetworkReply::RemoteHostClosedError)
                              << QByteArray("01234") << 0;
  }
  void slowAndBrokenAnswers() {
    QFETCH(ScriptedResponse, response);
    QFETCH(int, error);
    QFETCH(QByteArray, body);
    QFETCH(int, minMs);
    TestHttpServer server;
    QVERIFY(server.listen());
    server.route("GET", "/x", response); // a route, so a resent request meets the same fate
    QElapsedTimer clock;
    clock.start();
    const Reply reply = exchange(server, "GET", "/x");
    QCOMPARE(int(reply->error()), error);
    // Bytes that arrived before a failure can still be read: the cut row expects "01234" together
    // with its error.
    QCOMPARE(reply->readAll(), body);
    QVERIFY2(clock.elapsed() >= minMs, QByteArray::number(clock.elapsed()));
    QVERIFY(server.requests().size() >= 1);
  }

  void servesConnectionsConcurrently() {
    TestHttpServer server;
    QVERIFY(server.listen());
    auto slow = ScriptedResponse::text(200, "slow");
    slow.delayMs = 500;
    server.route("GET", "/slow", slow);
    server.route("GET", "/fast", ScriptedResponse::text(200, "fast"));
    // Uses start() because exchange() would wait for the slow answer and leave nothing to overlap.
    // The fast request goes out only once the slow one is recorded, so the server is known to be
    // busy with it.
    const Reply slowReply(start(server.baseUrl() + "/slow", "GET"));
    QVERIFY(server.waitForRequests(1));
    const Reply fastReply(start(server.baseUrl() + "/fast", "GET"));
    QTRY_VERIFY(fastReply->isFinished());
    // Holds only if the fast answer arrives within the 500 ms delay of the slow one.
    QVERIFY(!slowReply->isFinished());
    QTRY_VERIFY(slowReply->isFinished());
    QCOMPARE(slowReply->readAll(), "slow");
    QCOMPARE(server.connectionCount(), 2);
  }

  // What the client library never sends on its own: pipelined and chunked requests.
  void parsesPipelinedChunkedRequests() {
    TestHttpServer server;
    QVERIFY(server.listen());
    server.enqueue(ScriptedResponse::text(200, "first"));
    server.enqueue(ScriptedResponse::text(200, "second"));
    QTcpSocket socket;
    QByteArray received;
    connect(&socket, &QTcpSocket::readyRead, this, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    // Both requests go out in one write, so the server has to find the end of the first by itself.
    // The chunks of 5 and 6 bytes join to "hello world"; the extension after the first size and
    // the trailer must not leak into the body.
    socket.write("POST /up HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nX-Trailer: t\r\n\r\n"
                 "GET /down?z HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // The second request asks for the connection to be closed, so the disconnect tells that both
    // answers have arrived in full.
    QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().at(0).body, "hello world");
    QCOMPARE(server.requests().at(1).query, "z");
    QVERIFY(received.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(received.endsWith("\r\n\r\nsecond"));
    QVERIFY(received.indexOf("first") < received.indexOf("second"));
    QVERIFY(received.contains("Connection: close\r\n"));
  }

  void servesHttpsWithTheGivenCertificate_data() {
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<int>("error");
    QTest::newRow("trusted CA") << true << int(QNetworkReply::NoError);
    QTest::newRow("unknown CA") << false << int(QNetworkReply::SslHandshakeFailedError);
  }
  void servesHttpsWithTheGivenCertificate() {
    QFETCH(bool, trusted);
    QFETCH(int, error);
    QTemporaryDir dir;
    // The certificate is self-signed, so the same file serves as the server's certificate and as
    // the authority that the trusting client is given.
    const CertFiles cert = makeSelfSignedCert(dir.path());
    QVERIFY(cert.isValid());
    TestHttpServer server;
    QVERIFY(server.listenTls(cert.certFile, cert.keyFile));
    QVERIFY(server.baseUrl().startsWith("https://127.0.0.1:"));
    server.route("GET", "/s", ScriptedResponse::text(200, "secret"));
    const auto tls =
        trusted ? trustingConfiguration(cert.certFile) : QSslConfiguration::defaultConfiguration();
    const Reply reply(awaitTask(send(server.baseUrl() + "/s", "GET", {}, {}, tls)));
    QCOMPARE(int(reply->error()), error);
    QCOMPARE(reply->readAll(), trusted ? QByteArray("secret") : QByteArray());
    // With an unknown authority the handshake fails before any HTTP is sent, so the server has no
    // request to record.
    QCOMPARE(server.requests().size(), trusted ? 1 : 0);
  }

  // Coroutines that end a while later from the event loop; the last one outlasts the wait.
  void awaitTaskReturnsRethrowsAndGivesUp() {
    auto later = []() -> QCoro::Task<int> {
      co_await QCoro::sleepFor(20ms);
      co_return 42;
    };
    QCOMPARE(awaitTask(later()), 42);
    auto failing = []() -> QCoro::Task<> {
      co_await QCoro::sleepFor(20ms);
      // Thrown after the suspension, so the exception passes through the task before awaitTask
      // rethrows it to the caller.
      throw std::runtime_error("boom");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(failing()));
    bool slowEnded = false;
    // The captures live in the lambda object and not in the coroutine's frame, so `slow` and
    // `slowEnded` must both still exist when the sleep ends.
    auto slow = [&]() -> QCoro::Task<> {
      co_await QCoro::sleepFor(300ms);
      slowEnded = true;
    };
    QVERIFY_THROWS_EXCEPTION(AwaitTimeout, awaitTask(slow(), 50));
    QTRY_VERIFY(slowEnded); // let it end, so nothing outlives the test
  }
};

// Timers and sockets need an event loop but no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestServerTest)
#include "test_test_server.moc"
