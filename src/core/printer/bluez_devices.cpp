#include "core/printer/bluez_devices.h"

#include "core/logging.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QMap>
#include <QVariantMap>
#include <qcorodbuspendingcall.h>

namespace {
using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

const QString kService = QStringLiteral("org.bluez");
const QString kDevice = QStringLiteral("org.bluez.Device1");
constexpr int kCallTimeoutMs = 5000;

std::optional<QString> nonEmpty(const QVariant &value) {
  const QString text = value.toString();
  if (text.isEmpty())
    return std::nullopt;
  return text;
}

PairedPrinter fromProperties(const QVariantMap &properties) {
  PairedPrinter device;
  device.address = nonEmpty(properties.value(QStringLiteral("Address")));
  device.name = nonEmpty(properties.value(QStringLiteral("Name")));
  if (!device.name) {
    // BlueZ fills in an alias for nameless devices: the address written with dashes. That is
    // no name, so only an alias the user gave counts.
    const std::optional<QString> alias = nonEmpty(properties.value(QStringLiteral("Alias")));
    const QString dashed = device.address.value_or(QString()).replace(u':', u'-');
    if (alias && alias->compare(dashed, Qt::CaseInsensitive) != 0)
      device.name = alias;
  }
  return device;
}
} // namespace

QCoro::Task<QList<PairedPrinter>> BluezDevices::paired() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    qCDebug(lcPrinter) << "No system bus:" << bus.lastError().message();
    co_return QList<PairedPrinter>();
  }
  const QDBusMessage call = QDBusMessage::createMethodCall(
      kService, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
      QStringLiteral("GetManagedObjects"));
  const QDBusPendingCall pending = bus.asyncCall(call, kCallTimeoutMs);
  const QDBusMessage reply = co_await pending;
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    qCDebug(lcPrinter) << "BlueZ gave no device list:" << reply.errorName() << reply.errorMessage();
    co_return QList<PairedPrinter>();
  }
  const QVariant payload = reply.arguments().constFirst();
  if (!payload.canConvert<QDBusArgument>() || reply.signature() != u"a{oa{sa{sv}}}") {
    qCDebug(lcPrinter) << "BlueZ answered an unexpected shape:" << reply.signature();
    co_return QList<PairedPrinter>();
  }
  ManagedObjects objects;
  payload.value<QDBusArgument>() >> objects;

  QList<PairedPrinter> devices;
  for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
    const auto device = it->constFind(kDevice);
    if (device == it->cend() || !device->value(QStringLiteral("Paired")).toBool())
      continue;
    devices.append(fromProperties(*device));
  }
  co_return devices;
}
