#pragma once

#include "core/records/record_list.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

// One router of the account. Reading never throws: a missing field is null and an id that is
// not an integer is absent from `id` (but kept in `sentId`).
struct RouterRecord {
  std::optional<qint64> id;
  nlohmann::ordered_json sentId; // as sent; null when missing
  nlohmann::ordered_json name;   // as sent; null when missing

  // The name when it is a string: the only kind a choice label takes.
  std::optional<QString> nameString() const;

  static RouterRecord read(const nlohmann::ordered_json &value);
};
