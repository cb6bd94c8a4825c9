/*
 * Reads a price plan from JSON, builds the body that saves one, and supplies the integer check
 * that router records use as well. A plan's fields are copied as raw JSON without a type check,
 * except the two ids, which are converted at once.
 */
#include "core/records/service_record.h"

#include <cmath>
#include <limits>

namespace {
using json = nlohmann::ordered_json;

// The static null outlives each call, so a reference can be returned for a missing key too.
// Otherwise the reference points into `object` and must not outlive it.
const json &memberOrNull(const json &object, const char *key) {
  static const json null;
  const auto it = object.find(key);
  return it == object.end() ? null : *it;
}
} // namespace

std::optional<qint64> jsonInteger(const json &value) {
  // Tested first because is_number_integer() is also true for unsigned numbers, and a plain
  // conversion would wrap those above the signed maximum: 9223372036854775808 gives nothing.
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<quint64>();
    if (unsignedValue > quint64(std::numeric_limits<qint64>::max()))
      return std::nullopt;
    return qint64(unsignedValue);
  }
  if (value.is_number_integer())
    return value.get<qint64>();
  return std::nullopt;
}

std::optional<QString> ServiceRecord::nameString() const {
  if (!name.is_string())
    return std::nullopt;
  return QString::fromStdString(name.get_ref<const std::string &>());
}

ServiceRecord ServiceRecord::read(const json &value) {
  ServiceRecord record;
  if (!value.is_object())
    return record;
  record.id = jsonInteger(memberOrNull(value, "id"));
  record.name = memberOrNull(value, "name");
  record.price = memberOrNull(value, "price");
  record.validityDays = memberOrNull(value, "validity_days");
  record.validityUnit = memberOrNull(value, "validity_unit");
  record.validityType = memberOrNull(value, "validity_type");
  record.speedLimit = memberOrNull(value, "speed_limit");
  record.dataLimitMb = memberOrNull(value, "data_limit_mb");
  const json &routers = memberOrNull(value, "routers");
  // The emptiness test must come before front(), which is undefined on an empty array.
  if (routers.is_array() && !routers.empty() && routers.front().is_object())
    record.firstRouterId = jsonInteger(memberOrNull(routers.front(), "id"));
  return record;
}

json ServiceBody::toJson() const {
  json body = json::object();
  body["name"] = name.toStdString();
  body["speed_limit"] = speedLimit ? json(speedLimit->toStdString()) : json(nullptr);
  body["validity_days"] = validityDays;
  body["validity_unit"] = validityUnit.toStdString();
  body["validity_type"] = validityType.toStdString();
  body["price"] = std::isfinite(price) ? price : 0.0;
  body["data_limit_mb"] = dataLimitMb ? json(*dataLimitMb) : json(nullptr);
  json routerIds = json::array();
  // Without a router the key still goes out, as an empty array.
  if (routerId)
    routerIds.push_back(*routerId);
  body["router_ids"] = std::move(routerIds);
  return body;
}
