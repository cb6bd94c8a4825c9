// PrinterService and the printer component over a scripted link: what reaches the printer,
// in which order, and what happens when the link breaks.
#include "core/printer/escpos_decoder.h"
#include "core/printer/escpos_encoder.h"
#include "core/printer/thermal_printer.h"
#include "core/printer/virtual_printer.h"
#include "core/printer_service.h"
#include "support/test_support.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <qcorotimer.h>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr int kDots = 384;

// What the printers on the other end received, and how the next links behave.
struct Wire {
  QList<QByteArray> sessions;   // the bytes each opened link carried
  // Each open attempt takes one entry from the front; with the list empty, opens succeed.
  QStringList openFailures;     // reasons for the next opens to fail, in order
  QList<qsizetype> breakAfter;  // for the next opened links: bytes taken before breaking
  QList<qsizetype> silentAfter; // for the next opened links: bytes confirmed before going quiet
  // The printer owns the links and may delete them at any time; a QPointer then turns null instead
  // of dangling.
  QList<QPointer<class FakeLink>> links;
  // Counts attempts, failed ones included, whereas `sessions` grows on success alone. One
  // connection and one refusal give 2 opens and 1 session.
  int opens = 0;
};

// A link whose behaviour is scripted by Wire. The bytes are stored in Wire and not in the link, so
// a test can still read them after the printer has dropped the link.
class FakeLink : public PrinterLink {
public:
  explicit FakeLink(Wire *wire) : m_wire(wire) {}

  QCoro::Task<> open() override {
    co_await QCoro::sleepFor(2ms); // a socket answers from the event loop
    ++m_wire->opens;
    if (!m_wire->openFailures.isEmpty())
      throw PrinterError(m_wire->openFailures.takeFirst());
    // An index and not a reference, because appending later sessions may move the list's elements.
    m_session = m_wire->sessions.size();
    m_wire->sessions.append(QByteArray());
    // Each opened link uses up one entry, so a script for the first link leaves its replacement
    // healthy. -1 means no limit.
    m_limit = m_wire->breakAfter.isEmpty() ? -1 : m_wire->breakAfter.takeFirst();
    m_quietFrom = m_wire->silentAfter.isEmpty() ? -1 : m_wire->silentAfter.takeFirst();
    m_wire->links.append(this);
    m_open = true;
  }
  bool isOpen() const override { return m_open; }
  bool write(const QByteArray &bytes) override {
    if (!m_open)
      return false;
    QByteArray &received = m_wire->sessions[m_session];
    // With a limit of 50 and 2 bytes received, a write of 100 keeps 48 and breaks the link. A
    // write ending exactly at the limit still passes; the next non-empty one breaks.
    if (m_limit >= 0 && received.size() + bytes.size() > m_limit) {
      // Like a socket: the write is taken, the failure shows up a little later.
      received.append(bytes.left(m_limit - received.size()));
      breakNow();
      return true;
    }
    // Taken before appending, to work out how much of this write is confirmed. With m_quietFrom
    // 300 and 250 bytes already received, a write of 100 confirms 50; the following write starts
    // at 350, and its negative remainder is clamped to 0.
    const qsizetype before = received.size();
    received.append(bytes);
    // A printer that answers nothing: the bytes stay in the pipe, unconfirmed.
    const qint64 count =
        m_quietFrom < 0 ? bytes.size() : std::clamp<qint64>(m_quietFrom - before, 0, bytes.size());
    // Nothing is emitted for a count of zero, and that silence is what the stall timeout has to
    // notice. The link is the timer's context, so a deleted link emits nothing.
    if (count > 0)
      QTimer::singleShot(1, this, [this, count] { Q_EMIT bytesWritten(count); });
    return true;
  }
  // The link refuses writes immediately, but the signal follows 1 ms later, so callers see a
  // closed link before they hear why. Tests also call this directly to lose an idle connection.
  void breakNow() {
    m_open = false;
    QTimer::singleShot(1, this,
                       [this] { Q_EMIT broken(QStringLiteral("Connection reset by peer")); });
  }

private:
  Wire *m_wire;
  qsizetype m_session = -1;
  qsizetype m_limit = -1;
  qsizetype m_quietFrom = -1;
  bool m_open = false;
};

