#include "bluez_stand_in.h"

#include <QDebug>

BluezStandIn::~BluezStandIn() {
  if (m_process.state() == QProcess::NotRunning)
    return;
  m_process.closeWriteChannel();
  if (!m_process.waitForFinished(15000))
    m_process.kill();
}

bool BluezStandIn::start() {
  // Debian's interpreter: python-dbusmock is a Debian package.
  m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(HALCYTE_SOURCE_DIR "/tests/support/printer/bluez_mock.py")});
  if (!m_process.waitForStarted()) {
    qWarning() << "the BlueZ stand-in did not start:" << m_process.errorString();
    return false;
  }
  const QByteArray address = readLine();
  if (!address.startsWith("unix:") || readLine() != "READY") {
    qWarning() << "the BlueZ stand-in did not come up:" << address;
    return false;
  }
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
  return true;
}

bool BluezStandIn::command(const QByteArray &name) {
  m_process.write(name + '\n');
  return readLine() == "OK";
}

QByteArray BluezStandIn::readLine() {
  while (!m_process.canReadLine()) {
    if (!m_process.waitForReadyRead(30000))
      return {};
  }
  return m_process.readLine().trimmed();
}
