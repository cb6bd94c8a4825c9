#pragma once

#include <QPointF>
#include <QString>
#include <QtGui/qrgb.h>
#include <nlohmann/json.hpp>

#include <optional>

// The account's print-card design as the card designer edits it. Reading never throws: a key
// that is missing, null or of an unexpected type keeps the default.
struct PrintSettings {
  QString customTitle = QStringLiteral("WiFi Card");
  QRgb accentColor = 0xFFC2410C;
  bool showPassword = true;
  bool showLogo = false;
  bool qrEnabled = false;
  bool showPrice = false;
  QString templateType = QStringLiteral("default");
  // The address of the picture the server keeps; empty means none. It is only ever read: the
  // body carries a freshly picked picture or null.
  QString backgroundImage;
  // Top-left corners of the custom-image layout's elements, as fractions of the card's size.
  QPointF titlePosition{0.5, 0.1};
  QPointF userPosition{0.5, 0.4};
  QPointF passwordPosition{0.5, 0.6};
  QPointF qrPosition{0.8, 0.8};
  QPointF pricePosition{0.2, 0.8};

  // `data` is the "data" member of the server's answer; anything but an object gives defaults.
  static PrintSettings fromJson(const nlohmann::ordered_json &data);

  // The stored body: all eighteen keys in their fixed order, positions as reals, and
  // "background_image" the picked picture's Base64 text or null.
  nlohmann::ordered_json toJson(const std::optional<QString> &pickedPicture) const;
};

namespace CardColor {
// "#C2410C", "c2410c" and "80C2410C" style texts: every '#' dropped, six digits get full opacity
// in front. Nothing when the rest is not one to eight hexadecimal digits.
std::optional<QRgb> parse(const QString &text);
// "#" and six upper-case digits, red, green, blue; opacity is dropped.
QString toHex(QRgb color);
} // namespace CardColor
