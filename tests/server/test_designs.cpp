// The card design and the hotspot login page over HTTPS: storage, the background picture and the
// page that the router serves.
#include "server_harness.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <regex>

namespace {

// Encodes one solid 64 by 40 picture in the named format. The result of save is not looked at: a
// format Qt has no writer for yields an empty array, and the GIF row in designRefusals_data tests
// for exactly that.
QByteArray pictureBytes(const char *format) {
  QImage image(64, 40, QImage::Format_RGB32);
  image.fill(QColor(0x10, 0xB9, 0x81));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

std::string base64(const QByteArray &bytes) {
  return bytes.toBase64().toStdString();
}

// The order counts. defaultDesign compares this list with the keys in the order the answer yields
// them, so an added, missing or moved field fails the test.
const std::vector<std::string> kPrintKeys = {
    "custom_title", "accent_color",  "show_password",    "show_logo",   "qr_enabled",
    "show_price",   "template_type", "background_image", "pos_title_x", "pos_title_y",
    "pos_user_x",   "pos_user_y",    "pos_pass_x",       "pos_pass_y",  "pos_qr_x",
    "pos_qr_y",     "pos_price_x",   "pos_price_y"};

// Texts with markup, and with a NUL byte, which the page leaves out.
Json hotspot(std::int64_t router, int templateId, bool usernameOnly) {
  using namespace std::string_literals;
  return {{"router_id", router},
          {"template_id", templateId},
          {"is_username_only", usernameOnly},
          {"primary_color", "ffff4081"},
          {"welcome_text", "<script>alert(\"x\")</script> &\0 'ahlan' $ACTION"s},
          {"contact_phone", "+20\0 100 <b>"s},
          {"logo_url", ""}};
}

} // namespace

class TestDesigns : public QObject {
  Q_OBJECT

  ServerProcess m_server;
  std::string m_token;
  // A second account, with a router of its own. It shows that designs are kept per account and
  // that a router of someone else is refused.
  OtherAccount m_other;

  // Asks the server again instead of trusting the answer to a save, so a comparison with it covers
  // what was really stored.
  Json storedDesign() { return m_server.get(kApi + "/print-settings", m_token).json["data"]; }

  // The picture behind an address that this server handed out.
  Answer fetch(const std::string &address) {
    // Only the path after the server's base is requested. An address that points elsewhere gives
    // an empty Answer and no request is made. No token is passed, so pictures have to load without
    // a session.
    if (!address.starts_with(m_server.base()))
      return {};
    return m_server.get(address.substr(m_server.base().size()));
  }

private Q_SLOTS:
  // Qt Test runs this first and skips the test functions if it fails, so they can count on a
  // running server and a token.
  void initTestCase() {
    QString why;
    QVERIFY2(m_server.start({}, &why), qPrintable(why));
    m_token = m_server.login();
    QVERIFY(!m_token.empty());
    m_other = addOtherAccount(m_server.databasePath(), "other", "other-pass");
  }

  // Has to come before the tests that save a design, because it expects the untouched defaults of
  // the account.
  void defaultDesign() {
    const Answer answer = m_server.get(kApi + "/print-settings", m_token);
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.success());
    std::vector<std::string> keys;
    for (const auto &item : answer.json["data"].items())
      keys.push_back(item.key());
    QCOMPARE(keys, kPrintKeys);
    const Json &data = answer.json["data"];
    QCOMPARE(data["custom_title"], "WiFi Card");
    QCOMPARE(data["accent_color"], "#C2410C");
    QVERIFY(data["background_image"].is_null());
    // A position must arrive as a decimal number. A whole number such as 1 in the JSON would fail
    // here, even though its value could be right.
    QVERIFY(data["pos_qr_x"].is_number_float());
  }

