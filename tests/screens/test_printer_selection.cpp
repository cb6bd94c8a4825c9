// The printer chooser: its loading band, its list, and what connecting does to it.
#include "core/printer/printer_link.h"
#include "core/printer/thermal_printer.h"
#include "core/printer/usb_printers.h"
#include "core/printer/virtual_printer.h"
#include "core/printer_service.h"
#include "screens/common/notice_center.h"
#include "screens/printer_selection/printer_selection_dialog.h"
#include "support/bluez_stand_in.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <qcorotimer.h>

#include <algorithm>
#include <chrono>

// Exercises the printer chooser both as a bare backend object and as the QML dialog in a window.
// The shared ThermalPrinter instance gets a scripted lister and a link factory once, and both read
// this class's members whenever they are called. A test therefore queues its delays, lists or
// failure text first, then opens the dialog or connects, and finally watches the loading state,
// the device count and the notices. Since the instance and the notice centre outlive a single
// test, init() puts them back to a known state.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

using namespace std::chrono_literals;

namespace {
// A printer that answers after a moment, or refuses with the reason given.
class FakeLink : public PrinterLink {
public:
  explicit FakeLink(QString failure) : m_failure(std::move(failure)) {}
  QCoro::Task<> open() override {
    co_await QCoro::sleepFor(5ms); // answers from the event loop, as a socket does
    if (!m_failure.isEmpty())
      throw PrinterError(m_failure);
    m_open = true;
  }
  bool isOpen() const override { return m_open; }
  bool write(const QByteArray &) override { return m_open; }

private:
  QString m_failure;
  bool m_open = false;
};

// Tests address these by position: row 0 has a name and an address, row 1 lacks the name, row 2
// lacks the address.
const QList<PairedPrinter> kDevices{
    {QStringLiteral("PT-210"), QStringLiteral("AA:BB:CC:DD:EE:01")},
    {std::nullopt, QStringLiteral("AA:BB:CC:DD:EE:02")},
    {QStringLiteral("Bare"), std::nullopt},
};

// An invalid QVariant becomes an empty string here, so a comparison with "" does not tell a
// missing value from an empty one.
QString text(const PrinterDeviceList *list, int row, int role) {
  return list->data(list->index(row), role).toString();
}
} // namespace

class PrinterSelection : public QObject {
  Q_OBJECT

private:
  // Each listing answers after the next delay (or 10 ms) with the next list (or kDevices): the
  // delays set which of two listings answers first.
  QList<int> m_listDelays;
  QList<QList<PairedPrinter>> m_lists;
  int m_answered = 0; // listings answered so far
  QString m_connectFailure;
  NoticeCenter m_notices;
  // The system's Bluetooth, which says whether there is an adapter at all.
  BluezStandIn m_bluez;

  ViewFixture m_view;

