/*
 * Fills three printer lists when the dialog opens, and connects to a listed printer or to a typed
 * address. Each opening gets a number; a load remembers the number it began with and gives up if
 * the dialog has since closed or opened again. The three counts and the empty Bluetooth text share
 * deviceCountChanged, so a change to a list or to the adapter state has to be followed by that
 * signal. A connection attempt does not stop when the dialog closes.
 */
#include "screens/printer_selection/printer_selection_dialog.h"

#include "core/app_language.h"
#include "core/printer/tcp_link.h"
#include "core/printer/usb_link.h"
#include "core/printer/usb_printers.h"
#include "core/printer_service.h"

#include "core/printer/network_printers.h"

#include <QPointer>

namespace {
constexpr int kConnectedNoticeMs = 4000;
} // namespace

PrinterSelectionDialog::PrinterSelectionDialog(QObject *parent)
    : ScreenBackend(parent), m_devices(new PrinterDeviceList(this)),
      m_usb(new PrinterDeviceList(this)), m_network(new PrinterDeviceList(this)) {
  // The empty list's explanation is read in the language of the moment.
  connect(AppLanguage::instance(), &AppLanguage::changed, this,
          &PrinterSelectionDialog::deviceCountChanged);
}

QString PrinterSelectionDialog::noPermissionText() {
  return tr("لا يملك حسابك صلاحية استخدام هذه الطابعة. أضف المستخدم إلى مجموعة lp "
            "(sudo usermod -aG lp $USER) ثم سجّل الخروج وادخل من جديد.");
}

// Unknown, the state before a first load has answered, gets the same pairing advice as On.
QString PrinterSelectionDialog::bluetoothEmptyText() const {
  switch (m_adapter) {
  case BluezDevices::AdapterState::Absent:
    return tr("لا يوجد محوّل بلوتوث في هذا الجهاز. استخدم طابعة USB أو طابعة الشبكة.");
  case BluezDevices::AdapterState::Off:
    return tr("البلوتوث مطفأ في هذا الجهاز. شغّله من إعدادات النظام ثم اضغط تحديث.");
  case BluezDevices::AdapterState::On:
  case BluezDevices::AdapterState::Unknown:
    break;
  }
  return tr("لا توجد طابعات مقترنة. يرجى الاقتران بالطابعة من إعدادات البلوتوث أولاً.");
}

void PrinterSelectionDialog::setLoading(bool value) {
  if (m_loading == value)
    return;
  m_loading = value;
  Q_EMIT loadingChanged();
}

void PrinterSelectionDialog::dialogOpened() {
  // Raised even when the dialog is already shown, so that a load still waiting drops its result:
  // one begun as number 3 stops at its next check once this is 4.
  ++m_opening;
  if (!m_shown) {
    m_shown = true;
    Q_EMIT shownChanged();
  }
  if (deviceCount() > 0 || usbCount() > 0 || networkCount() > 0) {
    m_devices->setDevices({});
    m_usb->setDevices({});
    m_network->setDevices({});
    Q_EMIT deviceCountChanged();
  }
  loadDevices();
}

void PrinterSelectionDialog::dialogClosed() {
  if (!m_shown)
    return;
  m_shown = false;
  Q_EMIT shownChanged();
}

QCoro::Task<> PrinterSelectionDialog::_loadDevices() {
  QPointer<PrinterSelectionDialog> self(this);
  const quint64 opening = m_opening;
  setLoading(true);
  const QList<PairedPrinter> devices = co_await PrinterService::getPairedDevices();
  // Repeated after each wait, with self first because the members cannot be read once the object
  // is gone. A load given up here leaves loading as it is, since a newer load may be running under
  // it.
  if (!self || !m_shown || opening != m_opening)
    co_return;
  const QList<PairedPrinter> usb = co_await PrinterService::getUsbDevices();
  if (!self || !m_shown || opening != m_opening)
    co_return;
  const BluezDevices::AdapterState adapter = co_await PrinterService::bluetoothAdapter();
  if (!self || !m_shown || opening != m_opening)
    co_return;
  // Nothing is stored until all three answers are in, so the lists and the adapter state change
  // together under one signal.
  m_adapter = adapter;
  m_devices->setDevices(devices);
  QSet<QString> locked;
  for (const PairedPrinter &printer : usb) {
    // A printer without an address cannot be tested and is left unmarked.
    if (printer.address && !UsbPrinters::mayOpen(*printer.address))
      locked.insert(*printer.address);
  }
  m_usb->setDevices(usb);
  m_usb->setNoPermission(locked);
  m_network->setDevices(PrinterService::getNetworkPrinters());
  Q_EMIT deviceCountChanged();
  setLoading(false);
}

