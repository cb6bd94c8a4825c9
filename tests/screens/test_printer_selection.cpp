// The printer chooser: its loading band, its list, and what connecting does to it.
#include "screens/common/notice_center.h"
#include "core/printer/printer_link.h"
#include "core/printer/thermal_printer.h"
#include "core/printer_service.h"
#include "screens/printer_selection/printer_selection_dialog.h"
#include "support/test_support.h"
#include "support/view/qml_warnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <qcorotimer.h>

#include <algorithm>
#include <chrono>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

using namespace std::chrono_literals;

namespace {
// A printer that answers after a moment, or refuses with the reason given.
class FakeLink : public PrinterLink {
public:
  explicit FakeLink(QString failure) : m_failure(std::move(failure)) {}
  QCoro::Task<> open() override {
    co_await QCoro::sleepFor(5ms);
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

const QList<PairedPrinter> kDevices{
    {QStringLiteral("PT-210"), QStringLiteral("AA:BB:CC:DD:EE:01")},
    {std::nullopt, QStringLiteral("AA:BB:CC:DD:EE:02")},
    {QStringLiteral("Bare"), std::nullopt},
};

// The item named `name` below `item` in the visual tree (popups included), a visible one first.
QQuickItem *findItem(QQuickItem *item, const QString &name) {
  QQuickItem *hidden = nullptr;
  for (QQuickItem *child : item->childItems()) {
    QQuickItem *found = child->objectName() == name ? child : findItem(child, name);
    if (found && found->isVisible())
      return found;
    if (found && !hidden)
      hidden = found;
  }
  return hidden;
}

// The deepest item under `point` that takes mouse presses.
QQuickItem *topmostAt(QQuickItem *item, const QPointF &point) {
  if (!item->isVisible() || !item->isEnabled())
    return nullptr;
  QList<QQuickItem *> children = item->childItems();
  std::stable_sort(children.begin(), children.end(),
                   [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (QQuickItem *hit = topmostAt(*it, point))
      return hit;
  }
  return item->acceptedMouseButtons() & Qt::LeftButton && item->contains(item->mapFromScene(point))
             ? item
             : nullptr;
}

// Clicks `target` as a person would: only when it is shown, enabled, inside the window and on
// top where the pointer lands.
bool click(QQuickWindow *window, QQuickItem *target) {
  if (!target || !target->isVisible() || !target->isEnabled())
    return false;
  const QRectF inScene = target->mapRectToScene(target->boundingRect());
  if (!QRectF(QPointF(0, 0), window->size()).contains(inScene))
    return false;
  QQuickItem *hit = topmostAt(window->contentItem(), inScene.center());
  if (hit != target && !(hit && target->isAncestorOf(hit)))
    return false;
  QTest::mouseClick(window, Qt::LeftButton, {}, inScene.center().toPoint());
  return true;
}

QString text(const PrinterDeviceList *list, int row, int role) {
  return list->data(list->index(row), role).toString();
}
} // namespace

class PrinterSelection : public QObject {
  Q_OBJECT

private:
  // Each listing answers after the next delay (or 10 ms) with the next list (or kDevices).
  QList<int> m_listDelays;
  QList<QList<PairedPrinter>> m_lists;
  QString m_connectFailure;
  NoticeCenter m_notices;

  QQmlEngine *m_engine = nullptr;

  std::unique_ptr<QObject> makeWindow() {
    QQmlComponent component(m_engine);
    component.setData(R"(
      import QtQuick
      import QtQuick.Controls
      import Halcyte
      ApplicationWindow {
        width: 480; height: 800; visible: true
        property alias dialog: dialog
        PrinterSelectionDialogView { id: dialog }
      })",
                      QUrl());
    std::unique_ptr<QObject> window(component.create());
    if (!window)
      qWarning() << component.errorString();
    return window;
  }

  static QQuickItem *item(QObject *window, const char *name) {
    return window->findChild<QQuickItem *>(QString::fromLatin1(name));
  }

private Q_SLOTS:
  void initTestCase() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    ThermalPrinter::instance().setDeviceLister([this]() -> QCoro::Task<QList<PairedPrinter>> {
      const int delay = m_listDelays.isEmpty() ? 10 : m_listDelays.takeFirst();
      QList<PairedPrinter> devices = m_lists.isEmpty() ? kDevices : m_lists.takeFirst();
      co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
      co_return devices;
    });
    ThermalPrinter::instance().setLinkFactory(
        [this](const PairedPrinter &) { return std::make_unique<FakeLink>(m_connectFailure); });
    failOnQmlWarnings();
  }

  void init() {
    ThermalPrinter::instance().forget();
    m_listDelays.clear();
    m_lists.clear();
    m_connectFailure.clear();
    m_notices.clearHistory();
  }

  void listsWhatTheComponentGives() {
    PrinterSelectionDialog dialog;
    QVERIFY(dialog.loading()); // from the start
    dialog.dialogOpened();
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
    QCOMPARE(addresses, (QStringList{"AA:BB:CC:DD:EE:01", "AA:BB:CC:DD:EE:02", ""}));
  }

