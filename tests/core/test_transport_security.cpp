// The credentials stay with the service they belong to: the real stand-in service behind a
// certificate nobody trusts is refused, and a redirect to another host is never followed, so the
// token, the password and the PDF address's token never reach it.
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/secure_store.h"
#include "support/stand_in_server.h"
#include "support/test_http_server.h"
#include "support/test_support.h"

#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using json = nlohmann::ordered_json;

namespace {

// Points ApiService at a local server through ApiConfig::overrideBaseUrl and checks that a call
// fails in the expected way without giving up its secrets. One test uses a TLS server whose
// certificate is not trusted; the other uses two plain servers, the first redirecting to the
// second. Every test function and data row starts with kToken saved, and the token must still be
// stored at the end. Results of different types pass through asText, so they can be compared as
// strings.
const QString kToken = QStringLiteral("tok-Transport-5521");
const QString kPassword = QStringLiteral("pw-Transport-8812");
const QString kConnectionFailed = QStringLiteral("تعذر الاتصال بالخادم. تأكد من الإنترنت.");

// The message of a JSON result, or the text the download raised (or its path).
template <typename T> QCoro::Task<QString> asText(QCoro::Task<T> task) {
  // The result type picks the branch: a QString task is a download, whose exception becomes the
  // text, while the others yield JSON.
  if constexpr (std::is_same_v<T, QString>) {
    try {
      co_return co_await task;
    } catch (const std::exception &error) {
      co_return QString::fromUtf8(error.what());
    }
  } else {
    // If there is no "message" key, the whole JSON is returned, so a failed comparison shows what
    // came back.
    const json result = co_await task;
    co_return QString::fromStdString(result.value("message", result.dump()));
  }
}

QCoro::Task<std::optional<QString>> storedToken() {
  co_return co_await ApiService::getToken();
}

} // namespace

// One call, its result as text: the message of the JSON result, or what the download raised.
using Call = std::function<QCoro::Task<QString>()>;
// Lets a callable be stored as a test table column and fetched again with QFETCH.
Q_DECLARE_METATYPE(Call)

class TransportSecurityTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_tmp;

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QVERIFY(m_tmp.isValid());
    // On Unix, Qt takes its temporary directory from TMPDIR, so files placed there vanish with
    // m_tmp.
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    // Only the system's authorities: the stand-in's own certificate is not among them.
    qunsetenv("HALCYTE_CA_FILE");
  }

  // Runs before each test function and each data row, so no row depends on the token left by the
  // one before.
  void init() { awaitTask(ApiService::saveToken(kToken)); }

  void theStandInBehindAnUntrustedCertificateIsRefused() {
    StandInServer server;
    QString why;
    if (!server.start(kPassword, &why))
      QFAIL(qPrintable(why));
    // The override is global to the process, so each test sets its own server before making any
    // call.
    ApiConfig::overrideBaseUrl(server.baseUrl());
    QVERIFY(server.baseUrl().startsWith(u"https://"));

    const QString batches = awaitTask(asText(ApiService::getBatches()));
    // Looking for "SSL" tells a refused certificate from a server that could not be reached at
    // all.
    QVERIFY2(batches.startsWith(u"Exception: ") && batches.contains(u"SSL"), qPrintable(batches));

    QCOMPARE(awaitTask(asText(ApiService::login(QStringLiteral("demo"), kPassword))),
             kConnectionFailed);
    // A failed login must not clear or replace the token that was already saved.
    QCOMPARE(awaitTask(storedToken()), std::optional<QString>(kToken));

    const QString download = awaitTask(asText(ApiService::downloadFile(
        ApiService::pdfUrl(QStringLiteral("B-1"), kToken, 3, 10), QStringLiteral("x.pdf"))));
    QVERIFY2(download.startsWith(u"Exception: ") && download.contains(u"SSL"),
             qPrintable(download));
    // The token was passed into the PDF address, so an error text that quoted the address would
    // expose it.
    QVERIFY(!download.contains(kToken));
  }

  void redirectsToAnotherHostAreNotFollowed_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("result");
    QTest::newRow("GET, 301") << 301 << QByteArray("GET") << QByteArray("/api/mobile/v1/batches")
                              << Call([] { return asText(ApiService::getBatches()); })
                              << "HTTP 301: moved";
    QTest::newRow("POST, 302") << 302 << QByteArray("POST")
                               << QByteArray("/api/mobile/v1/cards/generate") << Call([] {
                                    return asText(ApiService::generateCards(json{{"count", 1}}));
                                  })
                               << "حدث خطأ أثناء التوليد (HTTP 302)";
    QTest::newRow("login, 307 (keeps the body)")
        << 307 << QByteArray("POST") << QByteArray("/api/mobile/v1/login")
        << Call([] { return asText(ApiService::login(QStringLiteral("demo"), kPassword)); })
        << kConnectionFailed;
    QTest::newRow("change password, 308")
        << 308 << QByteArray("POST") << QByteArray("/api/mobile/v1/change-password")
        << Call([] { return asText(ApiService::changePassword(kPassword, kPassword, kPassword)); })
        << "!";
    QTest::newRow("PDF, 302") << 302 << QByteArray("GET")
                              << QByteArray("/api/mobile/v1/batches/B-1/pdf") << Call([] {
                                   return asText(ApiService::downloadFile(
                                       ApiService::pdfUrl(QStringLiteral("B-1"), kToken, 3, 10),
                                       QStringLiteral("Cards_B-1.pdf")));
                                 })
                              << "Exception: Server returned status: 302";
  }
  void redirectsToAnotherHostAreNotFollowed() {
    QFETCH(int, status);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(Call, call);
    QFETCH(QString, result);
    TestHttpServer service;
    TestHttpServer elsewhere;
    QVERIFY(service.listen() && elsewhere.listen());
    elsewhere.route(method, path, ScriptedResponse::json(200, R"({"success":true})"));
    // "localhost" names the other server, so that it is another host as well as another port.
    auto moved = ScriptedResponse::text(status, "moved");
    moved.headers.append(
        {"Location", "http://localhost:" + QByteArray::number(elsewhere.port()) + path});
    service.route(method, path, moved);
    ApiConfig::overrideBaseUrl(service.baseUrl());

    const QString answer = awaitTask(call());

    if (result == u"!")
      QVERIFY2(answer.startsWith(u"Exception: "), qPrintable(answer));
    else
      QCOMPARE(answer, result);
    QCOMPARE(service.requests().size(), 1);
    // A connection of the test's own to the other server is taken after any the client made.
    QTcpSocket own;
    own.connectToHost(QHostAddress::LocalHost, elsewhere.port());
    QTRY_VERIFY(elsewhere.connectionCount() > 0);
    QCOMPARE(elsewhere.connectionCount(), 1);
    QCOMPARE(awaitTask(storedToken()), std::optional<QString>(kToken));
  }
};

QTEST_GUILESS_MAIN(TransportSecurityTest)
#include "test_transport_security.moc"
