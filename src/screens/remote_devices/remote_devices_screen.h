#pragma once

#include "screens/common/confirmation.h"
#include "screens/common/router_choices.h"
#include "screens/common/screen_backend.h"
#include "screens/remote_devices/remote_devices_model.h"

#include <QVariantList>
#include <qcorotask.h>

// The remote-devices tab: devices behind the account's routers, reachable from outside through
// addresses the server assigns. Adds and deletes devices; copies and opens their addresses.
class RemoteDevicesScreen : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(RemoteDevicesModel *devices READ devices CONSTANT)
  Q_PROPERTY(int deviceCount READ deviceCount NOTIFY devicesChanged)
  // [{label, value}] for the router drop-down; value is the text form of the router's id.
  Q_PROPERTY(QVariantList routers READ routers NOTIFY routersChanged)
  Q_PROPERTY(
      QString routerChoice READ routerChoice WRITE setRouterChoice NOTIFY routerChoiceChanged)
  Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged)
  Q_PROPERTY(QString ipText READ ipText WRITE setIpText NOTIFY ipTextChanged)
  Q_PROPERTY(QString portText READ portText WRITE setPortText NOTIFY portTextChanged)
  Q_PROPERTY(
      bool addDialogOpen READ addDialogOpen WRITE setAddDialogOpen NOTIFY addDialogOpenChanged)
  // "Delete this device?", asked before every delete.
  Q_PROPERTY(Confirmation *deleteQuestion READ deleteQuestion CONSTANT)
  // True while an add is on its way: a second press would add the device twice.
  Q_PROPERTY(bool adding READ adding NOTIFY addingChanged)

public:
  explicit RemoteDevicesScreen(QObject *parent = nullptr);

  bool loading() const { return m_loading; }
  RemoteDevicesModel *devices() const { return m_devices; }
  int deviceCount() const { return m_devices->rowCount(); }
  QVariantList routers() const { return m_routers->labelsAndValues(); }
  // Empty when there is no choice.
  QString routerChoice() const { return m_routers->chosenValue(); }
  // A value that names no listed router is ignored.
  void setRouterChoice(const QString &value) { m_routers->chooseValue(value); }
  QString nameText() const { return m_nameText; }
  void setNameText(const QString &value);
  QString ipText() const { return m_ipText; }
  void setIpText(const QString &value);
  QString portText() const { return m_portText; }
  void setPortText(const QString &value);
  bool addDialogOpen() const { return m_addDialogOpen; }
  void setAddDialogOpen(bool value);
  Confirmation *deleteQuestion() const { return m_deleteQuestion; }
  bool adding() const { return m_adding; }

  Q_INVOKABLE void load() { launch(_load()); }
  Q_INVOKABLE void showAddDialog() { _showAddDialog(); }
  Q_INVOKABLE void addDevice() { launch(_addDevice()); }
  Q_INVOKABLE void deleteDevice(qint64 id) { launch(_deleteDevice(id)); }
  Q_INVOKABLE void openUrl(const QString &url) { _openUrl(url); }
  Q_INVOKABLE void copyUrl(const QString &url);

  QCoro::Task<> _load();
  void _showAddDialog();
  QCoro::Task<> _addDevice();
  QCoro::Task<> _deleteDevice(qint64 id);
  void _openUrl(const QString &url);

Q_SIGNALS:
  void loadingChanged();
  void devicesChanged();
  void routersChanged();
  void routerChoiceChanged();
  void nameTextChanged();
  void ipTextChanged();
  void portTextChanged();
  void addDialogOpenChanged();
  void addingChanged();

private:
  void setLoading(bool value);
  void setAdding(bool value);

  bool m_loading = true;
  bool m_adding = false;
  RemoteDevicesModel *m_devices;
  RouterChoices *m_routers;
  QString m_nameText;
  QString m_ipText;
  QString m_portText = QStringLiteral("80");
  bool m_addDialogOpen = false;
  Confirmation *m_deleteQuestion;
};