  void showsTheLoadingBandThenTheEmptyText() {
    m_lists = {{}};
    m_listDelays = {300};
    auto window = makeWindow();
    QVERIFY(window);
    QObject *dialog = window->property("dialog").value<QObject *>();
    QMetaObject::invokeMethod(dialog, "open");
    QQuickItem *busy = item(window.get(), "printerLoading");
    QQuickItem *empty = item(window.get(), "printerEmptyText");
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
    auto window = makeWindow();
    QVERIFY(window);
    QObject *dialog = window->property("dialog").value<QObject *>();
    dialog->setProperty("notices", QVariant::fromValue(&m_notices));
    QMetaObject::invokeMethod(dialog, "open");
    auto *backend = window->findChild<PrinterSelectionDialog *>();
    QVERIFY(backend);
    QTRY_COMPARE(backend->deviceCount(), 3);
    QTRY_VERIFY(item(window.get(), "printerList")->isVisible());

    backend->connectToDevice(0);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(m_notices.history().size(), 1);
    QCOMPARE(m_notices.history()[0].text, QStringLiteral("تم الاتصال بالطابعة بنجاح"));
    QCOMPARE(m_notices.history()[0].color, QColor("#69F0AE"));
    QCOMPARE(m_notices.history()[0].durationMs, 4000);
    // Printing now finds the printer without asking again.
    QCOMPARE(awaitTask(PrinterService::isConnected()), std::optional<bool>(true));

    // Opening it again starts afresh.
    m_listDelays = {200};
    QMetaObject::invokeMethod(dialog, "open");
    QVERIFY(backend->loading());
    QCOMPARE(backend->deviceCount(), 0);
  }

  void aFailedConnectionKeepsTheDialogOpen() {
    m_connectFailure = QStringLiteral("Connection refused");
    auto window = makeWindow();
    QVERIFY(window);
    QObject *dialog = window->property("dialog").value<QObject *>();
    dialog->setProperty("notices", QVariant::fromValue(&m_notices));
    QMetaObject::invokeMethod(dialog, "open");
    auto *backend = window->findChild<PrinterSelectionDialog *>();
    QTRY_COMPARE(backend->deviceCount(), 3);

    backend->connectToDevice(1);
    QTRY_COMPARE(m_notices.history().size(), 1);
    QCOMPARE(m_notices.history()[0].text, QStringLiteral("فشل الاتصال: Connection refused"));
    QCOMPARE(m_notices.history()[0].color, QColor("#FF5252"));
    QTest::qWait(50);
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
      QTest::qWait(40);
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
      QTest::qWait(300);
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
      QTest::qWait(80);
      QCOMPARE(m_notices.history().size(), 1);
      QCOMPARE(m_notices.history()[0].text, QStringLiteral("تم الاتصال بالطابعة بنجاح"));
    }
  }

  // The three sections, and a network printer typed in by keyboard and connected by mouse: it
  // is remembered and listed at the next opening.
  void aTypedNetworkPrinterIsRemembered() {
    PrinterService::forgetNetworkPrinter(
        PairedPrinter{{}, QStringLiteral("10.0.0.7:9101"), PairedPrinter::Kind::Network});
    auto window = makeWindow();
    QVERIFY(window);
    auto *quick = qobject_cast<QQuickWindow *>(window.get());
    QVERIFY(QTest::qWaitForWindowExposed(quick));
    QObject *dialog = window->property("dialog").value<QObject *>();
    dialog->setProperty("notices", QVariant::fromValue(&m_notices));
    QMetaObject::invokeMethod(dialog, "open");
    auto *backend = window->findChild<PrinterSelectionDialog *>();
    QTRY_VERIFY(!backend->loading());
    QTest::qWait(300); // the opening transition
    for (const char *name : {"printerList", "usbEmptyText", "networkAddressField"})
      QVERIFY2(findItem(quick->contentItem(), QLatin1String(name))->isVisible(), name);

    QQuickItem *address = findItem(quick->contentItem(), QStringLiteral("networkAddressField"));
    QQuickItem *port = findItem(quick->contentItem(), QStringLiteral("networkPortField"));
    QQuickItem *connect = findItem(quick->contentItem(), QStringLiteral("networkConnectButton"));
    QVERIFY(!connect->isEnabled()); // nothing typed yet
    QVERIFY(click(quick, address));
    for (char key : QByteArray("10.0.0.7"))
      QTest::keyClick(quick, key);
    QVERIFY(click(quick, port));
    QTest::keyClick(quick, Qt::Key_A, Qt::ControlModifier);
    for (char key : QByteArray("9101"))
      QTest::keyClick(quick, key);
    QVERIFY(click(quick, connect));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(m_notices.history().last().text, QStringLiteral("تم الاتصال بالطابعة بنجاح"));

    QMetaObject::invokeMethod(dialog, "open");
    QTRY_COMPARE(backend->networkCount(), 1);
    const PrinterDeviceList *list = backend->networkPrinters();
    QCOMPARE(text(list, 0, PrinterDeviceList::AddressRole), QStringLiteral("10.0.0.7:9101"));
  }
};

QTEST_MAIN(PrinterSelection)
#include "test_printer_selection.moc"
