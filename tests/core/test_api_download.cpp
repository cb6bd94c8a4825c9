// The PDF download: the file it leaves, the lines it logs, and how it fails.
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/secure_store.h"
#include "support/test_http_server.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The "|" must be percent-encoded in a query, so the raw and the sent form of the token differ and
// tests can tell them apart.
const QString kToken = QStringLiteral("s3cr3t|Token-77");
const QByteArray kPdfPath = "/api/mobile/v1/batches/B-1/pdf";

// Static, because a Qt message handler is a plain function and cannot reach the test object.
QStringList &logLines() {
  static QStringList lines;
  return lines;
}

// Keeps the API category's lines in the order they were logged; messages of other categories are
// dropped while this handler is installed.
void collectApiLines(QtMsgType, const QMessageLogContext &context, const QString &message) {
  if (QByteArrayView(context.category) == "halcyte.api")
    logLines().append(message);
}

// One of the two is empty: a failed download leaves no path, a finished one no error.
struct Outcome {
  QString path;
  QString error; // what() of the exception, empty when none
};

// Turns both endings into a value, so a test can compare path and error without a try block of its
// own.
Outcome download(const QString &url, const QString &fileName) {
  try {
    return {awaitTask(ApiService::downloadFile(url, fileName)), {}};
  } catch (const std::exception &error) {
    // Caught as std::exception on purpose: that is all a caller may rely on.
    return {{}, QString::fromUtf8(error.what())};
  }
}

