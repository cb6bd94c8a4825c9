#pragma once

#include "core/records/remote_device_record.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The devices as cards: each role is what one line of a card shows.
class RemoteDevicesModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by RemoteDevicesScreen")

public:
  enum Role {
    DeviceIdRole = Qt::UserRole + 1,
    HasIdRole,
    NameRole,
    IpLineRole,
    RouterLineRole, // empty when the device names no router
    UrlRole,
    HasUrlRole,
  };

  explicit RemoteDevicesModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void replace(QList<RemoteDeviceRecord> devices);
  const QList<RemoteDeviceRecord> &devices() const { return m_devices; }

private:
  QList<RemoteDeviceRecord> m_devices;
};