  void designRoundTrip() {
    // The title has blanks at both ends and must come back unchanged, so trimming it would fail.
    // The position 0.0 checks that the very edge is accepted. A null picture compares equal only
    // because none has been stored yet; after backgroundPicture the stored address would be
    // returned.
    Json design = {{"custom_title", "  كروت المقهى "},
                   {"accent_color", "#8B5CF6"},
                   {"show_password", false},
                   {"show_logo", true},
                   {"qr_enabled", true},
                   {"show_price", true},
                   {"template_type", "classic"},
                   {"background_image", nullptr},
                   {"pos_title_x", 0.0},
                   {"pos_title_y", 0.9},
                   {"pos_user_x", 0.25},
                   {"pos_user_y", 0.5},
                   {"pos_pass_x", 0.5},
                   {"pos_pass_y", 0.6},
                   {"pos_qr_x", 0.8},
                   {"pos_qr_y", 0.8},
                   {"pos_price_x", 0.3},
                   {"pos_price_y", 0.7}};
    const Answer saved = m_server.post(kApi + "/print-settings", design, m_token);
    QCOMPARE(saved.status, 200);
    QVERIFY(saved.success());
    QVERIFY(!saved.message().empty());
    QCOMPARE(storedDesign(), design);
    // Another account keeps its own design.
    const std::string other = m_server.login("other", "other-pass");
    // The other account still has the default colour, not the #8B5CF6 saved just above.
    QCOMPARE(m_server.get(kApi + "/print-settings", other).json["data"]["accent_color"], "#C2410C");
  }

