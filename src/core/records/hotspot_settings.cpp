/*
 * Supplies the default texts of the login page and turns the edited page into the JSON body that
 * installs it, with the colour written as text by HotspotColor.
 */
#include "core/records/hotspot_settings.h"

#include "core/build_settings.h"

namespace {
using json = nlohmann::ordered_json;
} // namespace

QString HotspotSettings::defaultWelcomeText() {
  return QStringLiteral("أهلاً وسهلاً بك في شبكتنا");
}

QString HotspotSettings::defaultContactPhone() {
  return QString::fromUtf8(BuildSettings::defaultContactPhone);
}

json HotspotSettings::toJson() const {
  json body = json::object();
  body["router_id"] = routerId;
  body["template_id"] = templateId;
  body["is_username_only"] = usernameOnly;
  body["primary_color"] = HotspotColor::toText(primaryColor).toStdString();
  body["welcome_text"] = welcomeText.toStdString();
  body["contact_phone"] = contactPhone.toStdString();
  body["logo_url"] = logoUrl.trimmed().toStdString();
  return body;
}

QString HotspotColor::toText(QRgb color) {
  // Padding to eight digits keeps a low alpha visible: 0x00FF4081 gives "00ff4081", not "ff4081".
  return QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toLower();
}
