/*
 * Keeps the design of an account's printed cards and the hotspot login pages of its routers, and
 * serves the stored pictures and pages without a session. A database row and a file belong
 * together in both cases, and the order of steps keeps them matched when one fails. A new picture
 * is written under a fresh name before its row, removed again if the row is not stored, and the
 * old picture goes only after the commit. A login page is written while the transaction for its
 * row is still open.
 */
#include "app/settings.h"
#include "render/login_page.h"
#include "routes/files.h"
#include "routes/routes.h"
#include "store/accounts.h"
#include "store/print_settings.h"
#include "store/secrets.h"

#include <QByteArray>
#include <QImage>

#include <sodium.h>

#include <cstdio>
#include <filesystem>
#include <regex>

namespace halcyte::routes {

namespace {

const std::string kMediaPath = "/media/backgrounds/";

// The directory on disk behind kMediaPath. It ends with a slash because callers append the bare
// file name.
std::string backgroundDir(const http::Call &call) {
  return call.services.settings.dataDir + "/media/backgrounds/";
}

// Only the file name is stored. The full address is put together for each answer, so a changed
// publicBase needs no change to stored rows; without a picture the client gets null.
Json settingsAnswer(const http::Call &call, const store::PrintSettings &settings) {
  Json values = settings.values;
  values["background_image"] =
      settings.backgroundFile
          ? Json(call.services.publicBase + kMediaPath + *settings.backgroundFile)
          : Json();
  return values;
}

void getPrintSettings(http::Call &call) {
  http::sendOk(call.res,
               {{"data", settingsAnswer(call, store::loadPrintSettings(call.db, call.accountId))}});
}

// Decodes and checks an uploaded picture; answers its file extension.
std::string checkPicture(const std::string &base64, std::string &bytes) {
  // Four characters carry three bytes, and the extra 3 cover a last incomplete group: 10
  // characters give 10 / 4 * 3 + 3 = 9, enough for the 7 bytes they can hold. The buffer is cut to
  // the true length after decoding.
  bytes.resize(base64.size() / 4 * 3 + 3);
  size_t length = 0;
  const char *end = nullptr;
  // Line breaks inside the text are skipped. Because an end pointer is passed, libsodium reports
  // success even when it stops at a foreign character, so the comparison with the end of the text
  // is what catches trailing rubbish.
  if (sodium_base642bin(reinterpret_cast<unsigned char *>(bytes.data()), bytes.size(),
                        base64.data(), base64.size(), "\r\n", &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != base64.data() + base64.size())
    http::refuse(422, "الصورة المرفوعة ليست بصيغة Base64 صحيحة");
  bytes.resize(length);
  std::string extension;
  // rfind with position 0 tests only the start of the data. The type is taken from these first
  // bytes, and the extension chosen here later decides the content type in backgroundPicture.
  if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0)
    extension = ".png";
  else if (bytes.rfind("\xFF\xD8\xFF", 0) == 0)
    extension = ".jpg";
  else
    http::refuse(422, "الصورة يجب أن تكون بصيغة PNG أو JPEG");
  QImage image;
  // A right beginning does not make a readable picture, so it is decoded in full once. fromRawData
  // does not copy, which is fine here because bytes outlives the call.
  if (!image.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<int>(bytes.size()))))
    http::refuse(422, "تعذر قراءة الصورة المرفوعة");
  return extension;
}