  // The printer chooser in a window of its own, holding the test's notice centre.
  QObject *showDialog() {
    return m_view.showPopup(QStringLiteral("PrinterSelectionDialogView"),
                            {{"notices", QVariant::fromValue(&m_notices)}}, QSize(480, 800));
  }
  QQuickItem *item(const char *name) const { return m_view.item(QString::fromLatin1(name)); }
  // The connect button of the paired printer in `row`, in the order shown.
  QQuickItem *connectButton(int row) const {
    QQuickItem *list = item("printerList");
    QList<QQuickItem *> buttons;
    for (QQuickItem *button : m_view.items(QStringLiteral("printerConnectButton")))
      if (list && list->isAncestorOf(button) && button->isVisible())
        buttons << button;
    std::sort(buttons.begin(), buttons.end(), [](QQuickItem *a, QQuickItem *b) {
      return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return buttons.value(row);
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_bluez.start());
    ViewFixture::start();
    ThermalPrinter::instance().setDeviceLister([this]() -> QCoro::Task<QList<PairedPrinter>> {
      const int delay = m_listDelays.isEmpty() ? 10 : m_listDelays.takeFirst();
      QList<PairedPrinter> devices = m_lists.isEmpty() ? kDevices : m_lists.takeFirst();
      co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
      ++m_answered; // the dialog takes the answer in this same turn of the event loop
      co_return devices;
    });
    ThermalPrinter::instance().setLinkFactory(
        [this](const PairedPrinter &) { return std::make_unique<FakeLink>(m_connectFailure); });
  }

  void init() {
    ThermalPrinter::instance().forget();
    m_listDelays.clear();
    m_lists.clear();
    m_answered = 0;
    m_connectFailure.clear();
    m_notices.clearHistory();
  }
  void cleanup() { m_view.close(); }

  void listsWhatTheComponentGives() {
    PrinterSelectionDialog dialog;
    QVERIFY(dialog.loading()); // from the start
    dialog.dialogOpened();
    // Nothing has run the event loop since dialogOpened(), so the 10 ms listing cannot have
    // answered yet.
    QVERIFY(dialog.loading());
    QCOMPARE(dialog.deviceCount(), 0);
    QTRY_VERIFY(!dialog.loading());
    const PrinterDeviceList *list = dialog.devices();
    QCOMPARE(list->rowCount(), 3);
    const QStringList names{text(list, 0, PrinterDeviceList::NameRole),
                            text(list, 1, PrinterDeviceList::NameRole),
                            text(list, 2, PrinterDeviceList::NameRole)};
    const QStringList addresses{text(list, 0, PrinterDeviceList::AddressRole),
                                text(list, 1, PrinterDeviceList::AddressRole),
                                text(list, 2, PrinterDeviceList::AddressRole)};
    QCOMPARE(names, (QStringList{"PT-210", "Unknown", "Bare"}));
    // A missing name is replaced by "Unknown", while a missing address stays empty.
    QCOMPARE(addresses, (QStringList{"AA:BB:CC:DD:EE:01", "AA:BB:CC:DD:EE:02", ""}));
  }

  void showsTheLoadingBandThenTheEmptyText() {
    m_lists = {{}};
    m_listDelays = {300};
    QObject *dialog = showDialog();
    QVERIFY(dialog);
    PERSON_CLICK(item("popupOpener"));
    QQuickItem *busy = item("printerLoading");
    QQuickItem *empty = item("printerEmptyText");
    QVERIFY(busy && empty);
    QVERIFY(busy->isVisible());
    QVERIFY(!empty->isVisible());
    QCOMPARE(busy->parentItem()->implicitHeight(), 100.0);
    QTRY_VERIFY(empty->isVisible());
    QVERIFY(!busy->isVisible());
    QCOMPARE(
        empty->property("text").toString(),
        QStringLiteral("لا توجد طابعات مقترنة. يرجى الاقتران بالطابعة من إعدادات البلوتوث أولاً."));
  }

  void aConnectionClosesTheDialogWithAGreenNotice() {
    QObject *dialog = showDialog();
    QVERIFY(dialog);
    PERSON_CLICK(item("popupOpener"));
    auto *backend = m_view.window()->findChild<PrinterSelectionDialog *>();
    QVERIFY(backend);
    QTRY_COMPARE(backend->deviceCount(), 3);
    QTRY_VERIFY(item("printerList")->isVisible());

    PERSON_CLICK(connectButton(0));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(m_notices.history().size(), 1);
    QCOMPARE(m_notices.history()[0].text, QStringLiteral("تم الاتصال بالطابعة بنجاح"));
    QCOMPARE(m_notices.history()[0].kind, NoticeCenter::Kind::Success);
    QCOMPARE(m_notices.history()[0].durationMs, 4000);
    // Printing now finds the printer without asking again.
    QCOMPARE(awaitTask(PrinterService::isConnected()), std::optional<bool>(true));

    // Opening it again starts afresh.
    m_listDelays = {200};
    PERSON_CLICK(item("popupOpener"));
    QVERIFY(backend->loading());
    QCOMPARE(backend->deviceCount(), 0);
  }

  void aFailedConnectionKeepsTheDialogOpen() {
    m_connectFailure = QStringLiteral("Connection refused");
    QObject *dialog = showDialog();
    QVERIFY(dialog);
    PERSON_CLICK(item("popupOpener"));
    auto *backend = m_view.window()->findChild<PrinterSelectionDialog *>();
    QTRY_COMPARE(backend->deviceCount(), 3);

    PERSON_CLICK(connectButton(1));
    QTRY_COMPARE(m_notices.history().size(), 1);
    QCOMPARE(m_notices.history()[0].text, QStringLiteral("فشل الاتصال: Connection refused"));
    QCOMPARE(m_notices.history()[0].kind, NoticeCenter::Kind::Failure);
    // A second try fails the same way, after anything the first might still have done: the
    // dialog is still there to take it.
    PERSON_CLICK(connectButton(0));
    QTRY_COMPARE(m_notices.history().size(), 2);
    QVERIFY(dialog->property("visible").toBool());
    QCOMPARE(backend->deviceCount(), 3);
    QVERIFY(!awaitTask(PrinterService::isConnected()).value_or(false));
  }

  void lateAnswersAreHarmless() {
    // Closed while loading: the answer changes nothing.
    {
      PrinterSelectionDialog dialog;
      dialog.dialogOpened();
      dialog.dialogClosed();
      QTRY_COMPARE(m_answered, 1);
      QCOMPARE(dialog.deviceCount(), 0);
    }
    // Reopened while the first load runs: only the second opening's answer counts.
    {
      m_listDelays = {200, 10};
      m_lists = {kDevices, {kDevices[0]}};
      PrinterSelectionDialog dialog;
      dialog.dialogOpened();
      dialog.dialogClosed();
      dialog.dialogOpened();
      QTRY_VERIFY(!dialog.loading());
      QTRY_COMPARE(m_answered, 3); // the first opening's late answer too
      QCOMPARE(dialog.deviceCount(), 1);
    }
    // Gone while loading or connecting: nothing crashes, and a connection made meanwhile is
    // still told.
    {
      m_listDelays = {50};
      auto dialog = std::make_unique<PrinterSelectionDialog>();
      dialog->setNotices(&m_notices);
      dialog->dialogOpened();
      auto connecting = dialog->_connectToPrinter(kDevices[0]);
      dialog.reset();
      awaitTask(std::move(connecting));
      QTRY_COMPARE(m_answered, 4);
      QCOMPARE(m_notices.history().size(), 1);
      QCOMPARE(m_notices.history()[0].text, QStringLiteral("تم الاتصال بالطابعة بنجاح"));
    }
  }

  // The three sections, and a network printer typed in by keyboard and connected by mouse: it
  // is remembered and listed at the next opening.
  void aTypedNetworkPrinterIsRemembered() {
    PrinterService::forgetNetworkPrinter(
        PairedPrinter{{}, QStringLiteral("10.0.0.7:9101"), PairedPrinter::Kind::Network});
    QObject *dialog = showDialog();
    QVERIFY(dialog);
    PERSON_CLICK(item("popupOpener"));
    auto *backend = m_view.window()->findChild<PrinterSelectionDialog *>();
    QTRY_VERIFY(!backend->loading());
    for (const char *name : {"printerList", "usbEmptyText", "networkAddressField"})
      QVERIFY2(m_view.item(QLatin1String(name))->isVisible(), name);

    QQuickItem *address = m_view.item(QStringLiteral("networkAddressField"));
    QQuickItem *port = m_view.item(QStringLiteral("networkPortField"));
    QQuickItem *connect = m_view.item(QStringLiteral("networkConnectButton"));
    QVERIFY(!connect->isEnabled()); // nothing typed yet
    PERSON_TYPE(address, QStringLiteral("10.0.0.7"));
    PERSON_RETYPE(port, QStringLiteral("9101"));
    PERSON_CLICK(connect);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(m_notices.history().last().text, QStringLiteral("تم الاتصال بالطابعة بنجاح"));

    PERSON_CLICK(item("popupOpener"));
    QTRY_COMPARE(backend->networkCount(), 1);
    const PrinterDeviceList *list = backend->networkPrinters();
    QCOMPARE(text(list, 0, PrinterDeviceList::AddressRole), QStringLiteral("10.0.0.7:9101"));
  }

  // The chooser says which printer is in use, by name and by how it is reached, whichever
  // section it came from.
  void namesTheConnectedPrinter_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("said");
    QTest::newRow("paired") << 0 << QStringLiteral("الطابعة المتصلة: \u2068PT-210\u2069 (بلوتوث)");
    QTest::newRow("nameless") << 1
                              << QStringLiteral(
                                     "الطابعة المتصلة: \u2068AA:BB:CC:DD:EE:02\u2069 (بلوتوث)");
    QTest::newRow("virtual")
        << 3 << QStringLiteral("الطابعة المتصلة: \u2068Virtual Printer\u2069 (طابعة افتراضية)");
  }
  void namesTheConnectedPrinter() {
    QFETCH(int, row);
    QFETCH(QString, said);
    qputenv(VirtualPrinter::kEnvironmentVariable, QDir::tempPath().toUtf8());
    QObject *dialog = showDialog();
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    auto *backend = m_view.window()->findChild<PrinterSelectionDialog *>();
    QTRY_COMPARE(backend->deviceCount(), 4);
    QQuickItem *line = item("connectedPrinterText");
    QVERIFY(line && line->isVisible());
    QCOMPARE(line->property("text").toString(), QStringLiteral("لا توجد طابعة متصلة"));
    backend->connectInSection(PrinterSelectionDialog::Bluetooth, row);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_COMPARE(line->property("text").toString(), said);
    qunsetenv(VirtualPrinter::kEnvironmentVariable);
  }
  void namesTheConnectedUsbOrNetworkPrinter_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("said");
    QTest::newRow("usb") << int(PrinterSelectionDialog::Usb)
                         << QStringLiteral("الطابعة المتصلة: \u2068USB printer lp7\u2069 (USB)");
    QTest::newRow("network") << int(PrinterSelectionDialog::Network)
                             << QStringLiteral("الطابعة المتصلة: \u206810.0.0.9:9100\u2069 (شبكة)");
  }
  void namesTheConnectedUsbOrNetworkPrinter() {
    QFETCH(int, section);
    QFETCH(QString, said);
    const PairedPrinter typed{{}, QStringLiteral("10.0.0.9:9100"), PairedPrinter::Kind::Network};
    PrinterService::forgetNetworkPrinter(typed);
    QTemporaryDir dir;
    const QString usbPath = dir.filePath(QStringLiteral("lp7"));
    QFile(usbPath).open(QIODevice::WriteOnly);
    qputenv(UsbPrinters::kPathOverrideVariable, usbPath.toUtf8());
    QObject *dialog = showDialog();
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    auto *backend = m_view.window()->findChild<PrinterSelectionDialog *>();
    QTRY_VERIFY(!backend->loading());
    if (section == PrinterSelectionDialog::Usb)
      backend->connectInSection(PrinterSelectionDialog::Usb, 0);
    else
      backend->connectToNetworkPrinter(QStringLiteral("10.0.0.9"), QString());
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(m_notices.history().last().text, QStringLiteral("تم الاتصال بالطابعة بنجاح"));
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_COMPARE(item("connectedPrinterText")->property("text").toString(), said);
    qunsetenv(UsbPrinters::kPathOverrideVariable);
    PrinterService::forgetNetworkPrinter(typed);
  }

  // With nothing paired, the Bluetooth section says why: a computer with Bluetooth switched off,
  // or with no Bluetooth adapter at all, is told so instead of being sent to pair a printer.
  // The rows run in this order: each takes more of Bluetooth away.
  void theBluetoothSectionSaysWhyItIsEmpty_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("said");
    QTest::newRow("adapter on")
        << QByteArray()
        << QStringLiteral(
               "لا توجد طابعات مقترنة. يرجى الاقتران بالطابعة من إعدادات البلوتوث أولاً.");
    QTest::newRow("switched off")
        << QByteArray("power-off")
        << QStringLiteral("البلوتوث مطفأ في هذا الجهاز. شغّله من إعدادات النظام ثم اضغط تحديث.");
    QTest::newRow("no adapter")
        << QByteArray("remove-bluez")
        << QStringLiteral("لا يوجد محوّل بلوتوث في هذا الجهاز. استخدم طابعة USB أو طابعة الشبكة.");
  }
  void theBluetoothSectionSaysWhyItIsEmpty() {
    QFETCH(QByteArray, command);
    QFETCH(QString, said);
    if (!command.isEmpty())
      QVERIFY(m_bluez.command(command));
    m_lists = {{}};
    QObject *dialog = showDialog();
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    QQuickItem *empty = item("printerEmptyText");
    QVERIFY(empty);
    QTRY_VERIFY(empty->isVisible());
    QCOMPARE(empty->property("text").toString(), said);
  }
};

QTEST_MAIN(PrinterSelection)
#include "test_printer_selection.moc"
