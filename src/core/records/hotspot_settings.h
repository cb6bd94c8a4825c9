#pragma once

#include <QString>
#include <QtGui/qrgb.h>
#include <nlohmann/json.hpp>

// The hotspot login page as the designer composes it. It is only ever sent, never read back:
// every visit of the designer starts from these defaults.
struct HotspotSettings {
  static constexpr QRgb kDefaultColor = 0xFF18FFFF;

  qint64 routerId = 0;
  int templateId = 0; // 0 the card, 1 the desktop window, 2 the HUD panel
  bool usernameOnly = true;
  QRgb primaryColor = kDefaultColor;
  QString welcomeText = defaultWelcomeText();
  QString contactPhone = defaultContactPhone();
  QString logoUrl; // as typed; the body carries it trimmed

  static QString defaultWelcomeText();
  static QString defaultContactPhone();

  // The install body: seven keys in their fixed order, every one always present.
  nlohmann::ordered_json toJson() const;
};

namespace HotspotColor {
// Eight lower-case hexadecimal digits, alpha first, without "#": 0xFFFF4081 gives "ffff4081".
QString toText(QRgb color);
} // namespace HotspotColor
