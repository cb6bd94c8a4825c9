// A batch's sheet on an office printer: the stand-in's PDF, the page range chosen in the print
// dialog, and CUPS doing the printing. A private cupsd is started here, with queues that write
// what they print to files, so the pages that came out can be counted.
#include "core/api_service.h"
#include "screens/cards/cards_sheet_printer.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Long enough that a range from the middle, such as 2-3, differs in its count from the whole
// sheet.
constexpr int kSheetPages = 5;

// Builds a real PDF in memory, so that both the page count offered to the dialog and the pages
// CUPS prints come from an actual document.
QByteArray sheet(int pages) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  QPainter painter(&writer);
  for (int page = 1; page <= pages; ++page) {
    // The writer starts with its first page already open; a newPage() before page 1 would put a
    // blank page in front and make five pages six.
    if (page > 1)
      writer.newPage();
    painter.drawText(QPointF(500, 500), QStringLiteral("page %1").arg(page));
  }
  // Ending the painter completes the document, so the buffer must not be read before this.
  painter.end();
  return buffer.data();
}

// A cupsd of its own: configuration, spool and logs in one folder, a local socket to talk to.
class PrivateCups {
public:
  // Says why start() or addQueue() last returned false; the test shows it as its skip or failure
  // text.
  QString failure;

  // Writes both configuration files, starts the daemon and returns once its socket is there. The
  // folder must outlive this object, as the spool, logs and socket all lie in it.
  bool start(const QString &root) {
    m_root = root;
    // Only /usr/sbin is searched, since the daemon is started from that fixed path below.
    if (QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")})
            .isEmpty()) {
      failure = QStringLiteral("cupsd is not installed");
      return false;
    }
    for (const char *dir : {"spool", "cache", "state", "logs", "run", "out"})
      QDir(root).mkpath(QString::fromLatin1(dir));
    // The filters run as the lp user: they must reach the folder and write the output.
    QFile(root).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner | QFileDevice::ReadOther |
                               QFileDevice::ExeOther | QFileDevice::ReadGroup |
                               QFileDevice::ExeGroup);
    // Qt's permission flags use one hex digit each for owner, user, group and others, so 0x7777
    // gives read, write and execute to all four.
    QFile(root + QStringLiteral("/out")).setPermissions(QFileDevice::Permissions(0x7777));
    write(QStringLiteral("cupsd.conf"), QStringLiteral("Listen %1/run/cups.sock\nLogLevel warn\n"
                                                       "WebInterface No\nBrowsing No\n"
                                                       "DefaultAuthType None\n"
                                                       "<Location />\n  Order allow,deny\n"
                                                       "  Allow all\n</Location>\n")
                                            .arg(root));
    // FileDevice Yes is what lets addQueue() use a file: address as the printer; CUPS refuses such
    // devices by default.
    write(QStringLiteral("cups-files.conf"),
          QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                         "StateDir %1/state\nTempDir %1/spool\nAccessLog %1/logs/access_log\n"
                         "ErrorLog %1/logs/error_log\nPageLog %1/logs/page_log\n"
                         "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                         "Sandboxing Relaxed\n")
              .arg(root));
    m_cupsd.setProgram(QStringLiteral("/usr/sbin/cupsd"));
    // -f keeps cupsd in the foreground. Without it the daemon would detach, and the QProcess would
    // no longer hold the process that the destructor has to end.
    m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + "/cupsd.conf",
                          QStringLiteral("-s"), root + "/cups-files.conf"});
    m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    m_cupsd.start();
    // A started process is not yet listening, so the socket file is awaited as well, for up to 10
    // s.
    if (!m_cupsd.waitForStarted() ||
        !QTest::qWaitFor([&] { return QFile::exists(socket()); }, 10000)) {
      failure = QStringLiteral("cupsd did not start");
      return false;
    }
    // CUPS clients in this process find their server through this variable, so it must be set
    // before the first print; without it jobs would go to the machine's own CUPS.
    qputenv("CUPS_SERVER", socket().toLocal8Bit());
    return true;
  }

  // A queue that writes each job's PDF to out/<name>.pdf.
  bool addQueue(const QString &name) {
    QProcess lpadmin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // lpadmin gets the socket in its own environment, so the queue is made on the private server.
    env.insert(QStringLiteral("CUPS_SERVER"), socket());
    lpadmin.setProcessEnvironment(env);
    // After -p, the -E option enables the queue and lets it accept jobs; a queue without it would
    // hold or refuse them.
    lpadmin.start(QStringLiteral("lpadmin"),
                  {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                   QStringLiteral("file://%1").arg(output(name)), QStringLiteral("-P"),
                   QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd")});
    // A timeout after 20 s and a non-zero exit code both count as failure.
    if (!lpadmin.waitForFinished(20000) || lpadmin.exitCode() != 0) {
      failure = QStringLiteral("lpadmin failed: ") + QString::fromLocal8Bit(lpadmin.readAll());
      return false;
    }
    return true;
  }

  // The one place that forms the output path: addQueue() prints to it and the test counts pages in
  // it, so both must keep using this method.
  QString output(const QString &queue) const { return m_root + "/out/" + queue + ".pdf"; }
  QString socket() const { return m_root + QStringLiteral("/run/cups.sock"); }

  // Asks cupsd to end, kills it if it is still there after 5 s, and waits again so that the
  // QProcess member is not destroyed while its process runs.
  ~PrivateCups() {
    if (m_cupsd.state() != QProcess::NotRunning) {
      m_cupsd.terminate();
      if (!m_cupsd.waitForFinished(5000))
        m_cupsd.kill();
      m_cupsd.waitForFinished(2000);
    }
  }

private:
  void write(const QString &name, const QString &text) {
    QFile file(m_root + u'/' + name);
    if (file.open(QIODevice::WriteOnly))
      file.write(text.toUtf8());
  }

  QString m_root;
  QProcess m_cupsd;
};
} // namespace