// Uses the same user name and password as printCard() below, so the two must change together. The
// initialize() bytes are added by the tests, once per session.
QByteArray card(const QString &service, bool usernameOnly = false) {
  return EscPos::encode(PrinterService::cardLayout(service, QStringLiteral("u123"),
                                                   QStringLiteral("p456"), usernameOnly),
                        kDots);
}

void printCard(const QString &service, bool usernameOnly = false) {
  awaitTask(PrinterService::printCard(service, QStringLiteral("u123"), QStringLiteral("p456"),
                                      usernameOnly));
}

// An empty answer counts as not connected.
bool connected() {
  return awaitTask(PrinterService::isConnected()).value_or(false);
}

// The address is not dialled while the fake factory is set, since that factory ignores which
// printer it is given.
const PairedPrinter kPrinter{QStringLiteral("PT-210"), QStringLiteral("AA:BB:CC:DD:EE:01")};
} // namespace

class PrinterServiceTest : public QObject {
  Q_OBJECT

private:
  Wire m_wire;
  ThermalPrinter &printer() { return ThermalPrinter::instance(); }

  // Counts for the current test alone, because init() empties the log.
  int printingErrors() const {
    return int(capturedLog().filter(QStringLiteral("Printing error: ")).size());
  }

private Q_SLOTS:
  void initTestCase() { captureLog(); }

  void init() {
    // Comes before m_wire is emptied: a link left from the previous test holds an index into
    // `sessions` that would then be out of range.
    printer().forget();
    printer().setDots(kDots);
    // Short enough to keep the silent-printer tests quick, yet far above the 1 ms FakeLink takes
    // to confirm a write.
    printer().setStallTimeout(150);
    m_wire = Wire{};
    printer().setLinkFactory(
        [this](const PairedPrinter &) { return std::make_unique<FakeLink>(&m_wire); });
    printer().setDeviceLister({});
    qunsetenv(VirtualPrinter::kEnvironmentVariable);
    // Done last, so that messages caused by the resets above are not counted against the test.
    capturedLog().clear();
  }

  void withoutPrinterNothingIsSent() {
    QCOMPARE(awaitTask(PrinterService::isConnected()), std::optional<bool>(false));
    printCard(QStringLiteral("Gold"));
    QCOMPARE(m_wire.opens, 0);

    // A connection lost while idle is simply gone: no card, no reconnection.
    awaitTask(PrinterService::connect(kPrinter));
    QVERIFY(connected());
    m_wire.links.last()->breakNow();
    QTRY_VERIFY(!connected());
    printCard(QStringLiteral("Gold"));
    // A card not sent announces nothing; what comes after it does. The operator connects again
    // and prints another card: had the first one been kept, or a link been opened for it, it
    // would show up on the wire before this one is through.
    awaitTask(PrinterService::connect(kPrinter));
    printCard(QStringLiteral("Silver"));
    QTRY_COMPARE(printer().pendingCards(), 0);
    QTRY_COMPARE(m_wire.sessions.size(), 2);
    QCOMPARE(m_wire.sessions,
             (QList<QByteArray>{EscPos::initialize(),
                                EscPos::initialize() + card(QStringLiteral("Silver"))}));
    QCOMPARE(m_wire.opens, 2);
    QCOMPARE(printingErrors(), 0);
  }

  void cardsGoOutWholeAndInOrder() {
    awaitTask(PrinterService::connect(kPrinter));
    // Issued back to back, without waiting in between.
    auto first = PrinterService::printCard(QStringLiteral("باقة شهرية"), QStringLiteral("u123"),
                                           QStringLiteral("p456"), false);
    // Started while the first card may still be under way; the sessions below prove that the two
    // do not mix.
    auto second = PrinterService::printCard(QStringLiteral("Gold"), QStringLiteral("u123"),
                                            QStringLiteral("p456"), true);
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    // A finished printCard() does not mean that the bytes were taken, so the queue is polled until
    // it is empty.
    QTRY_COMPARE(printer().pendingCards(), 0);
    QCOMPARE(m_wire.sessions.size(), 1);
    // One initialize() for the connection, not one per card.
    QCOMPARE(m_wire.sessions[0], EscPos::initialize() + card(QStringLiteral("باقة شهرية")) +
                                     card(QStringLiteral("Gold"), true));
    EscPosDecoder decoder(kDots);
    decoder.feed(m_wire.sessions[0]);
    QCOMPARE(decoder.takePages().size(), 2);
  }