void storePrintSettings(http::Call &call) {
  const Json body = call.body(http::kMaxPictureBody);
  http::Fields fields(body);
  // Gathers only the fields that were sent, each already checked. Fields left out are missing from
  // the patch and so keep their stored values when it is merged below.
  Json patch = Json::object();
  if (fields.has("custom_title"))
    patch["custom_title"] = fields.string("custom_title", 60);
  if (fields.has("accent_color")) {
    // Six or eight hex digits with or without "#", hence the limit of 9 characters. The text is
    // stored as it was sent, so readers must cope with both forms.
    static const std::regex colour("#?([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})");
    const std::string text = fields.string("accent_color", 9);
    if (!std::regex_match(text, colour))
      http::refuse(422, "صيغة اللون غير صحيحة (مثال: #C2410C)");
    patch["accent_color"] = text;
  }
  for (const char *key : {"show_password", "show_logo", "qr_enabled", "show_price"})
    if (fields.has(key))
      patch[key] = fields.boolean(key);
  if (fields.has("template_type")) {
    const std::string layout = fields.string("template_type", 16);
    if (layout != "default" && layout != "classic" && layout != "custom_image")
      http::refuse(422, "نوع القالب غير معروف");
    patch["template_type"] = layout;
  }
  // Positions are fractions from 0 to 1, not pixels or millimetres.
  for (const char *key : {"pos_title_x", "pos_title_y", "pos_user_x", "pos_user_y", "pos_pass_x",
                          "pos_pass_y", "pos_qr_x", "pos_qr_y", "pos_price_x", "pos_price_y"})
    if (fields.has(key))
      patch[key] = fields.number(key, 0.0, 1.0, "مواضع العناصر يجب أن تكون بين 0 و 1");

  // null keeps the stored picture (the client sends null when none was picked), "" removes it.
  const bool replacePicture = !fields.isNull("background_image");
  // Stays empty when the client sends "", and assigning it below is then what removes the picture
  // from the settings.
  std::optional<std::string> newFile;
  if (replacePicture) {
    const std::string text = fields.string("background_image", http::kMaxPictureBody);
    if (!text.empty()) {
      std::string bytes;
      // checkPicture also fills bytes, which the next line writes. The name has to fit the picture
      // route, 32 lower-case hex digits and .png or .jpg, or the file could not be fetched. A
      // fresh name for each upload means the picture in use is not overwritten before the commit.
      newFile = store::randomHex(16) + checkPicture(text, bytes);
      if (const int error = writeFileAtomically(backgroundDir(call) + *newFile, bytes))
        refuseUnwritten(error, "a background picture");
    }
  }

  std::optional<std::string> oldFile;
  store::PrintSettings settings;
  try {
    // The stored settings are loaded inside the transaction that saves them, so the patch is
    // merged into the state this transaction sees.
    store::Transaction tx(call.db);
    settings = store::loadPrintSettings(call.db, call.accountId);
    for (auto &[key, value] : patch.items())
      settings.values[key] = value;
    if (replacePicture) {
      // Remembered for removal after the commit. It is set only when the picture is replaced or
      // removed, so a request that leaves the picture alone deletes nothing.
      oldFile = settings.backgroundFile;
      settings.backgroundFile = newFile;
    }
    store::savePrintSettings(call.db, call.accountId, settings);
    tx.commit();
  } catch (...) {
    // Not stored, so the new picture belongs to nothing.
    if (newFile) {
      // The form of remove that takes an error code does not throw, so the failure that led here
      // is the one passed on by the rethrow.
      std::error_code ignored;
      std::filesystem::remove(backgroundDir(call) + *newFile, ignored);
    }
    throw;
  }
  // Deleting before the commit could leave the stored row naming a file that is gone. A failed
  // deletion is ignored, as the new settings already hold and only a stray file remains.
  if (oldFile) {
    std::error_code ignored;
    std::filesystem::remove(backgroundDir(call) + *oldFile, ignored);
  }
  http::sendOk(call.res, {{"message", "تم حفظ تصميم الكروت بنجاح"},
                          {"data", settingsAnswer(call, settings)}});
}

void backgroundPicture(http::Call &call) {
  // The route pattern admits just 32 hex digits and one of two extensions, so the name cannot hold
  // a slash or "..". A wider pattern would need a check here.
  const std::string name = call.pathPart(1);
  const auto bytes = readFile(backgroundDir(call) + name);
  if (!bytes)
    http::refuse(404, "الصورة غير موجودة");
  // Tells the browser to keep to the declared type and not to guess another from the content.
  call.res.set_header("X-Content-Type-Options", "nosniff");
  call.res.set_content(*bytes, name.ends_with(".png") ? "image/png" : "image/jpeg");
}