// A section other than Usb or Network falls to the Bluetooth list. The row is checked against the
// list as it stands now, because QList::at must not be given an index out of range.
void PrinterSelectionDialog::connectInSection(int section, int row) {
  const PrinterDeviceList *list = section == Usb       ? m_usb
                                  : section == Network ? m_network
                                                       : m_devices;
  if (row < 0 || row >= list->rowCount())
    return;
  launch(_connectToPrinter(list->devices().at(row)));
}

// Joins the two fields into one text for the parser. With an empty port, "printer" becomes
// "printer:9100" and "::1" becomes "[::1]:9100"; the brackets keep the colons of the address apart
// from the one before the port.
void PrinterSelectionDialog::connectToNetworkPrinter(const QString &address, const QString &port) {
  const QString portText = port.trimmed().isEmpty() ? QStringLiteral("9100") : port.trimmed();
  QString host = address.trimmed();
  if (host.contains(u':') && !host.startsWith(u'['))
    host = u'[' + host + u']'; // an IPv6 address: its port is typed apart
  const auto parsed = NetworkAddress::parse(host + u':' + portText);
  // A blank address is refused here whatever the parser makes of ":9100".
  if (address.trimmed().isEmpty() || !parsed) {
    notifyFailure(tr("عنوان الطابعة أو المنفذ غير صحيح"));
    return;
  }
  launch(_connectToPrinter(NetworkPrinters::fromAddress(parsed->text())));
}

void PrinterSelectionDialog::forgetNetworkPrinter(int row) {
  if (row < 0 || row >= networkCount())
    return;
  PrinterService::forgetNetworkPrinter(m_network->devices().at(row));
  m_network->setDevices(PrinterService::getNetworkPrinters());
  Q_EMIT deviceCountChanged();
}

void PrinterSelectionDialog::showConnectFailure(const QString &reason, NoticeCenter *notices) {
  if (!notices)
    return;
  // The USB permission failure arrives as a fixed code, which is exchanged for translated
  // instructions; another reason is shown as it came.
  if (reason == QLatin1String(UsbPrinters::kNoPermission))
    notices->showFailure(tr("فشل الاتصال: %1").arg(noPermissionText()));
  else
    notices->showFailure(tr("فشل الاتصال: %1").arg(reason));
}

// The printer is taken by value because the coroutine goes on after its caller returns, and the
// list row it was copied from may be replaced meanwhile.
QCoro::Task<> PrinterSelectionDialog::_connectToPrinter(PairedPrinter printer) {
  QPointer<PrinterSelectionDialog> self(this);
  // The connection outlives the dialog, so its outcome is told even when the dialog has gone.
  QPointer<NoticeCenter> noticeCenter(notices());
  QString failure;
  // Read before the printer is moved into the call below; its contents cannot be relied on
  // afterwards.
  const bool network = printer.kind == PairedPrinter::Kind::Network;
  // A count, not a flag, because attempts may overlap: with two running, the first to end takes it
  // from 2 to 1 and connecting stays true.
  ++m_connecting;
  Q_EMIT connectingChanged();
  try {
    co_await PrinterService::connect(std::move(printer));
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  }
  if (self) {
    --self->m_connecting;
    Q_EMIT self->connectingChanged();
    if (failure.isEmpty() && network && self->m_shown) {
      self->m_network->setDevices(PrinterService::getNetworkPrinters());
      Q_EMIT self->deviceCountChanged();
    }
  }
  if (failure.isEmpty()) {
    if (self && self->m_shown)
      Q_EMIT self->closeRequested();
    if (noticeCenter)
      noticeCenter->show(tr("تم الاتصال بالطابعة بنجاح"), NoticeCenter::Kind::Success,
                         kConnectedNoticeMs);
    co_return;
  }
  showConnectFailure(failure, noticeCenter);
}
