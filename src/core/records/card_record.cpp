/*
 * Reads one card from JSON, testing each value's type before taking it, so a bad field becomes
 * empty or false while the others are still read.
 */
#include "core/records/card_record.h"

namespace {

using json = nlohmann::ordered_json;

QString textOrEmpty(const json &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string())
    return {};
  return QString::fromStdString(it->get<std::string>());
}

} // namespace

// Nothing is coerced: 2, 1.0 and the string "1" all give false.
bool readUsernameOnly(const json &value) {
  if (value.is_boolean())
    return value.get<bool>();
  if (value.is_number_integer())
    return value.get<qint64>() == 1;
  if (value.is_number_unsigned())
    return value.get<quint64>() == 1;
  return false;
}

CardRecord CardRecord::fromJson(const json &value) {
  CardRecord card;
  if (!value.is_object())
    return card;
  card.username = textOrEmpty(value, "username");
  card.password = textOrEmpty(value, "password");
  card.status = textOrEmpty(value, "status");
  const auto only = value.find("is_username_only");
  // The end() test must come first, as the iterator of a missing key may not be dereferenced.
  card.usernameOnly = only != value.end() && readUsernameOnly(*only);
  return card;
}
