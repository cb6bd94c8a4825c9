// The three kinds of printer link carrying a card: a raw-TCP printer on loopback, a USB printer
// stood in by a pty or a FIFO, and the virtual printer. Each must get the very same bytes, and
// what a TCP printer receives must draw as the card.
#include "core/printer/escpos_decoder.h"
#include "core/printer/escpos_encoder.h"
#include "core/printer/network_printers.h"
#include "core/printer/tcp_link.h"
#include "core/printer/thermal_printer.h"
#include "core/printer/usb_printers.h"
#include "core/printer/virtual_printer.h"
#include "core/printer_service.h"
#include "support/loopback_printer.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {
// init() sets the printer to this same width, so bytes encoded here can match what a link carries.
// At one bit per dot, a full raster row is 384 / 8 = 48 bytes.
constexpr int kDots = 384;

// Holds the same field values as printCard() below; the two must change together. The initialize()
// bytes are left out, because they open a connection and are not part of a card.
QByteArray cardBytes() {
  return EscPos::encode(PrinterService::cardLayout(QStringLiteral("Gold 1GB"),
                                                   QStringLiteral("u123"), QStringLiteral("p456"),
                                                   false),
                        kDots);
}

void printCard() {
  awaitTask(PrinterService::printCard(QStringLiteral("Gold 1GB"), QStringLiteral("u123"),
                                      QStringLiteral("p456"), false));
}

// A null image stands for anything but exactly one finished page. A cut ends a page, so a card
// that lost its cut or came twice is caught here.
QImage drawn(const QByteArray &bytes) {
  EscPosDecoder decoder(kDots);
  decoder.feed(bytes);
  const QList<QImage> pages = decoder.takePages();
  return pages.size() == 1 ? pages.first() : QImage();
}

// A pty whose far end stands in for the usblp device file: raw, so no byte is changed.
struct Pty {
  int master = -1;
  int slave = -1;
  QString path;
  bool open() {
    // Non-blocking, so that read() and drain() stop when no bytes are waiting instead of hanging
    // the test.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
      return false;
    path = QString::fromLocal8Bit(ptsname(master));
    // Raw mode belongs to the terminal, not to this descriptor, so the link that later opens
    // `path` gets it too. Holding this end open also keeps the master readable while no link has
    // the device open.
    slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0)
      return false;
    // Without raw mode the terminal would turn each "\n" of a card into "\r\n" and echo the status
    // answers back to the master.
    cfmakeraw(&raw);
    return tcsetattr(slave, TCSANOW, &raw) == 0;
  }
  QByteArray read() const {
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
      out.append(buffer, n);
    return out;
  }
  ~Pty() {
    if (slave >= 0)
      ::close(slave);
    if (master >= 0)
      ::close(master);
  }
};

// Gathers bytes for up to 3 seconds and returns what came, even if it is too short, so the
// caller's comparison shows the difference. `fd` must be non-blocking: a blocking read would stop
// the event loop that the sending link depends on.
QByteArray drain(int fd, qsizetype expected) {
  QByteArray out;
  char buffer[4096];
  (void)QTest::qWaitFor(
      [&] {
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
          out.append(buffer, n);
        return out.size() >= expected;
      },
      3000);
  return out;
}
} // namespace

class PrinterLinks : public QObject {
  Q_OBJECT

private:
  // One instance serves the whole process, so its printer, width, factory and lister carry over
  // from test to test until init() resets them.
  ThermalPrinter &printer() { return ThermalPrinter::instance(); }
  QTemporaryDir m_dir;

private Q_SLOTS:
  void init() {
    printer().forget();
    printer().setDots(kDots);
    // An empty factory selects the real links, which are what these tests exercise. The empty
    // lister below keeps the machine's own Bluetooth devices out of the results.
    printer().setLinkFactory({});
    printer().setDeviceLister([]() -> QCoro::Task<QList<PairedPrinter>> { co_return {}; });
    // A failed check returns from its test at once, possibly with these variables still set, so
    // they are cleared here and not at the end of each test.
    qunsetenv(VirtualPrinter::kEnvironmentVariable);
    qunsetenv(UsbPrinters::kPathOverrideVariable);
  }