// The marker tells a file that cannot be opened from one that is empty.
QByteArray contents(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The server, the address and the target path are made once in initTestCase and shared. init and
// cleanup run around each test and each data row, so every row starts without routes, log lines or
// a file at the target.
class ApiDownloadTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_tmp;
  TestHttpServer m_server;
  QString m_url;
  QString m_target;

  // Looks in the download folder and in the temporary directory above it, hidden files included,
  // so a partial file is found in either place.
  QStringList leftovers() const {
    return QDir(ApiService::downloadFolder()).entryList({"*.part"}, QDir::Files | QDir::Hidden) +
           QDir(m_tmp.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden);
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QVERIFY(m_tmp.isValid());
    // On Unix, QDir::tempPath reads TMPDIR, so this must come before the first use of the download
    // folder. The next check proves that it took effect.
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    QCOMPARE(QDir::tempPath(), QDir(m_tmp.path()).canonicalPath());
    QVERIFY(m_server.listen());
    // Must precede pdfUrl, or m_url would not point at the test server.
    ApiConfig::overrideBaseUrl(m_server.baseUrl());
    m_url = ApiService::pdfUrl("B-1", kToken, 3, 10);
    m_target = QDir(ApiService::downloadFolder()).filePath("Cards_B-1.pdf");
    qInstallMessageHandler(collectApiLines);
  }

  void init() {
    m_server.clear();
    logLines().clear();
    QFile::remove(m_target);
  }

  void cleanup() {
    // Undoes a row's short limit. It stands before the checks because a failing QVERIFY2 returns
    // at once, and the short limit would then carry over to later tests.
    ApiService::setDownloadTimeLimitMs(300 * 1000);
    QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(", ")));
    // The part before the "|" is searched for as well, since it reads the same in the encoded
    // token, which the whole raw token would not match.
    for (const QString &line : logLines())
      QVERIFY2(!line.contains(kToken) && !line.contains("s3cr3t"), qPrintable(line));
  }

  void pdfAddressEncodesEveryOutsideValue_data() {
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("tail"); // after the API root; empty: no address
    QTest::newRow("ordinary") << "B-1"
                              << "abc"
                              << "/batches/B-1/pdf?token=abc&columns=3&rows=10";
    // Each delimiter is encoded: "|" as %7C, "&" as %26, "=" as %3D and "#" as %23. Left raw,
    // "&rows=99" would add a second rows value and "#x" would start a fragment, which is not sent
    // to a server.
    QTest::newRow("token with delimiters")
        << "B-1"
        << "4|a&rows=99#x"
        << "/batches/B-1/pdf?token=4%7Ca%26rows%3D99%23x&columns=3&rows=10";
    // With "/" as %2F and "?" as %3F the batch stays one path segment and cannot begin the query.
    QTest::newRow("batch with a path") << "x/../y?z"
                                       << "t"
                                       << "/batches/x%2F..%2Fy%3Fz/pdf?token=t&columns=3&rows=10";
    // Percent-encoding leaves dots as they are, so this batch would still mean the parent folder;
    // no address is built for it.
    QTest::newRow("dot dot batch") << ".."
                                   << "t"
                                   << "";
  }
  void pdfAddressEncodesEveryOutsideValue() {
    QFETCH(QString, batch);
    QFETCH(QString, token);
    QFETCH(QString, tail);
    const QString url = ApiService::pdfUrl(batch, token, 3, 10);
    QCOMPARE(url, tail.isEmpty() ? QString() : ApiConfig::apiRoot() + tail);
  }

  void savesTheAnswerAndLogsWithoutTheToken() {
    const QByteArray pdf = "%PDF-1.4\n\x00\xff binary \r\n%%EOF";
    m_server.route("GET", kPdfPath, ScriptedResponse::text(200, pdf, "application/pdf"));

    const Outcome outcome = download(m_url, "Cards_B-1.pdf");

    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.path, m_target);
    QCOMPARE(contents(m_target), pdf);
    // The whole list is compared, so an extra line fails too. The logged address keeps its query
    // but with the token's value emptied, while the request recorded below carries it encoded.
    QCOMPARE(logLines(),
             QStringList({
                 "Downloading from: " + m_server.baseUrl() + kPdfPath + "?token=&columns=3&rows=10",
                 "Download Response Status: 200",
                 "File saved to: " + m_target,
             }));
    const RecordedRequest sent = m_server.lastRequest();
    QCOMPARE(sent.query, "token=s3cr3t%7CToken-77&columns=3&rows=10");
    for (const char *ours : {"Authorization", "Content-Type", "Accept"})
      QVERIFY2(!sent.hasHeader(ours), ours);
  }

  // The sheet holds every card's password: it keeps its name, in a folder of this run's own
  // inside the temporary directory that only this user can enter, and only this user can read it.
  void theFileIsPrivate() {
    m_server.route("GET", kPdfPath, ScriptedResponse::text(200, "pdf", "application/pdf"));
    const QString path = download(m_url, "Cards_B-1.pdf").path;
    const QFileInfo file(path);
    QCOMPARE(file.fileName(), "Cards_B-1.pdf");
    const QFileInfo folder(file.absolutePath());
    QCOMPARE(folder.absolutePath(), QDir::tempPath());
    // Qt's permission flags are hexadecimal digits: 0x0777 covers user, group and others and
    // leaves out the separate owner digit. 0x0700 is read, write and enter for the user alone; the
    // file's 0x0600 is read and write.
    QCOMPARE(int(folder.permissions() & 0x0777), 0x0700);
    QCOMPARE(int(file.permissions() & 0x0777), 0x0600);

    ApiService::discardDownload(path);
    QVERIFY(!QFile::exists(path));
    // Nothing outside that folder is ever removed for it.
    const QString other = m_tmp.filePath("Cards_B-1.pdf");
    // It has the same name as the download but lies one folder higher, so a matching file name
    // alone must not get it removed.
    QFile planted(other);
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();
    ApiService::discardDownload(other);
    QVERIFY(QFile::exists(other));
    QFile::remove(other);
  }

  void aSecondDownloadReplacesTheFile() {
    // The first body is longer on purpose: writing over it without truncating would leave "second
    // the longer one".
    m_server.enqueue(ScriptedResponse::text(200, "first, the longer one", "application/pdf"));
    m_server.enqueue(ScriptedResponse::text(200, "second", "application/pdf"));
    QCOMPARE(download(m_url, "Cards_B-1.pdf").path, m_target);
    QCOMPARE(download(m_url, "Cards_B-1.pdf").path, m_target);
    QCOMPARE(contents(m_target), "second");
  }

  // A planted link at the target is replaced, not followed.
  void aLinkAtTheTargetIsReplacedNotFollowed() {
    const QString victim = m_tmp.filePath("victim.txt");
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keep") == 4);
    file.close();
    // The link can be made because init has removed any file at the target. Writing through it
    // would change the victim's "keep" to "pdf".
    QVERIFY(QFile::link(victim, m_target));
    m_server.route("GET", kPdfPath, ScriptedResponse::text(200, "pdf", "application/pdf"));
    QCOMPARE(download(m_url, "Cards_B-1.pdf").path, m_target);
    QCOMPARE(contents(victim), "keep");
    QVERIFY(!QFileInfo(m_target).isSymLink());
    QCOMPARE(contents(m_target), "pdf");
  }

  void aRefusedStatusLogsThreeLinesAndRaises_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
    QTest::newRow("302, not followed") << 302;
  }
  void aRefusedStatusLogsThreeLinesAndRaises() {
    QFETCH(int, status);
    // An earlier download must survive a refused one, so the target may not be touched before the
    // status is known to be good.
    QFile earlier(m_target);
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    earlier.close();
    auto refused = ScriptedResponse::text(status, "<html>no</html>", "text/html");
    // Sent with each status but meant for 302: following it would show up as a second request in
    // the count below.
    refused.headers.append(std::pair<QByteArray, QByteArray>("Location", "/elsewhere"));
    m_server.route("GET", kPdfPath, refused);

    const Outcome outcome = download(m_url, "Cards_B-1.pdf");

    const QString error = "Exception: Server returned status: " + QString::number(status);
    QCOMPARE(outcome.error, error);
    // Skips the opening "Downloading from" line and expects exactly three after it.
    QCOMPARE(logLines().mid(1), QStringList({
                                    "Download Response Status: " + QString::number(status),
                                    "Download failed with status: " + QString::number(status),
                                    "Download error detailed: " + error,
                                }));
    QCOMPARE(contents(m_target), "earlier");
    QCOMPARE(m_server.requests().size(), 1);
  }

  void otherFailuresRaiseAndLeaveNoFile_data() {
    QTest::addColumn<ScriptedResponse>("response");
    QTest::addColumn<QString>("url"); // empty: the PDF address
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("limitMs");
    // 40 bytes at 40 a second outlast the row's 300 ms limit after the answer has begun; the 2000
    // ms delay below outlasts it before anything arrives.
    auto slow = ScriptedResponse::text(200, QByteArray(40, 'x'), "application/pdf");
    slow.trickleBytesPerSecond = 40; // a second for the whole body
    auto late = ScriptedResponse::text(200, "pdf", "application/pdf");
    late.delayMs = 2000;
    auto cut = ScriptedResponse::text(200, QByteArray(1000, 'x'), "application/pdf");
    cut.cutBodyAfter = 100;
    // A good answer for the rows in which the address or the file name is at fault, so the failure
    // cannot come from the server's reply.
    const auto ok = ScriptedResponse::text(200, "pdf", "application/pdf");
    QTest::newRow("dropped") << ScriptedResponse{.dropConnection = true} << ""
                             << "Cards_B-1.pdf" << 0;
    QTest::newRow("body cut short") << cut << ""
                                    << "Cards_B-1.pdf" << 0;
    QTest::newRow("time limit, slow body") << slow << ""
                                           << "Cards_B-1.pdf" << 300;
    QTest::newRow("time limit, no answer") << late << ""
                                           << "Cards_B-1.pdf" << 300;
    // The address carries the token, so the checks on the error and the log also cover an address
    // that pdfUrl did not build.
    QTest::newRow("plain http elsewhere")
        << ok << "http://192.0.2.10/api/mobile/v1/batches/B-1/pdf?token=" + kToken
        << "Cards_B-1.pdf" << 0;
    // "-" stands for an empty address, as an empty column already means the PDF address.
    QTest::newRow("no address") << ok << "-"
                                << "Cards_B-1.pdf" << 0;
    QTest::newRow("file name that is no name") << ok << ""
                                               << ".." << 0;
  }
  void otherFailuresRaiseAndLeaveNoFile() {
    QFETCH(ScriptedResponse, response);
    QFETCH(QString, url);
    QFETCH(QString, fileName);
    QFETCH(int, limitMs);
    m_server.route("GET", kPdfPath, response);
    // Zero keeps the limit of 300 seconds that cleanup restores.
    if (limitMs > 0)
      ApiService::setDownloadTimeLimitMs(limitMs);

    const Outcome outcome = download(url.isEmpty() ? m_url
                                     : url == "-"  ? QString()
                                                   : url,
                                     fileName);

    QVERIFY2(outcome.error.startsWith("Exception: "), qPrintable(outcome.error));
    QVERIFY2(!outcome.error.contains("s3cr3t"), qPrintable(outcome.error));
    // The first and last log lines are the same for every kind of failure, even when the address
    // or the file name is unusable.
    QCOMPARE(logLines().last(), "Download error detailed: " + outcome.error);
    QVERIFY(logLines().first().startsWith("Downloading from: "));
    QVERIFY(!QFile::exists(m_target));
    // Left alone, both answers would arrive whole: the limit ended them.
    if (limitMs > 0)
      QVERIFY2(outcome.error.contains("timed out"), qPrintable(outcome.error));
  }

  void theFileNameCannotLeaveTheTemporaryDirectory() {
    m_server.route("GET", kPdfPath, ScriptedResponse::text(200, "pdf", "application/pdf"));
    const Outcome outcome = download(m_url, "Cards_../../x\\y.pdf");
    // Both kinds of slash become "_" and the dots stay, so "../../x\y" turns into ".._.._x_y", a
    // single name inside the download folder.
    QCOMPARE(outcome.path, QDir(ApiService::downloadFolder()).filePath("Cards_.._.._x_y.pdf"));
    QCOMPARE(contents(outcome.path), "pdf");
    // init removes only m_target, so this test clears its own file.
    QFile::remove(outcome.path);
  }

  void aLargeSheetArrivesWhole() {
    QByteArray big(12 * 1024 * 1024, '\0');
    // The values depend on the position and repeat only every 2048 bytes (0, 221, 187 and so on),
    // so swapped or shifted pieces are likely to show, and the comparison covers the length as
    // well.
    for (qsizetype i = 0; i < big.size(); ++i)
      big[i] = char((i * 7919) >> 3);
    m_server.route("GET", kPdfPath, ScriptedResponse::text(200, big, "application/pdf"));
    QCOMPARE(download(m_url, "Cards_B-1.pdf").path, m_target);
    QVERIFY(contents(m_target) == big);
  }
};

// Runs with a QCoreApplication, which gives the network code its event loop without needing a
// display.
QTEST_GUILESS_MAIN(ApiDownloadTest)
#include "test_api_download.moc"
