/*
 * Turns single JSON values into display text. textForm() picks the form by the value's type and
 * hands reals to realText(), which chooses plain or exponent notation by magnitude and then makes
 * sure a decimal point is present.
 */
#include "core/json_text.h"

#include <charconv>
#include <cmath>

QString realText(double value) {
  if (std::isnan(value))
    return QStringLiteral("NaN");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  // Plain digits across the range figures live in (a million is "1000000.0", not "1e+06");
  // exponent form only far outside it.
  const double magnitude = std::fabs(value);
  // Zero is tested apart because it lies below 1e-6 yet should read "0.0" and not take the
  // exponent form.
  const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
  char buffer[400];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value,
                    plain ? std::chars_format::fixed : std::chars_format::scientific);
  if (ec != std::errc())
    return QString::number(value, 'g', 17);
  std::string text(buffer, end);
  if (plain) {
    // Whole numbers come out of to_chars without a point: 25 becomes "25.0".
    if (text.find('.') == std::string::npos)
      text += ".0";
    return QString::fromStdString(text);
  }
  // 1e+21 → 1.0e+21, 1.5e-07 → 1.5e-7
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  if (mantissa.find('.') == std::string::npos)
    mantissa += ".0";
  const char sign = text[e + 1];
  std::string digits = text.substr(e + 2);
  // Strips the exponent's leading zeros, "07" to "7"; the bound keeps one digit even if all were
  // zeros.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  return QString::fromStdString(mantissa + "e" + sign + digits);
}

QString textForm(const nlohmann::ordered_json &value) {
  using json = nlohmann::ordered_json;
  switch (value.type()) {
  case json::value_t::string:
    return QString::fromStdString(value.get_ref<const std::string &>());
  case json::value_t::number_integer:
    return QString::number(value.get<qint64>());
  // Handled apart from signed integers because values above the qint64 maximum would not fit
  // there.
  case json::value_t::number_unsigned:
    return QString::number(value.get<quint64>());
  case json::value_t::number_float:
    return realText(value.get<double>());
  case json::value_t::boolean:
    return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  case json::value_t::null:
    return QStringLiteral("null");
  // Objects and arrays fall through to here and show as compact JSON on one line.
  default:
    return QString::fromStdString(value.dump());
  }
}
