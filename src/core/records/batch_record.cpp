/*
 * Turns a batch list answer into records. listFrom() finds the "data" array and hands each item to
 * fromJson(), which checks a field's type before reading it, so an odd value leaves the default in
 * place instead of throwing. Times go through readCreatedAt(), and the service and router names
 * through nestedName().
 */
#include "core/records/batch_record.h"

#include "core/json_text.h"

#include <QLocale>

namespace {

using json = nlohmann::ordered_json;

std::optional<QString> nestedName(const json &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_object())
    return std::nullopt;
  const auto name = it->find("name");
  if (name == it->end() || !name->is_string())
    return std::nullopt;
  return QString::fromStdString(name->get<std::string>());
}

} // namespace

// Ten is the length of "yyyy-MM-dd"; testing it first also keeps at(4) and at(7) within the text.
QDateTime readCreatedAt(const json &value) {
  if (value.is_string()) {
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    // Qt would also take a bare time or a week date; only a calendar date may start the value.
    if (text.size() >= 10 && text.at(4) == u'-' && text.at(7) == u'-') {
      QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
      // Qt marks text without a zone as local time, which is kept. With a zone it is converted:
      // 10:00+03:00 becomes 07:00 UTC.
      if (parsed.isValid())
        return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
    }
  }
  return QDateTime::currentDateTime();
}

BatchRecord BatchRecord::fromJson(const json &value) {
  BatchRecord record;
  // An item that is not an object still yields a record, so the list has as many entries as the
  // array.
  if (!value.is_object()) {
    record.createdAt = QDateTime::currentDateTime();
    return record;
  }
  const auto number = value.find("batch_number");
  if (number != value.end() && (number->is_string() || number->is_number_integer()))
    record.batchNumber = textForm(*number);
  const auto created = value.find("created_at");
  // A missing key is passed on as JSON null, which readCreatedAt() answers with the current time.
  record.createdAt = readCreatedAt(created == value.end() ? json() : *created);
  const auto count = value.find("cards_count");
  if (count != value.end() && (count->is_number() || count->is_string()))
    record.cardsCount = textForm(*count);
  record.serviceName = nestedName(value, "service");
  record.routerName = nestedName(value, "router");
  return record;
}

QList<BatchRecord> BatchRecord::listFrom(const ApiResult &result) {
  QList<BatchRecord> list;
  if (!result.is_object())
    return list;
  const auto data = result.find("data");
  if (data == result.end() || !data->is_array())
    return list;
  list.reserve(qsizetype(data->size()));
  for (const json &item : *data)
    list.append(fromJson(item));
  return list;
}

// No zone conversion happens here: a time held in UTC is shown in UTC.
QString BatchRecord::createdAtText() const {
  return QLocale::c().toString(createdAt, QStringLiteral("yyyy-MM-dd HH:mm"));
}
