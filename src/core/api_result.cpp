/*
 * Builds the client's own failure maps and reads results without throwing on missing or wrongly
 * typed members.
 */
#include "core/api_result.h"

namespace Results {

ApiResult failure(const QString &message) {
  ApiResult result = ApiResult::object();
  result["success"] = false;
  result["message"] = message.toStdString();
  return result;
}

bool isSuccess(const ApiResult &result) {
  if (!result.is_object())
    return false;
  const auto it = result.find("success");
  // The type test comes first because get<bool>() throws on other types; 1 and "true" count as
  // failure.
  return it != result.end() && it->is_boolean() && it->get<bool>();
}

QString message(const ApiResult &result) {
  if (!result.is_object())
    return {};
  const auto it = result.find("message");
  if (it == result.end() || !it->is_string())
    return {};
  return QString::fromStdString(it->get<std::string>());
}

} // namespace Results
