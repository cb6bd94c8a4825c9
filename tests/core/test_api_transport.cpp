// How requests travel: sent once, never redirected, no cookies, TLS checked, plain http only to
// this machine, and outside values kept inside their part of the address.
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/secure_store.h"
#include "support/test_http_server.h"
#include "support/test_support.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using json = nlohmann::ordered_json;
using Call = std::function<QCoro::Task<json>()>;
// Lets the callable travel through a QTest column, which stores its values by meta-type.
Q_DECLARE_METATYPE(Call)

class ApiTransportTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_certDir;
  CertFiles m_trusted;
  // Made the same way as the other one but never named to the client, so being listed as an
  // authority is all that separates the two TLS rows.
  CertFiles m_untrusted;
  TestHttpServer m_server;

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QVERIFY(QDir(m_certDir.path()).mkpath("trusted") && QDir(m_certDir.path()).mkpath("other"));
    m_trusted = makeSelfSignedCert(m_certDir.filePath("trusted"));
    m_untrusted = makeSelfSignedCert(m_certDir.filePath("other"));
    QVERIFY(m_trusted.isValid() && m_untrusted.isValid());
    // Read once, on the first request.
    qputenv("HALCYTE_CA_FILE", m_trusted.certFile.toLocal8Bit());
    QVERIFY(m_server.listen());
    // Saved once and not before each test, so a test that changes the token must put it back
    // itself.
    awaitTask(ApiService::saveToken("tok"));
  }

  void init() {
    m_server.clear();
    // Some tests point the client at other addresses; this brings it back to the shared server
    // before each row.
    ApiConfig::overrideBaseUrl(m_server.baseUrl());
  }

  // The connection that carries the request was used before and is dropped by the server once
  // the request is in: the request must not go out a second time.
  void changingRequestsAreSentOnceOverAReusedConnection_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Call>("call");
    QTest::newRow("POST with body")
        << QByteArray("POST") << QByteArray("/api/mobile/v1/cards/generate") << Call([] {
             return ApiService::generateCards(json{{"count", 5}});
           });
    QTest::newRow("POST without body")
        << QByteArray("POST") << QByteArray("/api/mobile/v1/dashboard/reset")
        << Call([] { return ApiService::resetDashboardStats(); });
    QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("/api/mobile/v1/services/4")
                         << Call([] { return ApiService::updateService(4, json::object()); });
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/api/mobile/v1/remote-devices/4")
                            << Call([] { return ApiService::deleteRemoteDevice(4); });
  }
  void changingRequestsAreSentOnceOverAReusedConnection() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(Call, call);
    m_server.route("GET", "/api/mobile/v1/batches", ScriptedResponse::json(200, "{}"));
    // The server takes the request in and then closes without answering, so the client cannot know
    // whether the change was made.
    m_server.route(method, path, ScriptedResponse{.dropConnection = true});
    awaitTask(ApiService::getBatches()); // leaves an idle kept-alive connection behind

    const json result = awaitTask(call());

    QVERIFY2(Results::message(result).startsWith("Exception: "), result.dump().c_str());
    // Counted by path, because the GET that opened the connection is in the list as well.
    int sent = 0;
    for (const RecordedRequest &request : m_server.requests())
      sent += request.path == path ? 1 : 0;
    QCOMPARE(sent, 1);
    // The first request is that GET and the last is the change. Unless both used the same
    // connection, the row would not have tested reuse.
    QCOMPARE(m_server.requests().first().connection, m_server.requests().last().connection);
  }

  // A GET whose kept connection turns out to be closed goes out once more, on a new connection.
  void aReadingRequestIsRetriedOnceOnANewConnection() {
    // Queued answers are used up in order whatever the path: the first opens the connection, the
    // second drops it, and the third is for the repeated request.
    m_server.enqueue(ScriptedResponse::json(200, "{}"));
    m_server.enqueue(ScriptedResponse{.dropConnection = true});
    m_server.enqueue(ScriptedResponse::json(200, "{\"a\":2}"));
    awaitTask(ApiService::getBatches()); // leaves an idle kept-alive connection behind

    QCOMPARE(awaitTask(ApiService::getBatches()).dump(), "{\"a\":2}");

    const QList<RecordedRequest> sent = m_server.requests();
    // The opening GET, the attempt that was dropped and its repetition. A second repetition would
    // make four.
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[1].connection, sent[0].connection);
    QVERIFY(sent[2].connection != sent[1].connection);
  }

  // However the answer is framed, it arrives whole, and the connection is kept only when the
  // server keeps it.
  void answersFramedEveryWay_data() {
    QTest::addColumn<ScriptedResponse>("response");
    QTest::addColumn<bool>("kept");
    const QByteArray body = R"({"a":1})";
    QTest::newRow("Content-Length") << ScriptedResponse::json(200, body) << true;
    // Two chunks, of 3 and 4 bytes, join to {"a":1}. The ;x=y after the second size is a chunk
    // extension and must not end up in the body.
    auto chunked = ScriptedResponse::json(200, "3\r\n{\"a\r\n4;x=y\r\n\":1}\r\n0\r\n\r\n");
    chunked.headers.append(std::pair<QByteArray, QByteArray>("Transfer-Encoding", "chunked"));
    chunked.rawLength = true; // no Content-Length; the server also closes after it
    QTest::newRow("chunked") << chunked << false;
    // With neither a length nor chunks, only the closing of the connection marks the end of the
    // body.
    auto untilClose = ScriptedResponse::json(200, body);
    untilClose.rawLength = true;
    QTest::newRow("until the connection closes") << untilClose << false;
    auto closing = ScriptedResponse::json(200, body);
    closing.closeAfter = true;
    QTest::newRow("Connection: close") << closing << false;
  }
  void answersFramedEveryWay() {
    QFETCH(ScriptedResponse, response);
    QFETCH(bool, kept);
    m_server.enqueue(response);
    // getBatches does not accept 201, so the second result, "HTTP 201: {}", quotes its whole body
    // and would show any bytes left over from the first answer.
    m_server.enqueue(ScriptedResponse::json(201, "{}"));

    QCOMPARE(awaitTask(ApiService::getBatches()).dump(), "{\"a\":1}");
    QCOMPARE(Results::message(awaitTask(ApiService::getBatches())), "HTTP 201: {}");

    const QList<RecordedRequest> sent = m_server.requests();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1].connection == sent[0].connection, kept);
  }

  // A stored value with a line break in it cannot add a header field or a request of its own.
  void aHeaderValueCannotAddLines() {
    m_server.route("GET", "/api/mobile/v1/batches", ScriptedResponse::json(200, "{}"));
    awaitTask(ApiService::saveToken("tok\r\nX-Injected: 1"));

    const json result = awaitTask(ApiService::getBatches());

    // The plain token is put back before the first check, because a failing check returns at once
    // and would leave the broken one to the tests that follow.
    awaitTask(ApiService::saveToken("tok"));
    QVERIFY2(Results::message(result).startsWith("Exception: "), result.dump().c_str());
    // A clean request after it is the first the server sees.
    awaitTask(ApiService::getBatches());
    // One request in all means that the call with the broken token never reached the server.
    QCOMPARE(m_server.requests().size(), 1);
    QVERIFY(!m_server.requests().first().hasHeader("X-Injected"));
  }

  // What goes out: the service's own fields, and only what the transport itself needs (the
  // host, the body's length, connection handling, the compression offer, language and agent).
  void aRequestCarriesOnlyItsFieldsAndTheTransports() {
    m_server.route("POST", "/api/mobile/v1/dashboard/reset", ScriptedResponse::json(200, "{}"));
    awaitTask(ApiService::resetDashboardStats());

    const RecordedRequest sent = m_server.lastRequest();
    QStringList names;
    for (const auto &[name, value] : sent.headers)
      names.append(QString::fromLatin1(name).toLower());
    names.sort();
    // The whole sorted list is compared, so an extra, missing or repeated field fails. The order
    // in which they were sent is not checked.
    QCOMPARE(names,
             QStringList({"accept", "accept-encoding", "accept-language", "authorization",
                          "connection", "content-length", "content-type", "host", "user-agent"}));
    QCOMPARE(sent.header("Authorization"), "Bearer tok");
    QVERIFY2(sent.header("Accept-Encoding").contains("gzip"), sent.header("Accept-Encoding"));
  }

  // A compressed answer arrives unpacked; one larger than the client holds is refused, whether
  // it says so up front or only grows so once unpacked.
  void compressedAndOversizedAnswers_data() {
    QTest::addColumn<ScriptedResponse>("response");
    QTest::addColumn<QString>("expected"); // empty: refused with an "Exception: " result
    const QByteArray body = R"({"a":"compressed"})";
    // qCompress puts a four-byte length in front of its output. Cutting it off leaves a zlib
    // stream, which is what HTTP calls deflate.
    auto deflated = ScriptedResponse::json(200, qCompress(body).mid(4));
    deflated.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "deflate"));
    QTest::newRow("deflate") << deflated << QString::fromUtf8(body);
    // The header announces 70000000 bytes while the body is only {}, so nothing large has to be
    // sent for this row.
    auto announced = ScriptedResponse::json(200, "{}");
    announced.headers.append(std::pair<QByteArray, QByteArray>("Content-Length", "70000000"));
    QTest::newRow("announced over the limit") << announced << QString();
    // 65 MiB, or 68157440 bytes, of spaces after an opening bracket. Repetition this plain packs
    // into a small body, so the size shows only while unpacking.
    QByteArray zeros(65 * 1024 * 1024, ' ');
    zeros.front() = '[';
    auto bomb = ScriptedResponse::json(200, qCompress(zeros, 9).mid(4));
    bomb.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "deflate"));
    QTest::newRow("over the limit once unpacked") << bomb << QString();
  }
  void compressedAndOversizedAnswers() {
    QFETCH(ScriptedResponse, response);
    QFETCH(QString, expected);
    m_server.route("GET", "/api/mobile/v1/batches", response);

    const json result = awaitTask(ApiService::getBatches());

    if (expected.isEmpty())
      QVERIFY2(Results::message(result).startsWith("Exception: "), result.dump().c_str());
    else
      QCOMPARE(QString::fromStdString(result.dump()), expected);
  }

  void redirectsAreNotFollowed() {
    auto moved = ScriptedResponse::text(302, "moved");
    moved.headers.append(std::pair<QByteArray, QByteArray>("Location", "/api/mobile/v1/routers"));
    m_server.route("GET", "/api/mobile/v1/batches", moved);
    // Following the redirect would end here and return {} instead of the 302 failure text.
    m_server.route("GET", "/api/mobile/v1/routers", ScriptedResponse::json(200, "{}"));
    QCOMPARE(Results::message(awaitTask(ApiService::getBatches())), "HTTP 302: moved");
    QCOMPARE(m_server.requests().size(), 1);
  }

  void cookiesAreNeitherKeptNorSent() {
    auto withCookie = ScriptedResponse::json(200, "{}");
    withCookie.headers.append(
        std::pair<QByteArray, QByteArray>("Set-Cookie", "session=abc; Path=/"));
    m_server.route("GET", "/api/mobile/v1/batches", withCookie);
    awaitTask(ApiService::getBatches());
    // The first answer set the cookie, so this second request is the one that would carry it.
    awaitTask(ApiService::getBatches());
    QCOMPARE(m_server.requests().size(), 2);
    QVERIFY(!m_server.lastRequest().hasHeader("Cookie"));
  }

  void tlsIsCheckedAgainstTheTrustedAuthorities_data() {
    QTest::addColumn<bool>("trusted");
    QTest::newRow("extra CA from HALCYTE_CA_FILE") << true;
    QTest::newRow("unknown certificate") << false;
  }
  void tlsIsCheckedAgainstTheTrustedAuthorities() {
    QFETCH(bool, trusted);
    const CertFiles &cert = trusted ? m_trusted : m_untrusted;
    // A server of its own, as the shared one speaks plain HTTP. init points the client back to
    // that one before the next row.
    TestHttpServer tlsServer;
    QVERIFY(tlsServer.listenTls(cert.certFile, cert.keyFile));
    tlsServer.route("GET", "/api/mobile/v1/batches", ScriptedResponse::json(200, "{\"a\":1}"));
    ApiConfig::overrideBaseUrl(tlsServer.baseUrl());

    const json result = awaitTask(ApiService::getBatches());

    if (trusted) {
      QCOMPARE(result.dump(), "{\"a\":1}");
    } else {
      QVERIFY2(Results::message(result).startsWith("Exception: "), result.dump().c_str());
      // The handshake fails before any HTTP is exchanged, so the request and the token in its
      // header are never sent.
      QCOMPARE(tlsServer.requests().size(), 0);
    }
  }

  void plainHttpOnlyToThisMachine_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("message");
    QTest::newRow("http elsewhere")
        << "http://192.0.2.10:8080"
        << "Exception: Refusing an unencrypted connection to 192.0.2.10";
    // A loopback host is not enough by itself; the scheme is checked as well.
    QTest::newRow("other scheme") << "ftp://127.0.0.1"
                                  << "Exception: Refusing an unencrypted connection to 127.0.0.1";
    // The host has to match as a whole, not by its beginning.
    QTest::newRow("a name that begins like localhost")
        << "http://localhost.example.com"
        << "Exception: Refusing an unencrypted connection to localhost.example.com";
    // What stands before the @ is a user name. The host is what follows it, and the message must
    // name that one.
    QTest::newRow("loopback as user name, another host")
        << "http://127.0.0.1@192.0.2.10"
        << "Exception: Refusing an unencrypted connection to 192.0.2.10";
    QTest::newRow("any address") << "http://0.0.0.0:8080"
                                 << "Exception: Refusing an unencrypted connection to 0.0.0.0";
  }
  void plainHttpOnlyToThisMachine() {
    QFETCH(QString, base);
    QFETCH(QString, message);
    ApiConfig::overrideBaseUrl(base);
    QCOMPARE(Results::message(awaitTask(ApiService::getBatches())), message);
    // login hides the reason behind its one fixed message.
    QCOMPARE(Results::message(awaitTask(ApiService::login("u", "p"))),
             "تعذر الاتصال بالخادم. تأكد من الإنترنت.");
  }

  void outsideValuesStayInsideTheirSegment_data() {
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QByteArray>("path"); // empty: nothing may be sent
    QTest::newRow("ordinary, unchanged") << "B-2024_01.x~9" << QByteArray("B-2024_01.x~9");
    // Each reserved character is escaped, so the slash opens no new segment and the page=9 never
    // becomes part of the query.
    QTest::newRow("slash, query, fragment")
        << "A B/C?x=1&page=9#z" << QByteArray("A%20B%2FC%3Fx%3D1%26page%3D9%23z");
    QTest::newRow("Arabic") << "دفعة" << QByteArray("%D8%AF%D9%81%D8%B9%D8%A9");
    // The percent sign itself is escaped to %25, so the server decodes the name back to %2e%2e and
    // not to two dots.
    QTest::newRow("encoded dots stay literal") << "%2e%2e" << QByteArray("%252e%252e");
    // As a segment this would climb one level and turn batches/../cards into cards, so it is
    // refused rather than escaped.
    QTest::newRow("dot dot") << ".." << QByteArray();
    QTest::newRow("dot") << "." << QByteArray();
    // An empty name would leave two slashes in a row and no batch in the path.
    QTest::newRow("empty") << "" << QByteArray();
  }
  void outsideValuesStayInsideTheirSegment() {
    QFETCH(QString, batch);
    QFETCH(QByteArray, path);
    const QByteArray fullPath = "/api/mobile/v1/batches/" + path + "/cards";
    m_server.route("GET", fullPath, ScriptedResponse::json(200, "{\"page\":2}"));

    const json result = awaitTask(ApiService::getBatchCards(batch, 2));

    if (path.isEmpty()) {
      // The refusal comes before anything is sent, which the request count confirms.
      QCOMPARE(Results::message(result), "Exception: Invalid batch number");
      QCOMPARE(m_server.requests().size(), 0);
      return;
    }
    QCOMPARE(result.dump(), "{\"page\":2}");
    QCOMPARE(m_server.lastRequest().path, fullPath);
    // The page comes from the argument alone, also in the row whose batch name contains a page=9
    // of its own.
    QCOMPARE(m_server.lastRequest().query, "page=2");
  }
};

QTEST_GUILESS_MAIN(ApiTransportTest)
#include "test_api_transport.moc"
