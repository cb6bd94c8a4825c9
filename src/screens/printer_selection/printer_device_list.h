#pragma once

#include "core/printer/paired_printer.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

// One section of the printer chooser: paired Bluetooth devices, USB printers or network
// printers.
class PrinterDeviceList : public QAbstractListModel {
  Q_OBJECT

public:
  enum Role {
    NameRole = Qt::UserRole + 1, // the name, or "Unknown"
    AddressRole,                 // the address, or empty
    ProblemRole,                 // why it cannot be used as it is, or empty
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QList<PairedPrinter> &devices() const { return m_devices; }
  void setDevices(QList<PairedPrinter> devices);
  // A USB device file this user may not open: the row says how to get the permission.
  void setNoPermission(const QSet<QString> &addresses);

private:
  QList<PairedPrinter> m_devices;
  QSet<QString> m_noPermission;
};
