// The paired-device listing against a stand-in BlueZ (python-dbusmock) on a private system bus.
#include "core/printer/virtual_printer.h"
#include "core/printer_service.h"
#include "support/test_support.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>
#include <QtTest>

class PrinterBluez : public QObject {
  Q_OBJECT

private:
  QProcess m_bluez;

  QByteArray readLine() {
    while (!m_bluez.canReadLine()) {
      if (!m_bluez.waitForReadyRead(30000))
        return {};
    }
    return m_bluez.readLine().trimmed();
  }

  static QString connectFailure() {
    const PairedPrinter printer{QStringLiteral("PT-210 Printer"),
                                QStringLiteral("AA:BB:CC:DD:EE:01")};
    try {
      awaitTask(PrinterService::connect(printer));
    } catch (const std::exception &error) {
      return QString::fromUtf8(error.what());
    }
    return QString();
  }

private Q_SLOTS:
  void initTestCase() {
    // Debian's interpreter: python-dbusmock is a Debian package.
    const QString script =
        QStringLiteral(HALCYTE_SOURCE_DIR "/tests/support/printer/bluez_mock.py");
    m_bluez.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_bluez.start(QStringLiteral("/usr/bin/python3"), {script});
    QVERIFY2(m_bluez.waitForStarted(), qPrintable(m_bluez.errorString()));
    const QByteArray address = readLine();
    QVERIFY2(address.startsWith("unix:"), address.constData());
    QCOMPARE(readLine(), QByteArray("READY"));
    // Before anything in this process touches the system bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    qunsetenv(VirtualPrinter::kEnvironmentVariable);
  }

  void cleanupTestCase() {
    m_bluez.closeWriteChannel();
    if (!m_bluez.waitForFinished(15000))
      m_bluez.kill();
  }

  void listsPairedDevicesOnly() {
    const QList<PairedPrinter> devices = awaitTask(PrinterService::getPairedDevices());
    const QList<PairedPrinter> expected{
        {QStringLiteral("PT-210 Printer"), QStringLiteral("AA:BB:CC:DD:EE:01")},
        {std::nullopt, QStringLiteral("AA:BB:CC:DD:EE:03")},
        {QStringLiteral("Kitchen printer"), QStringLiteral("AA:BB:CC:DD:EE:04")},
        {std::nullopt, std::nullopt},
    };
    QCOMPARE(devices.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QCOMPARE(devices[i].name, expected[i].name);
      QCOMPARE(devices[i].address, expected[i].address);
    }
  }

  void virtualPrinterComesLast() {
    qputenv(VirtualPrinter::kEnvironmentVariable, QDir::tempPath().toUtf8());
    const QList<PairedPrinter> devices = awaitTask(PrinterService::getPairedDevices());
    qunsetenv(VirtualPrinter::kEnvironmentVariable);
    QCOMPARE(devices.size(), 5);
    QCOMPARE(devices.last(), VirtualPrinter::device());
  }

  // BlueZ stops answering and then goes away while the printer dialog waits for its list: the
  // list is empty as soon as it has gone (not at the call's time limit), and once BlueZ is
  // back the printers are listed again.
  void bluezVanishingWhileListing() {
    QLoggingCategory::setFilterRules(QStringLiteral("halcyte.printer.debug=true"));
    captureLog();
    capturedLog().clear();
    m_bluez.write("freeze-bluez\n");
    QCOMPARE(readLine(), QByteArray("OK"));
    auto listing = PrinterService::getPairedDevices();
    QTimer::singleShot(300, this, [this] { m_bluez.write("remove-bluez\n"); });
    QVERIFY(awaitTask(std::move(listing)).isEmpty());
    // The bus ended the call because BlueZ left it; at the call's own limit it would say that no
    // reply came.
    const QString reason =
        capturedLog().filter(QStringLiteral("BlueZ gave no object list")).join(u'\n');
    QVERIFY2(reason.contains(QStringLiteral("disconnected")), qPrintable(reason));
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(readLine(), QByteArray("OK"));

    m_bluez.write("start-bluez\n");
    QCOMPARE(readLine(), QByteArray("OK"));
    QCOMPARE(awaitTask(PrinterService::getPairedDevices()).size(), 4);
  }

  // These two must run last, in this order: they take Bluetooth away.
  void withBluetoothOffConnectingSaysSo() {
    m_bluez.write("power-off\n");
    QCOMPARE(readLine(), QByteArray("OK"));
    QCOMPARE(connectFailure(), QStringLiteral("Bluetooth is switched off"));
  }

  void withoutBluezTheListIsEmpty() {
    m_bluez.write("remove-bluez\n");
    QCOMPARE(readLine(), QByteArray("OK"));
    QVERIFY(awaitTask(PrinterService::getPairedDevices()).isEmpty());
    QCOMPARE(connectFailure(), QStringLiteral("Bluetooth is not available on this computer"));

    qputenv(VirtualPrinter::kEnvironmentVariable, QDir::tempPath().toUtf8());
    const QList<PairedPrinter> devices = awaitTask(PrinterService::getPairedDevices());
    qunsetenv(VirtualPrinter::kEnvironmentVariable);
    QCOMPARE(devices, QList<PairedPrinter>{VirtualPrinter::device()});
  }
};

QTEST_GUILESS_MAIN(PrinterBluez)
#include "test_printer_bluez.moc"
