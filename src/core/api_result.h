#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// What every service operation yields: the server's JSON object unchanged, or a map made by the
// client with `success` false and `message`.
using ApiResult = nlohmann::ordered_json;

namespace Results {
ApiResult failure(const QString &message);
// Only the boolean true counts as success.
bool isSuccess(const ApiResult &result);
// The `message` member when it is a string, else an empty string.
QString message(const ApiResult &result);
} // namespace Results
