#pragma once

#include "core/printer/paired_printer.h"
#include "screens/screen_backend.h"

#include <QAbstractListModel>
#include <qcorotask.h>

// The paired devices as the printer chooser lists them.
class PrinterDeviceList : public QAbstractListModel {
  Q_OBJECT

public:
  enum Role {
    NameRole = Qt::UserRole + 1, // the name, or "Unknown"
    AddressRole,                 // the address, or empty
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QList<PairedPrinter> &devices() const { return m_devices; }
  void setDevices(QList<PairedPrinter> devices);

private:
  QList<PairedPrinter> m_devices;
};

// The printer chooser: lists the paired devices and connects to the one the operator picks.
// PrinterSelectionDialogView lays it out and tells it when the dialog opens and closes.
class PrinterSelectionDialog : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(QAbstractListModel *devices READ devices CONSTANT)
  Q_PROPERTY(int deviceCount READ deviceCount NOTIFY deviceCountChanged)
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
  explicit PrinterSelectionDialog(QObject *parent = nullptr);

  bool loading() const { return m_loading; }
  PrinterDeviceList *devices() const { return m_devices; }
  int deviceCount() const { return m_devices->rowCount(); }
  bool shown() const { return m_shown; }

  // Each opening starts afresh: nothing is kept from an earlier one.
  Q_INVOKABLE void dialogOpened();
  Q_INVOKABLE void dialogClosed();
  Q_INVOKABLE void loadDevices() {
    auto t = _loadDevices();
    (void)t;
  }
  Q_INVOKABLE void connectToDevice(int row);

  QCoro::Task<> _loadDevices();
  QCoro::Task<> _connectToPrinter(PairedPrinter printer);

Q_SIGNALS:
  void loadingChanged();
  void deviceCountChanged();
  void shownChanged();
  // A printer is connected: the view closes the dialog.
  void closeRequested();

private:
  void setLoading(bool value);

  PrinterDeviceList *m_devices;
  bool m_loading = true;
  bool m_shown = false;
  // Tells the answer of a load from an earlier opening, which must not fill this one.
  quint64 m_opening = 0;
};
