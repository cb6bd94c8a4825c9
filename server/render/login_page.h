#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halcyte::render {

struct HotspotDesign {
  int templateId = 0; // 0 VIP card, 1 window, 2 HUD panel
  bool usernameOnly = true;
  std::uint32_t argb = 0xFF18FFFF;
  std::string welcomeText;
  std::string contactPhone;
  std::string logoUrl;  // empty: a Wi-Fi symbol instead
  std::string loginUrl; // where the router takes the login form
};

// A self-contained page (inline styles, no scripts, no outside resources but the logo).
std::string renderLoginPage(const HotspotDesign &design);

std::string htmlEscape(std::string_view text);

} // namespace halcyte::render
