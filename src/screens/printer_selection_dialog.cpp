/*
 * Lists the paired devices in a flat model and connects to the one picked. Opening raises
 * m_opening, empties the list and starts a load, whose answer is used only if the dialog is still
 * shown in that same opening. A connection runs apart from the dialog's life: it keeps its own
 * guarded pointers to the dialog and the notice center, and tests each before use.
 */
#include "screens/printer_selection_dialog.h"

#include "core/printer_service.h"

#include <QPointer>

namespace {
const QColor kSuccessGreen(0x69, 0xF0, 0xAE);
constexpr int kConnectedNoticeMs = 4000;
} // namespace

// A flat list: rows exist only under the invalid root index, so a valid parent has none.
int PrinterDeviceList::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_devices.size());
}

QVariant PrinterDeviceList::data(const QModelIndex &index, int role) const {
  // Rejects foreign, stale or nested indexes before at(), which must not get a row out of range.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const PairedPrinter &device = m_devices.at(index.row());
  switch (role) {
  case NameRole:
    return device.name.value_or(QStringLiteral("Unknown"));
  case AddressRole:
    return device.address.value_or(QString());
  default:
    return {};
  }
}

QHash<int, QByteArray> PrinterDeviceList::roleNames() const {
  return {{NameRole, "name"}, {AddressRole, "address"}};
}

// The reset calls must enclose the swap, so that views drop their old rows and read the new ones.
void PrinterDeviceList::setDevices(QList<PairedPrinter> devices) {
  beginResetModel();
  m_devices = std::move(devices);
  endResetModel();
}

PrinterSelectionDialog::PrinterSelectionDialog(QObject *parent)
    : ScreenBackend(parent), m_devices(new PrinterDeviceList(this)) {}

void PrinterSelectionDialog::setLoading(bool value) {
  if (m_loading == value)
    return;
  m_loading = value;
  Q_EMIT loadingChanged();
}

void PrinterSelectionDialog::dialogOpened() {
  ++m_opening;
  if (!m_shown) {
    m_shown = true;
    Q_EMIT shownChanged();
  }
  // An already empty list is left alone, which spares the views a needless reset.
  if (deviceCount() > 0) {
    m_devices->setDevices({});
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
  // The pointer is tested before the members, as the dialog may be gone. An answer for opening 1
  // that arrives when m_opening is 2 is dropped here, and loading stays as it is for the newer
  // load.
  if (!self || !m_shown || opening != m_opening)
    co_return;
  m_devices->setDevices(devices);
  Q_EMIT deviceCountChanged();
  setLoading(false);
}

void PrinterSelectionDialog::connectToDevice(int row) {
  if (row < 0 || row >= deviceCount())
    return;
  // Calling the coroutine starts it at once; it runs on after the task handle is dropped, and
  // reports its outcome itself.
  auto t = _connectToPrinter(m_devices->devices().at(row));
  (void)t;
}

QCoro::Task<> PrinterSelectionDialog::_connectToPrinter(PairedPrinter printer) {
  QPointer<PrinterSelectionDialog> self(this);
  // The connection outlives the dialog, so its outcome is told even when the dialog has gone.
  QPointer<NoticeCenter> noticeCenter(notices());
  QString failure;
  try {
    co_await PrinterService::connect(std::move(printer));
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  }
  if (failure.isEmpty()) {
    if (self && self->m_shown)
      Q_EMIT self->closeRequested();
    if (noticeCenter)
      noticeCenter->show(QStringLiteral("تم الاتصال بالطابعة بنجاح"), kSuccessGreen,
                         kConnectedNoticeMs);
    co_return;
  }
  if (noticeCenter)
    noticeCenter->showFailure(QStringLiteral("فشل الاتصال: ") + failure);
}
