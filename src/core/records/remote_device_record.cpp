/*
 * Reads a device from the server's JSON, taking each field on its own so that one bad value leaves
 * the rest intact, and builds the body that adds a device. Names, the local address and the port
 * go through textForm, while the id and the url are accepted only in their exact JSON type.
 */
#include "core/records/remote_device_record.h"

#include "core/json_text.h"
#include "core/records/card_generation_request.h"

namespace {
using json = nlohmann::ordered_json;

// A null value is returned like any other here, so callers check for null or for the type
// themselves.
const json *member(const json &object, const char *key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Text form of a present, non-null member; empty otherwise.
QString textOf(const json &object, const char *key) {
  const json *value = member(object, key);
  return value && !value->is_null() ? textForm(*value) : QString();
}
} // namespace

RemoteDeviceRecord RemoteDeviceRecord::read(const json &value) {
  RemoteDeviceRecord record;
  if (!value.is_object())
    return record;

  if (const json *id = member(value, "id")) {
    // The JSON library counts unsigned numbers as integers too, so the signed case excludes them;
    // an unsigned id above INT64_MAX leaves `id` empty instead of wrapping to a negative number.
    if (id->is_number_integer() && !id->is_number_unsigned())
      record.id = id->get<qint64>();
    else if (id->is_number_unsigned() && id->get<quint64>() <= quint64(INT64_MAX))
      record.id = qint64(id->get<quint64>());
  }
  record.name = textOf(value, "name");
  record.localIp = textOf(value, "local_ip");
  record.localPort = textOf(value, "local_port");

  if (const json *router = member(value, "router"); router && router->is_object()) {
    if (const json *name = member(*router, "name"); name && !name->is_null())
      record.routerName = textForm(*name);
  }
  if (const json *url = member(value, "url"); url && url->is_string())
    record.url = QString::fromStdString(url->get_ref<const std::string &>());
  return record;
}

qint64 remoteDevicePort(const QString &text) {
  return readWholeNumber(text, 80);
}

json remoteDeviceBody(const QString &routerId, const QString &name, const QString &localIp,
                      const QString &portText) {
  json body = json::object();
  body["router_id"] = routerId.toStdString();
  body["name"] = name.trimmed().toStdString();
  body["local_ip"] = localIp.trimmed().toStdString();
  body["local_port"] = remoteDevicePort(portText);
  return body;
}