  void aBrokenLinkIsMendedOnce_data() {
    QTest::addColumn<int>("breakAt");
    // Measured, not written as a number, so the break points follow any change of the card layout.
    // The 2 added below is the length of initialize().
    const int cardSize = int(card(QStringLiteral("Gold")).size());
    QTest::newRow("first command") << 3;
    QTest::newRow("inside a raster line") << 300;
    // The last byte of the cut is missing, so the first card does not count as printed and must be
    // sent again.
    QTest::newRow("before the cut") << 2 + cardSize - 1;
    QTest::newRow("inside the second card") << 2 + cardSize + 40;
  }

  void aBrokenLinkIsMendedOnce() {
    QFETCH(int, breakAt);
    // Limits the first link alone; the one that replaces it takes everything.
    m_wire.breakAfter = {breakAt};
    awaitTask(PrinterService::connect(kPrinter));
    printCard(QStringLiteral("Gold"));
    printCard(QStringLiteral("Silver"));
    QTRY_COMPARE(m_wire.sessions.size(), 2);
    QTRY_COMPARE(printer().pendingCards(), 0);
    const QByteArray both =
        EscPos::initialize() + card(QStringLiteral("Gold")) + card(QStringLiteral("Silver"));
    // The old link must have carried an unaltered beginning of the normal stream, whatever the
    // break point.
    QVERIFY(both.startsWith(m_wire.sessions[0]));
    // After reconnecting, everything not wholly taken by the old link goes again, in order.
    const int firstCardEnd = 2 + int(card(QStringLiteral("Gold")).size());
    // For a card of N bytes firstCardEnd is N + 2. A break at N + 1 resends both cards, while one
    // at N + 42 resends just Silver. Either way the new connection starts with initialize().
    const QByteArray resent =
        breakAt < firstCardEnd ? both : EscPos::initialize() + card(QStringLiteral("Silver"));
    QCOMPARE(m_wire.sessions[1], resent);
    // One open for connecting and one for the repair.
    QCOMPARE(m_wire.opens, 2);
    QCOMPARE(printingErrors(), 0);
    QVERIFY(connected());
  }

  void aFailedReconnectionIsLoggedAndPrintingGoesOn() {
    m_wire.breakAfter = {50};
    awaitTask(PrinterService::connect(kPrinter));
    // Set after connecting, so that it hits the reconnection and not the first open.
    m_wire.openFailures = {QStringLiteral("Host is down")};
    printCard(QStringLiteral("Gold"));
    QTRY_COMPARE(printingErrors(), 1);
    QVERIFY(capturedLog().contains(QStringLiteral("Printing error: Host is down")));
    QCOMPARE(printer().pendingCards(), 0);
    QVERIFY(!connected());

    // Nothing more goes out until the operator connects again; then cards print.
    printCard(QStringLiteral("Gold"));
    // Still the session from before the break: the second card neither went out nor caused a
    // connection.
    QCOMPARE(m_wire.sessions.size(), 1);
    awaitTask(PrinterService::connect(kPrinter));
    printCard(QStringLiteral("Gold"));
    QTRY_COMPARE(printer().pendingCards(), 0);
    QCOMPARE(m_wire.sessions.last(), EscPos::initialize() + card(QStringLiteral("Gold")));
  }

  // A printer that stops taking bytes (switched off mid-card, out of range, jammed) counts as a
  // broken link: the card goes once more over a new connection, else it is dropped and logged,
  // the connection counts as lost, and the next connection prints again.
  void aPrinterThatAnswersNothing_data() {
    QTest::addColumn<QList<qsizetype>>("silentAfter");
    QTest::addColumn<QString>("reconnectFailure");
    QTest::addColumn<QString>("error");
    // With 0 not even the initialize() bytes are confirmed.
    QTest::newRow("silent from the start, mended") << QList<qsizetype>{0} << QString() << QString();
    QTest::newRow("silent mid-card, mended") << QList<qsizetype>{300} << QString() << QString();
    // The second entry silences the replacement link too, which uses up the one retry.
    QTest::newRow("silent twice") << QList<qsizetype>{300, 0} << QString()
                                  << "Printing error: The printer stopped taking data";
    QTest::newRow("silent, then unreachable") << QList<qsizetype>{300} << "Host is down"
                                              << "Printing error: Host is down";
  }

