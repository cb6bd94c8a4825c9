#pragma once

#include "core/printer/bluez_devices.h"
#include "screens/common/screen_backend.h"
#include "screens/printer_selection/printer_device_list.h"

#include <QAbstractListModel>
#include <qcorotask.h>

// The printer chooser: lists the printers in three sections (paired Bluetooth devices, USB
// printers, network printers used before), takes a network printer's address, and connects to
// the one the operator picks.
// PrinterSelectionDialogView lays it out and tells it when the dialog opens and closes.
class PrinterSelectionDialog : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(QAbstractListModel *devices READ devices CONSTANT)
  Q_PROPERTY(int deviceCount READ deviceCount NOTIFY deviceCountChanged)
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(QAbstractListModel *usbDevices READ usbDevices CONSTANT)
  Q_PROPERTY(int usbCount READ usbCount NOTIFY deviceCountChanged)
  Q_PROPERTY(QAbstractListModel *networkPrinters READ networkPrinters CONSTANT)
  Q_PROPERTY(int networkCount READ networkCount NOTIFY deviceCountChanged)
  Q_PROPERTY(bool connecting READ connecting NOTIFY connectingChanged)
  // What the Bluetooth section says when it lists nothing: how to pair a printer, or that this
  // computer has no Bluetooth adapter, or that it is switched off.
  Q_PROPERTY(QString bluetoothEmptyText READ bluetoothEmptyText NOTIFY deviceCountChanged)

public:
  explicit PrinterSelectionDialog(QObject *parent = nullptr);

  bool loading() const { return m_loading; }
  PrinterDeviceList *devices() const { return m_devices; }
  int deviceCount() const { return m_devices->rowCount(); }
  bool shown() const { return m_shown; }
  PrinterDeviceList *usbDevices() const { return m_usb; }
  int usbCount() const { return m_usb->rowCount(); }
  PrinterDeviceList *networkPrinters() const { return m_network; }
  int networkCount() const { return m_network->rowCount(); }
  bool connecting() const { return m_connecting > 0; }
  QString bluetoothEmptyText() const;

  enum Section { Bluetooth, Usb, Network };
  Q_ENUM(Section)

  // Each opening starts afresh: nothing is kept from an earlier one.
  Q_INVOKABLE void dialogOpened();
  Q_INVOKABLE void dialogClosed();
  Q_INVOKABLE void loadDevices() { launch(_loadDevices()); }
  Q_INVOKABLE void connectInSection(int section, int row);
  // The address and port as typed; an empty port means 9100.
  Q_INVOKABLE void connectToNetworkPrinter(const QString &address, const QString &port);
  Q_INVOKABLE void forgetNetworkPrinter(int row);

  // What the chooser says of a USB printer this user may not open.
  static QString noPermissionText();

  QCoro::Task<> _loadDevices();
  QCoro::Task<> _connectToPrinter(PairedPrinter printer);

Q_SIGNALS:
  void loadingChanged();
  void deviceCountChanged();
  void shownChanged();
  void connectingChanged();
  // A printer is connected: the view closes the dialog.
  void closeRequested();

private:
  void setLoading(bool value);

  static void showConnectFailure(const QString &reason, NoticeCenter *notices);

  PrinterDeviceList *m_devices;
  PrinterDeviceList *m_usb;
  PrinterDeviceList *m_network;
  BluezDevices::AdapterState m_adapter = BluezDevices::AdapterState::Unknown;
  int m_connecting = 0;
  bool m_loading = true;
  bool m_shown = false;
  // Tells the answer of a load from an earlier opening, which must not fill this one.
  quint64 m_opening = 0;
};
