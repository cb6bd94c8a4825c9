#pragma once

#include "core/api_result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One batch of the batch list, read leniently: a field of the wrong type counts as missing.
struct BatchRecord {
  QString batchNumber;
  // In UTC when the server gave a zone, in local time when it gave none.
  QDateTime createdAt;
  // The "cards_count" value in its text form, "0" when missing.
  QString cardsCount = QStringLiteral("0");
  std::optional<QString> serviceName;
  std::optional<QString> routerName;

  static BatchRecord fromJson(const nlohmann::ordered_json &value);
  // The "data" array of a batch list answer; anything else reads as an empty list.
  static QList<BatchRecord> listFrom(const ApiResult &result);

  // "yyyy-MM-dd HH:mm" with Latin digits and a 24-hour clock.
  QString createdAtText() const;
};

// An ISO-8601 date and time ("T" or a space between the parts). A zone designator makes it UTC,
// none makes it local time; anything unreadable, missing or null gives the current local time.
QDateTime readCreatedAt(const nlohmann::ordered_json &value);