// Exactly eight hex digits, alpha first, so std::stoul cannot throw and the value fits 32 bits:
// "ff18ffff" gives 0xFF18FFFF. Unlike accent_color, a leading "#" is refused.
std::uint32_t parseArgb(const std::string &text) {
  static const std::regex argb("[0-9A-Fa-f]{8}");
  if (!std::regex_match(text, argb))
    http::refuse(422, "صيغة اللون غير صحيحة (مثال: ff18ffff)");
  return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

// One page for each router, so installing again replaces the page before. The id is a number,
// which keeps the path inside the hotspot directory.
std::string hotspotFile(const http::Call &call, std::int64_t routerId) {
  return call.services.settings.dataDir + "/hotspot/" + std::to_string(routerId) + "/login.html";
}

void installHotspotPage(http::Call &call) {
  const Json body = call.body();
  http::Fields fields(body);
  const std::int64_t routerId =
      fields.integer("router_id", 1, INT64_MAX, "الراوتر المحدد غير موجود في حسابك");
  std::string loginUrl;
  {
    // Proves ownership and fetches the login address in one step. The address comes from the
    // router's row, not from the request.
    auto q = call.db.query("SELECT login_url FROM routers WHERE id = ? AND account_id = ?",
                           routerId, call.accountId);
    if (!q.next())
      http::refuse(422, "الراوتر المحدد غير موجود في حسابك");
    loginUrl = q.text(0);
  }
  render::HotspotDesign design;
  design.templateId =
      static_cast<int>(fields.integer("template_id", 0, 2, "القالب المختار غير معروف"));
  design.usernameOnly = fields.boolean("is_username_only");
  design.argb = parseArgb(fields.string("primary_color", 8));
  design.welcomeText = fields.string("welcome_text", 200);
  design.contactPhone = fields.string("contact_phone", 32);
  design.logoUrl = http::trim(fields.string("logo_url", 500));
  // Spaces, quotes, angle brackets and backslashes are kept out, and other schemes do not match.
  // An empty address is allowed and skips this test.
  static const std::regex web(R"(https?://[^\s"'<>\\]+)", std::regex::icase);
  if (!design.logoUrl.empty() && !std::regex_match(design.logoUrl, web))
    http::refuse(422, "رابط اللوجو يجب أن يبدأ بـ http:// أو https://");
  design.loginUrl = loginUrl;

  // The record is written first and kept only once the page is: a full disk leaves both as
  // they were.
  store::Transaction tx(call.db);
  // Each router has one row: a second install updates it, with the request body as sent for its
  // settings.
  call.db.exec("INSERT INTO hotspot_pages (router_id, settings, installed_at) VALUES (?, ?, ?) "
               "ON CONFLICT (router_id) DO UPDATE SET settings = excluded.settings, "
               "installed_at = excluded.installed_at",
               routerId, body.dump(), store::isoNow());
  // A write error ends the request before the commit below, so the row is not kept either.
  if (const int error =
          writeFileAtomically(hotspotFile(call, routerId), render::renderLoginPage(design)))
    refuseUnwritten(error, "a login page");
  tx.commit();
  http::sendOk(call.res, {{"message", "تم تثبيت صفحة الهوت سبوت على الراوتر بنجاح"},
                          {"data",
                           {{"router_id", routerId},
                            {"url", call.services.publicBase + "/hotspot/" +
                                        std::to_string(routerId) + "/login.html"}}}});
}

void hotspotPage(http::Call &call) {
  std::int64_t routerId = 0;
  try {
    routerId = std::stoll(call.pathPart(1));
  } catch (const std::exception &) {
    http::refuse(404, "الصفحة غير موجودة");
  }
  // Serves the file as it was installed, without asking the database; later changes to the
  // router's row show only after a new install.
  const auto page = readFile(hotspotFile(call, routerId));
  if (!page)
    http::refuse(404, "الصفحة غير موجودة");
  // The page shows the account's own texts and a logo from any address; were something to slip
  // through the escaping, the browser still runs no script and lets no other site frame it.
  call.res.set_header("Content-Security-Policy",
                      "default-src 'none'; img-src http: https:; style-src 'unsafe-inline'; "
                      "base-uri 'none'; frame-ancestors 'none'");
  call.res.set_header("X-Content-Type-Options", "nosniff");
  call.res.set_header("X-Frame-Options", "DENY");
  call.res.set_content(*page, "text/html; charset=utf-8");
}

// Answers writing methods on the two public read-only paths with 405, so the client learns that
// the path exists but takes only GET and HEAD.
void onlyRead(http::Call &call) {
  call.res.set_header("Allow", "GET, HEAD");

  http::refuse(405, "طريقة الطلب غير مسموحة لهذا المسار");
}

} // namespace

void addDesignRoutes(http::Api &api) {
  api.get(kPrefix + "/print-settings", getPrintSettings);
  api.post(kPrefix + "/print-settings", storePrintSettings);
  // Group 1 spans the whole file name with its extension, which is what backgroundPicture reads.
  // The inner group names the two extensions checkPicture can return.
  api.get(kMediaPath + R"(([0-9a-f]{32}\.(png|jpg)))", backgroundPicture, http::Access::Public);
  api.post(kPrefix + "/hotspot-settings", installHotspotPage);
  api.get(R"(/hotspot/(\d{1,18})/login.html)", hotspotPage, http::Access::Public);
  // These patterns repeat those of the two public GET routes above and have to be changed together
  // with them.
  for (const std::string &pattern : {kMediaPath + R"(([0-9a-f]{32}\.(png|jpg)))",
                                     std::string(R"(/hotspot/(\d{1,18})/login.html)")}) {
    api.post(pattern, onlyRead, http::Access::Public);
    api.put(pattern, onlyRead, http::Access::Public);
    api.del(pattern, onlyRead, http::Access::Public);
    api.patch(pattern, onlyRead, http::Access::Public);
    api.options(pattern, onlyRead, http::Access::Public);
  }
}

} // namespace halcyte::routes