  void everyLinkPrintsTheSameCard() {
    // The initialize() bytes are expected once per connection. Each section below connects anew
    // and therefore compares against this same whole sequence.
    const QByteArray expected = EscPos::initialize() + cardBytes();

    // Network: the printer on loopback, remembered once connected.
    LoopbackPrinter network;
    QVERIFY(network.listen());
    awaitTask(PrinterService::connect(NetworkPrinters::fromAddress(network.address())));
    QVERIFY(PrinterService::getNetworkPrinters().contains(
        NetworkPrinters::fromAddress(network.address())));
    printCard();
    // The bytes arrive through the event loop after printCard() has returned, so the size is
    // polled first and the content compared once it is complete.
    QTRY_COMPARE(network.allBytes().size(), expected.size());
    QCOMPARE(network.allBytes(), expected);
    const QImage fromNetwork = drawn(network.allBytes());
    QVERIFY(!fromNetwork.isNull());
    QVERIFY(fromNetwork.save(m_dir.filePath(QStringLiteral("tcp-card.png"))));
    // Kept for a person to look at.
    fromNetwork.save(QStringLiteral(HALCYTE_BINARY_DIR "/tests/printed-tcp-card.png"));

    // USB, stood in by a pty: listed under the override, same bytes.
    Pty pty;
    QVERIFY(pty.open());
    // Must be set before the listing, which then reports the pty as its one USB printer.
    qputenv(UsbPrinters::kPathOverrideVariable, pty.path.toLocal8Bit());
    const QList<PairedPrinter> usb = awaitTask(PrinterService::getUsbDevices());
    QCOMPARE(usb.size(), 1);
    QCOMPARE(usb[0].kind, PairedPrinter::Kind::Usb);
    QCOMPARE(usb[0].address, std::optional<QString>(pty.path));
    awaitTask(PrinterService::connect(usb[0]));
    printCard();
    QCOMPARE(drain(pty.master, expected.size()), expected);

    // USB, stood in by a FIFO: a printer that never talks back.
    const QString fifo = m_dir.filePath(QStringLiteral("lp0"));
    QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // The reading end is opened before connecting, since a FIFO without a reader cannot be opened
    // for writing without blocking or failing. O_NONBLOCK lets this open succeed while there is no
    // writer yet.
    const int reader = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    awaitTask(PrinterService::connect(
        PairedPrinter{QStringLiteral("FIFO"), fifo, PairedPrinter::Kind::Usb}));
    printCard();
    QCOMPARE(drain(reader, expected.size()), expected);
    ::close(reader);

    // Virtual: draws the same card.
    const QString folder = m_dir.filePath(QStringLiteral("virtual"));
    qputenv(VirtualPrinter::kEnvironmentVariable, folder.toLocal8Bit());
    awaitTask(PrinterService::connect(VirtualPrinter::device()));
    printCard();
    QTRY_COMPARE(QDir(folder).entryList({QStringLiteral("*.png")}).size(), 1);
    const QImage fromVirtual(
        QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.png")}).first()));
    // A loaded PNG need not have the pixel format the decoder produces, so both are converted and
    // just the drawing is compared.
    QCOMPARE(fromVirtual.convertToFormat(QImage::Format_RGB32),
             fromNetwork.convertToFormat(QImage::Format_RGB32));
  }

  void statusIsAskedWhereThePrinterAnswers() {
    LoopbackPrinter network;
    QVERIFY(network.listen());
    awaitTask(PrinterService::connect(NetworkPrinters::fromAddress(network.address())));
    auto status = awaitTask(printer().askStatus(2000));
    QVERIFY(status && !status->stopped());

    // One byte answers each of the three requests, in order. The last is 0x72, the idle value 0x12
    // plus the paper-end bits 0x60.
    network.statusAnswer = QByteArray("\x12\x32\x72", 3); // paper end
    status = awaitTask(printer().askStatus(2000));
    QVERIFY(status && status->paperOut);

    network.answersStatus = false;
    // Silence ends as an empty result once the 200 ms have passed, not as an exception.
    QVERIFY(!awaitTask(printer().askStatus(200)));

    // A pty answers too, as a bidirectional usblp printer does.
    Pty pty;
    QVERIFY(pty.open());
    awaitTask(PrinterService::connect(
        PairedPrinter{QStringLiteral("USB"), pty.path, PairedPrinter::Kind::Usb}));
    // Not awaited yet: the test has to play the printer, reading the requests and writing the
    // answer while this task is suspended.
    auto asking = printer().askStatus(2000);
    QByteArray asked;
    // The requests may arrive in pieces, so they are accumulated. endsWith() allows for the
    // initialize() bytes sent on connecting, which come ahead of them.
    QTRY_VERIFY(
        (asked += pty.read()).endsWith(QByteArray("\x10\x04\x01\x10\x04\x02\x10\x04\x04", 9)));
    // 0x1A is the idle value 0x12 plus the offline bit 0x08. The other two bytes stay idle, so
    // paperOut must remain false.
    QCOMPARE(::write(pty.master, "\x1A\x12\x12", 3), 3); // offline
    status = awaitTask(std::move(asking));
    QVERIFY(status && status->offline && !status->paperOut);
  }

  void unreachablePrintersAreReported() {
    // Refused at once.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    try {
      awaitTask(PrinterService::connect(NetworkPrinters::fromAddress(refused)));
      QFAIL("connected to a closed port");
    } catch (const PrinterError &error) {
      QVERIFY2(error.reason().contains(QStringLiteral("refused")), qPrintable(error.reason()));
    }
    QVERIFY(!PrinterService::getNetworkPrinters().contains(NetworkPrinters::fromAddress(refused)));

    // A printer that never answers: a listening socket whose queue is full drops further
    // connection attempts, as a printer that is switched off does.
    const int full = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::bind(full, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(full, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(full, reinterpret_cast<sockaddr *>(&address), &length);
    QList<QTcpSocket *> fillers;
    for (int i = 0; i < 3; ++i) {
      fillers << new QTcpSocket(this);
      fillers.last()->connectToHost(QHostAddress::LocalHost, ntohs(address.sin_port));
      fillers.last()->waitForConnected(300);
    }
    QElapsedTimer clock;
    clock.start();
    try {
      awaitTask(PrinterService::connect(NetworkPrinters::fromAddress(
                    QStringLiteral("127.0.0.1:%1").arg(ntohs(address.sin_port)))),
                10000);
      QFAIL("connected to a printer that does not answer");
    } catch (const PrinterError &error) {
      QVERIFY2(error.reason().contains(QStringLiteral("5 seconds")), qPrintable(error.reason()));
    }
    // It waited for its timeout instead of giving up at once. The bound is far from the 5 s: Qt's
    // coarse timers may fire up to 5 % early, and the clocks round their milliseconds (4749 ms
    // was seen against a bound of 4750).
    QVERIFY2(clock.elapsed() >= 4000, qPrintable(QString::number(clock.elapsed())));
    qDeleteAll(fillers);
    ::close(full);

    // A USB printer that is gone.
    try {
      awaitTask(PrinterService::connect(PairedPrinter{
          QStringLiteral("USB"), m_dir.filePath(QStringLiteral("lp9")), PairedPrinter::Kind::Usb}));
      QFAIL("opened a missing device");
    } catch (const PrinterError &error) {
      QCOMPARE(error.reason(), QStringLiteral("The printer is not plugged in"));
    }
  }

  void addressesAreReadAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("host and port") << "192.168.1.50:9100"
                                   << "192.168.1.50:9100";
    // Surrounding blanks are dropped and port 9100 is filled in.
    QTest::newRow("bare host") << " printer.local "
                               << "printer.local:9100";
    QTest::newRow("ipv6") << "[fe80::1]:9101"
                          << "[fe80::1]:9101";
    // With several colons and no brackets the whole text is the host, so "1" is not taken for a
    // port; brackets are added when it is stored.
    QTest::newRow("bare ipv6") << "fe80::1"
                               << "[fe80::1]:9100";
    QTest::newRow("port zero") << "10.0.0.2:0"
                               << "";
    QTest::newRow("port too big") << "10.0.0.2:70000"
                                  << "";
    QTest::newRow("letters in port") << "10.0.0.2:ab"
                                     << "";
    QTest::newRow("empty") << "  "
                           << "";
  }
  void addressesAreReadAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const auto address = NetworkAddress::parse(typed);
    // A refused address gives no value and becomes a null string, which compares equal to the
    // empty `stored` column.
    QCOMPARE(address ? address->text() : QString(), stored);
  }
};

QTEST_MAIN(PrinterLinks)
#include "test_printer_links.moc"