  void aPrinterThatAnswersNothing() {
    QFETCH(QList<qsizetype>, silentAfter);
    QFETCH(QString, reconnectFailure);
    QFETCH(QString, error);
    m_wire.silentAfter = silentAfter;
    awaitTask(PrinterService::connect(kPrinter));
    if (!reconnectFailure.isEmpty())
      m_wire.openFailures = {reconnectFailure};
    printCard(QStringLiteral("باقة شهرية"));
    // Waiting on a silent printer does not hold the caller, and no error reaches it.
    QVERIFY(connected());
    QTRY_COMPARE_WITH_TIMEOUT(printer().pendingCards(), 0, 10000);
    const QByteArray whole = EscPos::initialize() + card(QStringLiteral("باقة شهرية"));
    if (error.isEmpty()) {
      QCOMPARE(m_wire.sessions.size(), 2);
      QCOMPARE(m_wire.sessions.last(), whole);
      QCOMPARE(printingErrors(), 0);
      QVERIFY(connected());
    } else {
      QCOMPARE(capturedLog().filter(QStringLiteral("Printing error: ")), QStringList{error});
      QVERIFY(!connected());
      // Printing stays quiet until the operator connects again; then cards come out.
      printCard(QStringLiteral("Gold"));
      awaitTask(PrinterService::connect(kPrinter));
      printCard(QStringLiteral("باقة شهرية"));
      QTRY_COMPARE(printer().pendingCards(), 0);
      QCOMPARE(m_wire.sessions.last(), whole);
    }
    qInfo("fault case: %s", QTest::currentDataTag());
  }

  void aRetryThatBreaksTooDropsTheCard() {
    m_wire.breakAfter = {50, 50};
    awaitTask(PrinterService::connect(kPrinter));
    printCard(QStringLiteral("Gold"));
    QTRY_COMPARE(printingErrors(), 1);
    QVERIFY(capturedLog().contains(QStringLiteral("Printing error: Connection reset by peer")));
    QTRY_COMPARE(printer().pendingCards(), 0);
    QTRY_VERIFY(!connected());
    // As above: a third opening of its own, or the dropped card sent again, would come before the
    // next card the operator prints is through.
    awaitTask(PrinterService::connect(kPrinter));
    printCard(QStringLiteral("Silver"));
    QTRY_COMPARE(printer().pendingCards(), 0);
    QTRY_COMPARE(m_wire.sessions.size(), 3);
    QCOMPARE(m_wire.opens, 3);
    QCOMPARE(m_wire.sessions.last(), EscPos::initialize() + card(QStringLiteral("Silver")));
  }

  void aFailedConnectionRaisesAndKeepsTheOldOne() {
    awaitTask(PrinterService::connect(kPrinter));
    m_wire.openFailures = {QStringLiteral("Connection refused")};
    QString reason;
    try {
      awaitTask(
          PrinterService::connect({QStringLiteral("Other"), QStringLiteral("11:22:33:44:55:66")}));
    } catch (const std::exception &error) {
      reason = QString::fromUtf8(error.what());
    }
    QCOMPARE(reason, QStringLiteral("Connection refused"));
    QVERIFY(connected());
    // Choosing the connected printer again keeps its connection.
    awaitTask(PrinterService::connect(kPrinter));
    // The first connection and the refused one; choosing the connected printer again opened
    // nothing.
    QCOMPARE(m_wire.opens, 2);
    printCard(QStringLiteral("Gold"));
    QTRY_COMPARE(printer().pendingCards(), 0);
    // The card went over the original session, with no second initialize().
    QCOMPARE(m_wire.sessions,
             QList<QByteArray>{EscPos::initialize() + card(QStringLiteral("Gold"))});
  }