  // Each row names one field and gives its bad value as JSON text. The quotes therefore matter:
  // 1.5 is parsed as a number, while "0.5" in quotes becomes a string and is refused for its type.
  void designRefusals_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("colour name") << "accent_color"
                                 << R"("red")";
    // The three-digit short form is valid in CSS, but only the full six digits are used for a
    // design.
    QTest::newRow("colour too short") << "accent_color"
                                      << R"("#FFF")";
    QTest::newRow("unknown layout") << "template_type"
                                    << R"("fancy")";
    QTest::newRow("position past the card") << "pos_user_x"
                                            << "1.5";
    QTest::newRow("position as text") << "pos_user_y"
                                      << R"("0.5")";
    QTest::newRow("flag as text") << "show_logo"
                                  << R"("true")";
    QTest::newRow("flag as number") << "qr_enabled"
                                    << "1";
    QTest::newRow("title as number") << "custom_title"
                                     << "5";
    QTest::newRow("picture not base64") << "background_image"
                                        << R"("not base64!")";
    // This is correct base64, so the refusal has to come from looking at the decoded bytes.
    QTest::newRow("picture of text")
        << "background_image" << QString("\"%1\"").arg(QByteArray("hello, world").toBase64());
    // The bytes begin with a genuine PNG signature and go on with rubbish. Checking the signature
    // alone would let them through.
    QTest::newRow("broken png") << "background_image"
                                << QString("\"%1\"").arg(
                                       QByteArray("\x89PNG\r\n\x1a\n garbage").toBase64());
    // Qt may be able to read GIF without being able to write it. When pictureBytes returns
    // nothing, a GIF header with filler stands in, and the row expects a refusal in both cases.
    QTest::newRow("gif") << "background_image"
                         << QString("\"%1\"").arg(pictureBytes("GIF").isEmpty()
                                                      ? QByteArray("GIF89a....").toBase64()
                                                      : pictureBytes("GIF").toBase64());
  }
  void designRefusals() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    const Json before = storedDesign();
    // Starting from the stored design and changing one field ties the refusal to that field.
    Json design = before;
    // A stored picture reads back as an address, not as base64, so it can't be sent again as it
    // is. Null leaves it alone, and a row about the picture overwrites this null on the next step.
    design["background_image"] = nullptr;
    design[key.toStdString()] = Json::parse(value.toStdString());
    const Answer answer = m_server.post(kApi + "/print-settings", design, m_token);
    QCOMPARE(answer.status, 422);
    QCOMPARE(answer.json["success"], false);
    QVERIFY(!answer.message().empty());
    QCOMPARE(storedDesign(), before);
  }

  void backgroundPicture() {
    const QByteArray png = pictureBytes("PNG");
    // Only two fields are sent. A save may leave out the rest, as the later ones in this test do
    // too.
    Answer saved = m_server.post(
        kApi + "/print-settings",
        {{"template_type", "custom_image"}, {"background_image", base64(png)}}, m_token);
    QVERIFY2(saved.success(), saved.body.c_str());
    const std::string first = saved.json["data"]["background_image"];
    // The answer holds an address in place of the base64 that was sent. The name is 32 hex digits
    // and the ending follows the picture format; regex_match must fit the whole string, so nothing
    // may follow the ending.
    QVERIFY(std::regex_match(
        first, std::regex(R"(https://127\.0\.0\.1:\d+/media/backgrounds/[0-9a-f]{32}\.png)")));
    QCOMPARE(storedDesign()["background_image"], first);
    Answer picture = fetch(first);
    QCOMPARE(picture.status, 200);
    QCOMPARE(picture.contentType, std::string("image/png"));
    // The picture is served byte for byte as uploaded, not encoded anew.
    QCOMPARE(QByteArray::fromStdString(picture.body), png);

    // null keeps the stored picture.
    saved = m_server.post(kApi + "/print-settings",
                          {{"custom_title", "x"}, {"background_image", nullptr}}, m_token);
    QCOMPARE(saved.json["data"]["background_image"], first);

    // A new picture replaces the old one, whose address stops working.
    saved = m_server.post(kApi + "/print-settings",
                          {{"background_image", base64(pictureBytes("JPEG"))}}, m_token);
    const std::string second = saved.json["data"]["background_image"];
    QVERIFY(second.ends_with(".jpg"));
    QCOMPARE(fetch(second).contentType, std::string("image/jpeg"));
    QCOMPARE(fetch(first).status, 404);
    // The PDF is requested while the JPEG is the background. The token travels in the address
    // here, unlike in the other calls.
    QVERIFY(!m_server.get(kApi + "/batches/D1-0001/pdf?token=" + m_token).body.empty());

    saved = m_server.post(kApi + "/print-settings", {{"background_image", ""}}, m_token);
    // After this save the field is null again and the picture's address must stop working, so the
    // file can't outlive its entry.
    QVERIFY(saved.json["data"]["background_image"].is_null());
    QCOMPARE(fetch(second).status, 404);
    // A path that climbs out of the pictures folder gets the same 404 as a picture that isn't
    // there.
    QCOMPARE(m_server.get("/media/backgrounds/../halcyte.db").status, 404);
  }

  void loginPage_data() {
    QTest::addColumn<int>("templateId");
    QTest::addColumn<bool>("usernameOnly");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("passwordLabel");
    QTest::newRow("VIP card, one code") << 0 << true << "INTERNET ACCESS"
                                        << "الرقم السري";
    QTest::newRow("VIP card, two fields") << 0 << false << "INTERNET ACCESS"
                                          << "الرقم السري";
    QTest::newRow("window, one code") << 1 << true << "Login.app"
                                      << "كلمة المرور";
    QTest::newRow("window, two fields") << 1 << false << "Login.app"
                                        << "كلمة المرور";
    QTest::newRow("HUD, one code") << 2 << true << "SYSTEM_AUTH"
                                   << "PIN";
    QTest::newRow("HUD, two fields") << 2 << false << "SYSTEM_AUTH"
                                     << "PIN";
  }
  void loginPage() {
    QFETCH(int, templateId);
    QFETCH(bool, usernameOnly);
    QFETCH(QString, marker);
    QFETCH(QString, passwordLabel);
    const Answer saved =
        m_server.post(kApi + "/hotspot-settings", hotspot(2, templateId, usernameOnly), m_token);
    QCOMPARE(saved.status, 200);
    QVERIFY(saved.success());
    QVERIFY(!saved.message().empty());
    const std::string address = saved.json["data"]["url"];
    QCOMPARE(address, m_server.base() + "/hotspot/2/login.html");

    const Answer page = m_server.get("/hotspot/2/login.html");
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.starts_with("text/html"));
    const QString html = QString::fromStdString(page.body);
    QVERIFY(html.contains(marker));
    QVERIFY(
        html.contains("<form name=\"login\" action=\"http://10.10.0.1/login\" method=\"post\">"));
    QCOMPARE(html.count(QStringLiteral("<input class=")), usernameOnly ? 1 : 2);
    QVERIFY(html.contains("name=\"username\""));
    QCOMPARE(html.contains("name=\"password\""), !usernameOnly);
    QCOMPARE(html.contains(passwordLabel), !usernameOnly);
    QVERIFY(html.contains("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; "
                          "&#39;ahlan&#39; $ACTION"));
    QVERIFY(!html.contains("<script"));
    QVERIFY(page.body.find('\0') == std::string::npos);
    QVERIFY(html.contains("+20 100 &lt;b&gt;"));
    QVERIFY(html.contains("href=\"tel:+20100\""));
    QVERIFY(html.contains("rgba(255,64,129,1.000)"));
    QVERIFY(!html.contains("<img"));
  }

  void loginPageLogo() {
    Json design = hotspot(1, 1, true);
    design["logo_url"] = "https://cdn.example.com/logo.png?a=1&b=2";
    QVERIFY(m_server.post(kApi + "/hotspot-settings", design, m_token).success());
    const QString html = QString::fromStdString(m_server.get("/hotspot/1/login.html").body);
    // The ampersand between the two parameters must be written as an entity inside the attribute.
    QVERIFY(html.contains("<img src=\"https://cdn.example.com/logo.png?a=1&amp;b=2\" alt=\"\">"));
    QVERIFY(html.contains("action=\"http://10.5.50.1/login\""));
  }

  // Values are JSON text again. The %1 is replaced in hotspotRefusals by the id of the other
  // account's router.
  void hotspotRefusals_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("foreign router") << "router_id"
                                    << "%1";
    QTest::newRow("unknown router") << "router_id"
                                    << "999999";
    QTest::newRow("router as text") << "router_id"
                                    << R"("2")";
    // The templates used by loginPage are 0 to 2, so 3 is the first number past them.
    QTest::newRow("unknown template") << "template_id"
                                      << "3";
    QTest::newRow("flag as number") << "is_username_only"
                                    << "1";
    QTest::newRow("colour with hash") << "primary_color"
                                      << R"("#ff18ffff")";
    // Six digits lack the opacity pair that the colour has to start with.
    QTest::newRow("colour too short") << "primary_color"
                                      << R"("18ffff")";
    // The raw string needs its own delimiter x, because the value itself contains a bracket
    // followed by a quote, which would end a plain one.
    QTest::newRow("script logo") << "logo_url"
                                 << R"x("javascript:alert(1)")x";
    // After parsing, the address contains a real quote, which would close the src attribute if it
    // were written out as it is.
    QTest::newRow("logo breaking out") << "logo_url"
                                       << R"("https://x.test/a.png\" onerror=\"x")";
    // 201 Arabic letters, each two bytes in UTF-8, so 402 bytes in all.
    QTest::newRow("welcome too long")
        << "welcome_text" << QString("\"%1\"").arg(QString(201, QChar(0x0627)));
  }
  void hotspotRefusals() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Router 3 is used by no other test. Its page must therefore still be missing at the end,
    // which shows that a refused design leaves no page behind.
    Json design = hotspot(3, 0, true);
    design[key.toStdString()] =
        Json::parse(value.replace("%1", QString::number(m_other.router)).toStdString());
    const Answer answer = m_server.post(kApi + "/hotspot-settings", design, m_token);
    QCOMPARE(answer.status, 422);
    QCOMPARE(answer.json["success"], false);
    QVERIFY(!answer.message().empty());
    QCOMPARE(m_server.get("/hotspot/3/login.html").status, 404);
  }

  // No test saves a design for router 4. The 404 has the JSON form of the API although the address
  // is that of a web page.
  void missingPage() {
    const Answer answer = m_server.get("/hotspot/4/login.html");
    QCOMPARE(answer.status, 404);
    QCOMPARE(answer.json["success"], false);
  }
};

// Runs without a GUI, which QImage doesn't need. The moc file is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDesigns)
#include "test_designs.moc"
