/*
 * Reads one router from JSON, keeping its id twice: as an integer checked by jsonInteger and as
 * the value the server sent, so an id sent as the text "7" survives in `sentId`.
 */
#include "core/records/router_record.h"

#include "core/records/service_record.h"

namespace {
using json = nlohmann::ordered_json;
} // namespace

std::optional<QString> RouterRecord::nameString() const {
  if (!name.is_string())
    return std::nullopt;
  return QString::fromStdString(name.get_ref<const std::string &>());
}

RouterRecord RouterRecord::read(const json &value) {
  RouterRecord record;
  if (!value.is_object())
    return record;
  if (const auto it = value.find("id"); it != value.end()) {
    record.id = jsonInteger(*it);
    record.sentId = *it;
  }
  if (const auto it = value.find("name"); it != value.end())
    record.name = *it;
  return record;
}
