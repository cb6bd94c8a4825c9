#pragma once

#include "core/records/record_list.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

// One device behind a router that the service makes reachable from outside. Read from whatever
// the server sent: a field of the wrong type is absent, never an error.
struct RemoteDeviceRecord {
  std::optional<qint64> id;          // only an integer can go into the delete path
  QString name;                      // text form; empty when missing or null
  QString localIp;                   // text form; empty when missing or null
  QString localPort;                 // text form; empty when missing or null
  std::optional<QString> routerName; // none when "router" is not an object with a "name"
  std::optional<QString> url;        // only a string is an address

  static RemoteDeviceRecord read(const nlohmann::ordered_json &value);
};

// The port field as sent: a whole number, or 80 when the text is not one.
qint64 remoteDevicePort(const QString &text);

// The body that adds a device. The router id goes out as a JSON string, the texts trimmed.
nlohmann::ordered_json remoteDeviceBody(const QString &routerId, const QString &name,
                                        const QString &localIp, const QString &portText);
