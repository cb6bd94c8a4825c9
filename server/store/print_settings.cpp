/*
 * Keeps an account's card design as one JSON text and fills its gaps from built-in defaults on
 * reading. Loading starts with the complete default object and copies stored values over it, so a
 * caller gets every key even from a partial row or none.
 */
#include "store/print_settings.h"

namespace halcyte::store {

nlohmann::ordered_json defaultPrintSettings() {
  // These keys also decide what loading accepts: a stored key that is absent here is dropped.
  return {{"custom_title", "WiFi Card"},
          {"accent_color", "#C2410C"},
          {"show_password", true},
          {"show_logo", false},
          {"qr_enabled", false},
          {"show_price", false},
          {"template_type", "default"},
          {"background_image", nullptr},
          {"pos_title_x", 0.5},
          {"pos_title_y", 0.1},
          {"pos_user_x", 0.5},
          {"pos_user_y", 0.4},
          {"pos_pass_x", 0.5},
          {"pos_pass_y", 0.6},
          {"pos_qr_x", 0.8},
          {"pos_qr_y", 0.8},
          {"pos_price_x", 0.2},
          {"pos_price_y", 0.8}};
}

PrintSettings loadPrintSettings(Connection &db, std::int64_t accountId) {
  PrintSettings settings{defaultPrintSettings(), std::nullopt};
  auto q = db.query("SELECT settings, background_file FROM print_settings WHERE account_id = ?",
                    accountId);
  if (!q.next())
    return settings;
  // With exceptions off, malformed text gives a discarded value instead of a throw; that is no
  // object, so the defaults stay.
  const auto stored = nlohmann::ordered_json::parse(q.text(0), nullptr, false);
  if (stored.is_object())
    for (auto &[key, value] : stored.items())
      if (settings.values.contains(key) && key != "background_image")
        settings.values[key] = value;
  settings.backgroundFile = q.optText(1);
  return settings;
}

void savePrintSettings(Connection &db, std::int64_t accountId, const PrintSettings &settings) {
  // account_id is the primary key, so a second save replaces the row.
  db.exec("INSERT INTO print_settings (account_id, settings, background_file) VALUES (?, ?, ?) "
          "ON CONFLICT (account_id) DO UPDATE SET settings = excluded.settings, "
          "background_file = excluded.background_file",
          accountId, settings.values.dump(), settings.backgroundFile);
}

} // namespace halcyte::store