class CardsSheetPrint : public QObject {
  Q_OBJECT

private:
  ScreenFixture m_fixture;
  // Declared before m_cups on purpose: members are destroyed in reverse order, so the daemon ends
  // before its folder is removed.
  QTemporaryDir m_dir;
  PrivateCups m_cups;

private Q_SLOTS:
  // A cupsd that is missing or does not start skips the whole test class, while a queue that
  // cannot be added on a running server is a failure.
  void initTestCase() {
    QVERIFY(m_fixture.start());
    QVERIFY(m_dir.isValid());
    if (!m_cups.start(m_dir.path()))
      QSKIP(qPrintable(m_cups.failure));
    QVERIFY2(m_cups.addQueue(QStringLiteral("office_range")), qPrintable(m_cups.failure));
    QVERIFY2(m_cups.addQueue(QStringLiteral("office_all")), qPrintable(m_cups.failure));
  }

  void init() {
    m_fixture.reset();
    m_fixture.server.route("GET", "/api/mobile/v1/batches/B1/pdf",
                           ScriptedResponse::text(200, sheet(kSheetPages), "application/pdf"));
  }

  // Each row has its own queue and so its own output file; sharing one would let the pages of the
  // first row be counted for the second.
  void theChosenPagesComeOutOfCups_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<int>("pages");
    QTest::newRow("range") << "office_range"
                           << "2-3" << 2;
    QTest::newRow("all") << "office_all"
                         << "" << kSheetPages;
  }
  void theChosenPagesComeOutOfCups() {
    QFETCH(QString, queue);
    QFETCH(QString, ranges);
    QFETCH(int, pages);
    CardsSheetPrinter printer;
    printer.setNotices(&m_fixture.notices);
    // Starts at -1, which is no page count, so a chooser that was never called is told apart from
    // one given a wrong number.
    int offered = -1;
    // Stands in for the print dialog: it notes the page count it is given and answers at once with
    // the row's queue and ranges, where an empty range means all five pages.
    printer.setChooser(
        [&](QString, int sheetPages) -> QCoro::Task<std::optional<SheetPrintChoice>> {
          offered = sheetPages;
          co_return SheetPrintChoice{queue, ranges, 1, {}};
        });
    printer.printSheet(QStringLiteral("B1"), QStringLiteral("2"), QStringLiteral("4"));
    // printSheet() returns before the job is sent, and the notice marks the end of that work.
    QTRY_COMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history()[0].text, QStringLiteral("تم إرسال الكروت إلى الطابعة ✅"));
    QCOMPARE(offered, kSheetPages); // the dialog knew the sheet's pages
    // The sheet is the one the export gives, laid out as chosen.
    QVERIFY(m_fixture.server.lastRequest().query.contains("columns=2&rows=4"));
    // The print backend writes the file over a while: its pages are counted until all are there.
    QTRY_COMPARE_WITH_TIMEOUT(CardsSheetPrinter::pageCount(m_cups.output(queue)), pages, 30000);
  }

  void aRefusedJobIsTold() {
    CardsSheetPrinter printer;
    printer.setNotices(&m_fixture.notices);
    printer.setChooser([](QString, int) -> QCoro::Task<std::optional<SheetPrintChoice>> {
      // The queue was never added to the private server, so the job is refused when it is sent,
      // after the sheet was fetched and the choice made.
      co_return SheetPrintChoice{QStringLiteral("no_such_queue"), {}, 1, {}};
    });
    printer.printSheet(QStringLiteral("B1"), QStringLiteral("3"), QStringLiteral("10"));
    QTRY_COMPARE(m_fixture.notices.history().size(), 1);
    // Only the fixed beginning is compared, because the reason after it is not this test's to fix.
    QVERIFY(m_fixture.notices.history()[0].text.startsWith(QStringLiteral("فشلت الطباعة: ")));
    QCOMPARE(m_fixture.notices.history()[0].kind, NoticeCenter::Kind::Failure);
  }

  void cancellingTheDialogPrintsNothing() {
    CardsSheetPrinter printer;
    printer.setNotices(&m_fixture.notices);
    printer.setChooser([](QString, int) -> QCoro::Task<std::optional<SheetPrintChoice>> {
      // An empty choice is how the chooser says that the dialog was cancelled.
      co_return std::nullopt;
    });
    printer.printSheet(QStringLiteral("B1"), QStringLiteral("3"), QStringLiteral("10"));
    // The request is awaited first, so that a false preparing() afterwards means the work has
    // ended and not that it has yet to begin.
    QTRY_VERIFY(!m_fixture.server.requests().isEmpty());
    QTRY_VERIFY(!printer.preparing());
    // A probe's round trip lets anything still on its way arrive before the history is checked to
    // be empty.
    QVERIFY(m_fixture.afterEarlierRequests());
    QVERIFY(m_fixture.notices.history().isEmpty());
  }
};

QTEST_MAIN(CardsSheetPrint)
#include "test_cards_sheet_print.moc"
