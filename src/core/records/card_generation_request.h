#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The body that starts a generation. toJson() writes the keys in the order the server expects.
struct CardGenerationRequest {
  qint64 count = 0;
  std::optional<qint64> routerId;
  std::optional<qint64> serviceId;
  qint64 usernameLength = 8;
  qint64 passwordLength = 8;
  QString usernameType = QStringLiteral("numbers");
  bool usernameOnly = true;
  QString prefix; // trimmed when written

  nlohmann::ordered_json toJson() const;
};

// Typed numbers are read leniently: surrounding blanks are ignored, and text that is not a whole
// number (letters, a fraction, too many digits) gives `fallback`.
qint64 readWholeNumber(const QString &text, qint64 fallback);
