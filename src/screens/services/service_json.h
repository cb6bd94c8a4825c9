#pragma once

#include "core/api_result.h"
#include "core/json_text.h"

#include <QString>

// Reading the service's answers, shared by the services tab and the plan form.
namespace ServiceJson {
using json = nlohmann::ordered_json;

// Text form of a value, or `fallback` when it is null.
inline QString textOr(const json &value, const QString &fallback) {
  return value.is_null() ? fallback : textForm(value);
}

inline const json &dataOf(const ApiResult &result) {
  static const json null;
  if (!result.is_object())
    return null;
  const auto it = result.find("data");
  return it == result.end() ? null : *it;
}

} // namespace ServiceJson
