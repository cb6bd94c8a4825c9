#include "core/json_text.h"

#include <charconv>
#include <cmath>

QString realText(double value) {
  if (std::isnan(value))
    return QStringLiteral("NaN");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc())
    return QString::number(value);
  std::string text(buffer, end);
  const auto exponent = text.find('e');
  if (exponent != std::string::npos) {
    // 1e+21 → 1.0e+21: keep the exponent form but always show a fractional digit.
    std::string mantissa = text.substr(0, exponent);
    if (mantissa.find('.') == std::string::npos)
      mantissa += ".0";
    std::string exp = text.substr(exponent + 1);
    if (!exp.empty() && exp[0] != '-' && exp[0] != '+')
      exp = "+" + exp;
    return QString::fromStdString(mantissa + "e" + exp);
  }
  if (text.find('.') == std::string::npos)
    text += ".0";
  return QString::fromStdString(text);
}

QString textForm(const nlohmann::ordered_json &value) {
  using json = nlohmann::ordered_json;
  switch (value.type()) {
  case json::value_t::string:
    return QString::fromStdString(value.get_ref<const std::string &>());
  case json::value_t::number_integer:
    return QString::number(value.get<qint64>());
  case json::value_t::number_unsigned:
    return QString::number(value.get<quint64>());
  case json::value_t::number_float:
    return realText(value.get<double>());
  case json::value_t::boolean:
    return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  case json::value_t::null:
    return QStringLiteral("null");
  default:
    return QString::fromStdString(value.dump());
  }
}
