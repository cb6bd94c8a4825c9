/*
 * Presents remote device records to a view and swaps the whole list at once. The address and
 * router lines are translated at each read, so the constructor names their roles to
 * followLanguage.
 */
#include "screens/remote_devices/remote_devices_model.h"

#include "screens/common/language_follow.h"

RemoteDevicesModel::RemoteDevicesModel(QObject *parent) : QAbstractListModel(parent) {
  followLanguage(this, {IpLineRole, RouterLineRole});
}

int RemoteDevicesModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_devices.size());
}

QVariant RemoteDevicesModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= m_devices.size())
    return {};
  const RemoteDeviceRecord &device = m_devices.at(index.row());
  switch (role) {
  case DeviceIdRole:
    // A missing id reads as -1, wrapped as qint64 like a real one so that the role keeps a single
    // type; HasIdRole tells the two cases apart.
    return device.id ? QVariant::fromValue(*device.id) : QVariant::fromValue(qint64(-1));
  case HasIdRole:
    return device.id.has_value();
  case NameRole:
    return device.name;
  case IpLineRole:
    //: A device's local address: IP, then port.
    return tr("الآي بي: %1").arg(device.localIp + u':' + device.localPort);
  case RouterLineRole:
    // Without a router the line is empty, not a label with nothing after it.
    return device.routerName ? tr("الراوتر: %1").arg(*device.routerName) : QString();
  case UrlRole:
    return device.url.value_or(QString());
  case HasUrlRole:
    return device.url.has_value();
  default:
    return {};
  }
}

QHash<int, QByteArray> RemoteDevicesModel::roleNames() const {
  return {{DeviceIdRole, "deviceId"}, {HasIdRole, "hasId"},           {NameRole, "name"},
          {IpLineRole, "ipLine"},     {RouterLineRole, "routerLine"}, {UrlRole, "url"},
          {HasUrlRole, "hasUrl"}};
}

void RemoteDevicesModel::replace(QList<RemoteDeviceRecord> devices) {
  // The list must change between these two calls, because a reset makes views discard their old
  // indexes and read all rows again.
  beginResetModel();
  m_devices = std::move(devices);
  endResetModel();
}
