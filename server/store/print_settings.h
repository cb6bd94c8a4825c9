#pragma once

#include "store/database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace halcyte::store {

// The account's card design with every key present; "background_image" is null here and the
// stored picture's file name (if any) is given apart.
struct PrintSettings {
  nlohmann::ordered_json values;
  std::optional<std::string> backgroundFile;
};

nlohmann::ordered_json defaultPrintSettings();
PrintSettings loadPrintSettings(Connection &db, std::int64_t accountId);
void savePrintSettings(Connection &db, std::int64_t accountId, const PrintSettings &settings);

} // namespace halcyte::store
