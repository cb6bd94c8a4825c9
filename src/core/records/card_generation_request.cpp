/*
 * Writes a generation request as JSON and reads typed whole numbers. Neither checks a range: a
 * negative number passes through as it is.
 */
#include "core/records/card_generation_request.h"

nlohmann::ordered_json CardGenerationRequest::toJson() const {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["count"] = count;
  // An unset id is written as null, so the key is present in the body either way.
  body["router_id"] = routerId ? nlohmann::ordered_json(*routerId) : nlohmann::ordered_json();
  body["service_id"] = serviceId ? nlohmann::ordered_json(*serviceId) : nlohmann::ordered_json();
  body["username_length"] = usernameLength;
  body["password_length"] = passwordLength;
  body["username_type"] = usernameType.toStdString();
  body["is_username_only"] = usernameOnly;
  body["prefix"] = prefix.trimmed().toStdString();
  return body;
}

qint64 readWholeNumber(const QString &text, qint64 fallback) {
  const QString trimmed = text.trimmed();
  // Qt's conversion stops at a NUL character, which would make "12\0abc" read as 12.
  if (trimmed.contains(QChar::Null))
    return fallback;
  // `ok` turns false for empty text and for overflow too: " 12 " gives 12, while "", "1.5" and
  // "9223372036854775808" give the fallback.
  bool ok = false;
  const qint64 value = trimmed.toLongLong(&ok);
  return ok ? value : fallback;
}
