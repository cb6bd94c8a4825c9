#pragma once

#include "core/records/record_list.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

// One price plan as the server sent it. Fields that screens show by their text form keep the
// JSON value itself (25 and 25.0 read differently); reading never throws: a missing field is
// null and a field of the wrong type is absent.
struct ServiceRecord {
  std::optional<qint64> id; // only an integer can go into the update path
  nlohmann::ordered_json name;
  nlohmann::ordered_json price;
  nlohmann::ordered_json validityDays;
  nlohmann::ordered_json validityUnit;
  nlohmann::ordered_json validityType;
  nlohmann::ordered_json speedLimit;
  nlohmann::ordered_json dataLimitMb;
  // The "id" of the first element of "routers", when that is an integer.
  std::optional<qint64> firstRouterId;

  // The name when it is a string: the only kind a choice label takes.
  std::optional<QString> nameString() const;

  static ServiceRecord read(const nlohmann::ordered_json &value);
};

// What a plan is saved as. toJson() gives every key, always, in the order the server expects.
struct ServiceBody {
  QString name;
  std::optional<QString> speedLimit;
  qint64 validityDays = 30;
  QString validityUnit = QStringLiteral("days");
  QString validityType = QStringLiteral("uptime");
  double price = 0.0;
  std::optional<qint64> dataLimitMb;
  std::optional<qint64> routerId;

  // "price" is always a real, so it is written with a fractional part (25.0); a price that is
  // not finite has no JSON form and goes out as 0.0.
  nlohmann::ordered_json toJson() const;
};

// A JSON integer that fits 64 signed bits; nothing for any other value.
std::optional<qint64> jsonInteger(const nlohmann::ordered_json &value);
