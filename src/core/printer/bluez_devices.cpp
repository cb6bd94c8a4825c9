/*
 * Asks BlueZ over the system D-Bus for its whole object tree and reads two things from it: the
 * paired devices and the state of the Bluetooth adapters. Both public coroutines await
 * managedObjects(), which makes a fresh call each time and folds failures into an Answer without
 * objects. Nothing is cached between calls.
 */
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
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
// In milliseconds. When it runs out, the call ends in an error reply, which is handled like BlueZ
// being absent.
constexpr int kCallTimeoutMs = 5000;

// Maps a missing property and an empty one to the same "nothing", since an invalid variant
// converts to an empty string.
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
    // Case is ignored because only the characters matter: "1a-2b" still counts as the address
    // 1A:2B. Without an address the dashed form is empty and the alias is taken.
    if (alias && alias->compare(dashed, Qt::CaseInsensitive) != 0)
      device.name = alias;
  }
  return device;
}

// Keeps a missing bus apart from a missing BlueZ, because adapterState() reports them differently
// while paired() treats them alike.
struct Answer {
  bool busMissing = false;
  std::optional<ManagedObjects> objects; // nothing without BlueZ or without a sensible answer
};

QCoro::Task<Answer> managedObjects() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    qCDebug(lcPrinter) << "No system bus:" << bus.lastError().message();
    co_return Answer{true, std::nullopt};
  }
  const QDBusMessage call = QDBusMessage::createMethodCall(
      kService, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
      QStringLiteral("GetManagedObjects"));
  const QDBusPendingCall pending = bus.asyncCall(call, kCallTimeoutMs);
  const QDBusMessage reply = co_await pending;
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    qCDebug(lcPrinter) << "BlueZ gave no object list:" << reply.errorName() << reply.errorMessage();
    co_return Answer{};
  }
  const QVariant payload = reply.arguments().constFirst();
  // The signature is compared before unpacking, since the extraction below reads the nested maps
  // blindly and relies on exactly this shape: path, then interface, then property.
  if (!payload.canConvert<QDBusArgument>() || reply.signature() != u"a{oa{sa{sv}}}") {
    qCDebug(lcPrinter) << "BlueZ answered an unexpected shape:" << reply.signature();
    co_return Answer{};
  }
  ManagedObjects objects;
  payload.value<QDBusArgument>() >> objects;
  co_return Answer{false, std::move(objects)};
}
} // namespace

QCoro::Task<QList<PairedPrinter>> BluezDevices::paired() {
  const Answer answer = co_await managedObjects();
  QList<PairedPrinter> devices;
  if (!answer.objects)
    co_return devices;
  for (const InterfaceProperties &interfaces : *answer.objects) {
    // The tree also holds adapters and other objects; those without the device interface are
    // passed over.
    const auto device = interfaces.constFind(kDevice);
    if (device == interfaces.cend() || !device->value(QStringLiteral("Paired")).toBool())
      continue;
    devices.append(fromProperties(*device));
  }
  co_return devices;
}

QCoro::Task<BluezDevices::AdapterState> BluezDevices::adapterState() {
  const Answer answer = co_await managedObjects();
  // Without a bus nothing can be said about the adapter; with a bus but no usable answer it counts
  // as absent.
  if (!answer.objects)
    co_return answer.busMissing ? AdapterState::Unknown : AdapterState::Absent;
  AdapterState state = AdapterState::Absent;
  for (const InterfaceProperties &interfaces : *answer.objects) {
    const auto adapter = interfaces.constFind(kAdapter);
    if (adapter == interfaces.cend())
      continue;
    // One powered adapter is enough, so the search ends here; an unpowered one just raises the
    // result from Absent to Off.
    if (adapter->value(QStringLiteral("Powered")).toBool())
      co_return AdapterState::On;
    state = AdapterState::Off;
  }
  co_return state;
}