  void listingPassesDevicesThrough() {
    const QList<PairedPrinter> devices{kPrinter,
                                       {std::nullopt, QStringLiteral("AA:00:00:00:00:02")},
                                       {QStringLiteral("No address"), std::nullopt}};
    printer().setDeviceLister(
        [devices]() -> QCoro::Task<QList<PairedPrinter>> { co_return devices; });
    QCOMPARE(awaitTask(PrinterService::getPairedDevices()), devices);

    QTemporaryDir dir;
    qputenv(VirtualPrinter::kEnvironmentVariable, dir.path().toUtf8());
    QCOMPARE(awaitTask(PrinterService::getPairedDevices()),
             devices + QList<PairedPrinter>{VirtualPrinter::device()});
    qunsetenv(VirtualPrinter::kEnvironmentVariable);

    printer().setDeviceLister([]() -> QCoro::Task<QList<PairedPrinter>> {
      co_await QCoro::sleepFor(1ms); // fails later, from the event loop, as BlueZ would
      throw PrinterError(QStringLiteral("Bluetooth is off"));
    });
    QVERIFY(awaitTask(PrinterService::getPairedDevices()).isEmpty());
  }

  void theVirtualPrinterDrawsEachCard() {
    QTemporaryDir dir;
    qputenv(VirtualPrinter::kEnvironmentVariable, dir.path().toUtf8());
    printer().setLinkFactory({}); // the real links
    // With no other devices, the virtual printer is the whole list.
    printer().setDeviceLister([]() -> QCoro::Task<QList<PairedPrinter>> { co_return {}; });
    const QList<PairedPrinter> devices = awaitTask(PrinterService::getPairedDevices());
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices[0].name, std::optional<QString>(QStringLiteral("Virtual Printer")));
    awaitTask(PrinterService::connect(devices[0]));
    QVERIFY(connected());

    printCard(QStringLiteral("باقة شهرية"));
    printCard(QStringLiteral("Gold"), true);
    QDir folder(dir.path());
    QTRY_COMPARE(folder.entryList({QStringLiteral("*.png")}).size(), 2);

    // Each picture is exactly what the decoder reads from that card's bytes.
    const QStringList files = folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    const QList<QByteArray> cards{card(QStringLiteral("باقة شهرية")),
                                  card(QStringLiteral("Gold"), true)};
    // Pairs files with cards by position, which relies on the file names sorting in printing
    // order.
    for (int i = 0; i < 2; ++i) {
      EscPosDecoder decoder(kDots);
      decoder.feed(EscPos::initialize() + cards[i]);
      // value(0) gives a null image when no page was decoded, so the comparison fails instead of
      // reading past the end.
      const QImage expected = decoder.takePages().value(0);
      const QImage saved(folder.filePath(files[i]));
      QCOMPARE(saved.convertToFormat(QImage::Format_Grayscale8),
               expected.convertToFormat(QImage::Format_Grayscale8));
    }
    qunsetenv(VirtualPrinter::kEnvironmentVariable);
  }

  void unreachablePrintersFailReadably_data() {
    QTest::addColumn<QString>("virtualFolder");
    QTest::addColumn<QString>("address");
    QTest::newRow("no address") << ""
                                << "";
    // Folders cannot be created under /proc, so the virtual printer has nowhere to write.
    QTest::newRow("virtual printer cannot write") << "/proc/halcyte-none"
                                                  << "00:00:00:00:00:00";
    QTest::newRow("no such Bluetooth device") << ""
                                              << "12:34:56:78:9A:BC";
  }

  void unreachablePrintersFailReadably() {
    QFETCH(QString, virtualFolder);
    QFETCH(QString, address);
    // The real links are needed here, because the reasons under test are theirs.
    printer().setLinkFactory({});
    if (!virtualFolder.isEmpty())
      qputenv(VirtualPrinter::kEnvironmentVariable, virtualFolder.toUtf8());
    // Ghost starts without an address and keeps it that way in the first row; the other rows fill
    // one in below.
    PairedPrinter device = virtualFolder.isEmpty() ? PairedPrinter{QStringLiteral("Ghost"), {}}
                                                   : VirtualPrinter::device();
    if (!address.isEmpty())
      device.address = address;
    QString reason;
    try {
      // Allows 30 seconds, since a real Bluetooth attempt may be slow to fail.
      awaitTask(PrinterService::connect(device), 30000);
    } catch (const PrinterError &error) {
      reason = error.reason();
    }
    qunsetenv(VirtualPrinter::kEnvironmentVariable);
    qInfo() << "reason:" << reason;
    // The wording depends on the machine, for instance on whether it has Bluetooth, so the test
    // asks just that there is a reason.
    QVERIFY(!reason.isEmpty());
    QVERIFY(!connected());
  }
};

QTEST_MAIN(PrinterServiceTest)
#include "test_printer_service.moc"
