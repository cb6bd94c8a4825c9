#pragma once

#include <QByteArray>
#include <QProcess>

// BlueZ as python-dbusmock's bluez5 template plays it, on a private system bus, with one
// adapter and a few devices (tests/support/printer/bluez_mock.py). start() points this process's
// system bus at it; call it before anything here touches the system bus.
class BluezStandIn {
public:
  ~BluezStandIn();

  // False (with a warning) when it did not come up.
  [[nodiscard]] bool start();
  // One of the script's commands ("power-off", "remove-bluez", ...); false when it was not done.
  [[nodiscard]] bool command(const QByteArray &name);

private:
  QByteArray readLine();
  QProcess m_process;
};
