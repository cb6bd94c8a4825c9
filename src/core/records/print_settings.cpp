/*
 * Converts the card design between the server's JSON and the struct. Reading starts from a struct
 * full of defaults and lets small helpers overwrite a field only when its key holds the right
 * type; writing fills one object key by key, and ordered_json keeps that insertion order. The
 * stored picture address is read but not written back, since the body carries the picture passed
 * in or null. Colours go through CardColor both ways, and lose their opacity on the way out.
 */
#include "core/records/print_settings.h"

using json = nlohmann::ordered_json;

namespace {

// Folds a null value into a missing key, so callers test one pointer. It points into `object` and
// must not outlive it.
const json *member(const json &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null())
    return nullptr;
  return &*it;
}

void readString(const json &object, const char *key, QString &target) {
  if (const json *value = member(object, key); value && value->is_string())
    target = QString::fromStdString(value->get_ref<const std::string &>());
}

void readBool(const json &object, const char *key, bool &target) {
  if (const json *value = member(object, key); value && value->is_boolean())
    target = value->get<bool>();
}

void readReal(const json &object, const char *key, qreal &target) {
  if (const json *value = member(object, key); value && value->is_number())
    target = value->get<double>();
}

// Seeds both coordinates from the current target, so a missing or non-numeric one keeps its
// default: a title with only x = 0.3 sent ends at (0.3, 0.1).
void readPosition(const json &object, const char *xKey, const char *yKey, QPointF &target) {
  qreal x = target.x();
  qreal y = target.y();
  readReal(object, xKey, x);
  readReal(object, yKey, y);
  target = QPointF(x, y);
}

int hexDigit(QChar c) {
  if (c >= u'0' && c <= u'9')
    return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f')
    return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F')
    return c.unicode() - u'A' + 10;
  return -1;
}

// Always a JSON real, so 0 goes out as 0.0 and never as an integer.
json real(qreal value) {
  return json(static_cast<double>(value));
}

} // namespace

PrintSettings PrintSettings::fromJson(const json &data) {
  PrintSettings s;
  if (!data.is_object())
    return s;
  readString(data, "custom_title", s.customTitle);
  if (const json *value = member(data, "accent_color"); value && value->is_string()) {
    if (const auto color = CardColor::parse(QString::fromStdString(value->get<std::string>())))
      s.accentColor = *color;
  }
  readBool(data, "show_password", s.showPassword);
  readBool(data, "show_logo", s.showLogo);
  readBool(data, "qr_enabled", s.qrEnabled);
  readBool(data, "show_price", s.showPrice);
  readString(data, "template_type", s.templateType);
  readString(data, "background_image", s.backgroundImage);
  // The positions travel together: without the title's x none of them counts.
  if (member(data, "pos_title_x")) {
    // The gate asks only for a non-null value, so a pos_title_x holding text keeps the title's
    // default x yet still lets the other nine coordinates be read.
    readPosition(data, "pos_title_x", "pos_title_y", s.titlePosition);
    readPosition(data, "pos_user_x", "pos_user_y", s.userPosition);
    readPosition(data, "pos_pass_x", "pos_pass_y", s.passwordPosition);
    readPosition(data, "pos_qr_x", "pos_qr_y", s.qrPosition);
    readPosition(data, "pos_price_x", "pos_price_y", s.pricePosition);
  }
  return s;
}

json PrintSettings::toJson(const std::optional<QString> &pickedPicture) const {
  json body = json::object();
  body["custom_title"] = customTitle.toStdString();
  body["accent_color"] = CardColor::toHex(accentColor).toStdString();
  body["show_password"] = showPassword;
  body["show_logo"] = showLogo;
  body["qr_enabled"] = qrEnabled;
  body["show_price"] = showPrice;
  body["template_type"] = templateType.toStdString();
  body["background_image"] = pickedPicture ? json(pickedPicture->toStdString()) : json(nullptr);
  body["pos_title_x"] = real(titlePosition.x());
  body["pos_title_y"] = real(titlePosition.y());
  body["pos_user_x"] = real(userPosition.x());
  body["pos_user_y"] = real(userPosition.y());
  body["pos_pass_x"] = real(passwordPosition.x());
  body["pos_pass_y"] = real(passwordPosition.y());
  body["pos_qr_x"] = real(qrPosition.x());
  body["pos_qr_y"] = real(qrPosition.y());
  body["pos_price_x"] = real(pricePosition.x());
  body["pos_price_y"] = real(pricePosition.y());
  return body;
}

std::optional<QRgb> CardColor::parse(const QString &text) {
  QString digits = text;
  digits.remove(QLatin1Char('#'));
  if (digits.size() == 6)
    digits.prepend(QStringLiteral("FF"));
  // Eight digits of four bits fill the 32-bit value exactly; a ninth would push the first out.
  // Only six-digit texts get opacity added, so "F00" gives 0x00000F00, with alpha 0.
  if (digits.isEmpty() || digits.size() > 8)
    return std::nullopt;
  QRgb value = 0;
  for (const QChar c : std::as_const(digits)) {
    const int digit = hexDigit(c);
    if (digit < 0)
      return std::nullopt;
    value = (value << 4) | QRgb(digit);
  }
  return value;
}

QString CardColor::toHex(QRgb color) {
  // The mask drops alpha and the width of six keeps leading zeros: 0xFF00410C gives "#00410C".
  return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}
