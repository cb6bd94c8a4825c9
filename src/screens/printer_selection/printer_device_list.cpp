/*
 * Lists printers for a view and marks those that lack permission. The devices and the set of
 * affected addresses are stored by separate calls, in either order, and data() matches them by
 * address on each read.
 */
#include "screens/printer_selection/printer_device_list.h"

#include "screens/printer_selection/printer_selection_dialog.h"

int PrinterDeviceList::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_devices.size());
}

QVariant PrinterDeviceList::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const PairedPrinter &device = m_devices.at(index.row());
  switch (role) {
  case NameRole:
    return device.name.value_or(QStringLiteral("Unknown"));
  case AddressRole:
    return device.address.value_or(QString());
  case ProblemRole:
    // A device without an address is never marked.
    return device.address && m_noPermission.contains(*device.address)
               ? PrinterSelectionDialog::noPermissionText()
               : QString();
  default:
    return {};
  }
}

QHash<int, QByteArray> PrinterDeviceList::roleNames() const {
  return {{NameRole, "name"}, {AddressRole, "address"}, {ProblemRole, "problem"}};
}

void PrinterDeviceList::setNoPermission(const QSet<QString> &addresses) {
  m_noPermission = addresses;
  // An empty list has no last row to name. Only the problem text is announced, as names and
  // addresses stay the same.
  if (!m_devices.isEmpty())
    Q_EMIT dataChanged(index(0), index(int(m_devices.size()) - 1), {ProblemRole});
}

void PrinterDeviceList::setDevices(QList<PairedPrinter> devices) {
  // The permission set is kept, so a listed address is marked again in the new list.
  beginResetModel();
  m_devices = std::move(devices);
  endResetModel();
}
