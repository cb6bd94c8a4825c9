#pragma once

#include <QList>
#include <nlohmann/json.hpp>

// The records of a JSON array, in order, each read by Record::read; elements that are not
// objects are skipped. Null, a missing "data" or any other value gives an empty list.
template <typename Record> QList<Record> readList(const nlohmann::ordered_json &value) {
  QList<Record> records;
  if (!value.is_array())
    return records;
  records.reserve(qsizetype(value.size()));
  for (const nlohmann::ordered_json &element : value) {
    if (element.is_object())
      records.append(Record::read(element));
  }
  return records;
}
