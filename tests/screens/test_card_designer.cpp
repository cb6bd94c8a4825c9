// The logic of the card designer against a scripted server: what a load answer turns into, the
// exact body a save sends, the save notices and guard, and the picture choice.
#include "core/api_service.h"
#include "screens/card_designer/card_designer_screen.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using json = nlohmann::ordered_json;

namespace {

// Runs a CardDesignerScreen against a server with scripted answers and checks its state, its
// notices and the requests it sends. A typical test routes a GET answer, awaits `_load()`, may
// change the design, then routes a POST answer, awaits `_save()` and compares the recorded body.
// Bodies are compared as bytes, so key order and number format count as much as the values. One
// fixture serves the whole class and is reset before each test, so routes and answers have to be
// set up inside the test that needs them.
const QByteArray kPath = "/api/mobile/v1/print-settings";

// What a save sends from the initial state, byte for byte.
const QByteArray kDefaultBody = fixture(QStringLiteral("card_design_default.json"));

// The default body with some values replaced; the key order stays the fixed one.
QByteArray defaultBodyWith(const json &changes) {
  // ordered_json keeps insertion order, so assigning to an existing key replaces its value in
  // place. A key that the default body lacks would be appended at the end instead.
  json body = json::parse(kDefaultBody.toStdString());
  for (const auto &[key, value] : changes.items())
    body[key] = value;
  // `dump()` without arguments writes compact JSON. The default body has to be in the same form,
  // because failedLoadIsSilent compares it directly with a dumped `saveBody()`.
  return QByteArray::fromStdString(body.dump());
}

// Starting state for the picture choice tests: with an address already stored, they can tell
// whether a choice cleared it or left it alone.
const json kWithStoredPicture = {{"template_type", "custom_image"},
                                 {"background_image", "https://x.example/a.png"}};

QByteArray answer(const json &object) {
  return QByteArray::fromStdString(object.dump());
}

// A successful load answer carrying `data`.
QByteArray stored(const json &data) {
  return answer({{"success", true}, {"data", data}});
}

} // namespace

class CardDesignerTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  QTemporaryDir m_dir;

  // The GET route has to be in place before `_load()` asks for it. The load stays in the server's
  // request log, so a test that counts requests must include it or clear the log first.
  std::unique_ptr<CardDesignerScreen> loadedScreen(const QByteArray &answer) {
    m_fixture.server.route("GET", kPath, ScriptedResponse::json(200, answer));
    auto screen = m_fixture.make<CardDesignerScreen>();
    awaitTask(screen->_load());
    return screen;
  }

private Q_SLOTS:
  void initTestCase() {
    // A failed check in initTestCase makes QtTest skip all the tests, so none of them runs without
    // a server or a temporary directory.
    QVERIFY(m_fixture.start());
    QVERIFY(m_dir.isValid());
  }
  // QtTest calls this before every data row as well as every plain test. The notice counts below
  // rely on it, since they expect a history that starts empty.
  void init() { m_fixture.reset(); }

  void colorText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // QtTest wants each streamed value to have exactly the column's type, hence the u suffixes:
    // 0x00000FFF or 0 without one would be an int and not fit this column.
    QTest::addColumn<uint>("argb");
    QTest::addColumn<QString>("written");
    QTest::newRow("with #") << "#C2410C" << true << 0xFFC2410Cu << "#C2410C";
    QTest::newRow("without #") << "C2410C" << true << 0xFFC2410Cu << "#C2410C";
    QTest::newRow("lower case") << "0f2027" << true << 0xFF0F2027u << "#0F2027";
    QTest::newRow("every # removed") << "##0f#2027" << true << 0xFF0F2027u << "#0F2027";
    // Eight digits are read as AARRGGBB, so 80 is the alpha. Writing drops it, and the text read
    // back would give the opaque 0xFFC2410C.
    QTest::newRow("half opacity, written opaque") << "80C2410C" << true << 0x80C2410Cu << "#C2410C";
    // Three digits are not expanded as in CSS. The value 0x00000FFF has alpha 00, red 00, green 0F
    // and blue FF, which is written as #000FFF.
    QTest::newRow("short text is the number itself") << "FFF" << true << 0x00000FFFu << "#000FFF";
    QTest::newRow("not hexadecimal") << "#GG0000" << false << 0u << "";
    QTest::newRow("empty") << "#" << false << 0u << "";
    // Ten hexadecimal digits do not fit into 32 bits, so the text is rejected rather than cut to
    // eight digits.
    QTest::newRow("too long") << "FFC2410C00" << false << 0u << "";
  }
  void colorText() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(uint, argb);
    QFETCH(QString, written);
    const QColor color = CardDesignerScreen::_parseColor(text);
    QCOMPARE(color.isValid(), valid);
    // Rows with an invalid colour carry only fillers in the last two columns, so those are not
    // compared.
    if (valid) {
      // `rgba()` is needed here because QColor's `rgb()` reports full opacity whatever the alpha
      // is, which would hide the 0x80 and 0x00 cases.
      QCOMPARE(color.rgba(), QRgb(argb));
      QCOMPARE(CardDesignerScreen::_colorToHex(color), written);
    }
  }

  // A load answer becomes the state that the next save would send.
  void loadAnswer_data() {
    QTest::addColumn<QByteArray>("answer");
    // The body of a following save stands for the whole loaded state, so a field that a load
    // changes by mistake shows up even if the row is about another one.
    QTest::addColumn<QByteArray>("savedBody");
    QTest::addColumn<uint>("accent");
    QTest::addColumn<int>("markedSwatch");
    QTest::addColumn<QString>("storedAddress");
    const uint initialAccent = 0xFFC2410Cu;

    QTest::newRow("empty data gives the initial state")
        << stored(json::object()) << kDefaultBody << initialAccent << 0 << "";
    // A null counts as absent. With pos_title_x null the whole group of positions is skipped, so
    // the 0.1 for pos_user_x does not reach the saved body.
    QTest::newRow("nulls keep the defaults") << stored({{"custom_title", nullptr},
                                                        {"accent_color", nullptr},
                                                        {"show_password", nullptr},
                                                        {"template_type", nullptr},
                                                        {"background_image", nullptr},
                                                        {"pos_title_x", nullptr},
                                                        {"pos_user_x", 0.1}})
                                             << kDefaultBody << initialAccent << 0 << "";
    QTest::newRow("colour without a hash marks no swatch")
        << stored({{"accent_color", "0f2027"}}) << defaultBodyWith({{"accent_color", "#0F2027"}})
        << 0xFF0F2027u << -1 << "";
    QTest::newRow("lower-case preset marks the first swatch")
        << stored({{"accent_color", "c2410c"}}) << kDefaultBody << initialAccent << 0 << "";
    // The accent keeps its alpha of 0x80 and therefore equals no swatch, giving -1. The saved text
    // has no alpha, so it still becomes #06B6D2.
    QTest::newRow("translucent preset is another colour")
        << stored({{"accent_color", "8006B6D2"}}) << defaultBodyWith({{"accent_color", "#06B6D2"}})
        << 0x8006B6D2u << -1 << "";
    // pos_title_x decides whether any position is read: without it the valid 0.1, 0.2 and 0.7 are
    // all ignored.
    QTest::newRow("positions need the x of the title")
        << stored({{"pos_user_x", 0.1}, {"pos_user_y", 0.2}, {"pos_price_x", 0.7}}) << kDefaultBody
        << initialAccent << 0 << "";
    // The integers 0 and 1 must come back as 0.0 and 1.0, and the title keeps its spaces. The 1.5
    // passes unchanged, so a load does not clamp as a drag does. The stored address is kept on the
    // screen but is not part of the expected body, and unknown keys are dropped.
    QTest::newRow("every value, integers read as reals")
        << stored({{"custom_title", " كرت  "},
                   {"accent_color", "#3b82f6"},
                   {"show_password", false},
                   {"show_logo", true},
                   {"qr_enabled", true},
                   {"show_price", true},
                   {"template_type", "custom_image"},
                   {"background_image", "https://files.example/bg.png"},
                   {"pos_title_x", 0},
                   {"pos_title_y", 1},
                   {"pos_user_x", 0.25},
                   {"pos_user_y", 0.5},
                   {"pos_pass_x", 0.3},
                   {"pos_pass_y", 0.65},
                   {"pos_qr_x", 0.75},
                   {"pos_qr_y", 0.7},
                   {"pos_price_x", 0.1},
                   {"pos_price_y", 1.5},
                   {"extra", "ignored"}})
        << defaultBodyWith({{"custom_title", " كرت  "},
                            {"accent_color", "#3B82F6"},
                            {"show_password", false},
                            {"show_logo", true},
                            {"qr_enabled", true},
                            {"show_price", true},
                            {"template_type", "custom_image"},
                            {"pos_title_x", 0.0},
                            {"pos_title_y", 1.0},
                            {"pos_user_x", 0.25},
                            {"pos_user_y", 0.5},
                            {"pos_pass_x", 0.3},
                            {"pos_pass_y", 0.65},
                            {"pos_qr_x", 0.75},
                            {"pos_qr_y", 0.7},
                            {"pos_price_x", 0.1},
                            {"pos_price_y", 1.5}})
        << 0xFF3B82F6u << 6 << "https://files.example/bg.png";
    // The text "0.3" for pos_title_x is not null, so the positions are read, though that value
    // itself falls back to its default. Of the others only pos_title_y is a number, and it is the
    // single change in the expected body.
    QTest::newRow("unexpected types keep the defaults")
        << stored({{"custom_title", 5},
                   {"accent_color", "orange"},
                   {"show_password", 0},
                   {"show_logo", "yes"},
                   {"template_type", json::array({"classic"})},
                   {"background_image", 7},
                   {"pos_title_x", "0.3"},
                   {"pos_title_y", 0.3},
                   {"pos_user_x", true}})
        << defaultBodyWith({{"pos_title_y", 0.3}}) << initialAccent << 0 << "";
    QTest::newRow("data that is not an object")
        << answer({{"success", true}, {"data", json::array({1, 2})}}) << kDefaultBody
        << initialAccent << 0 << "";
    // The status is 200 and the data is usable, yet the title "X" must not be taken: the success
    // flag decides, not the status.
    QTest::newRow("refusal keeps the defaults")
        << answer({{"success", false}, {"data", {{"custom_title", "X"}}}}) << kDefaultBody
        << initialAccent << 0 << "";
    QTest::newRow("success that is not the boolean true")
        << answer({{"success", "true"}, {"data", {{"custom_title", "X"}}}}) << kDefaultBody
        << initialAccent << 0 << "";
  }
  void loadAnswer() {
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, savedBody);
    QFETCH(uint, accent);
    QFETCH(int, markedSwatch);
    QFETCH(QString, storedAddress);

    auto screen = m_fixture.make<CardDesignerScreen>();
    // A new screen already reports loading before `_load()` has been called.
    QVERIFY(screen->loading());
    m_fixture.server.route("GET", kPath, ScriptedResponse::json(200, answer));
    awaitTask(screen->_load());

    QVERIFY(!screen->loading());
    QCOMPARE(screen->accentColor().rgba(), QRgb(accent));
    QCOMPARE(screen->selectedPresetIndex(), markedSwatch);
    QCOMPARE(screen->storedPictureAddress(), storedAddress);
    QVERIFY(!screen->hasPickedPicture());
    QVERIFY(m_fixture.notices.history().isEmpty());

    // The load has finished by now, so the save is the last request the server records and its
    // body is the one to compare.
    m_fixture.server.route("POST", kPath, ScriptedResponse::json(200, R"({"success":true})"));
    awaitTask(screen->_save());
    QCOMPARE(m_fixture.server.lastRequest().body, savedBody);
  }

  void failedLoadIsSilent_data() {
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<ScriptedResponse>("response");
    QTest::newRow("no token") << false << ScriptedResponse::json(200, R"({"success":true})");
    QTest::newRow("404 refusal") << true
                                 << ScriptedResponse::json(404,
                                                           R"({"success":false,"message":"none"})");
    QTest::newRow("html error page")
        << true << ScriptedResponse::text(500, "<html>oops</html>", "text/html");
    QTest::newRow("connection dropped") << true << ScriptedResponse{.dropConnection = true};
  }
  void failedLoadIsSilent() {
    QFETCH(bool, withToken);
    QFETCH(ScriptedResponse, response);
    // The token must be gone before `_load()` runs. The last check of this test then shows that
    // the load gave up without sending a request.
    if (!withToken)
      awaitTask(ApiService::removeToken());
    m_fixture.server.route("GET", kPath, response);
    auto screen = m_fixture.make<CardDesignerScreen>();
    awaitTask(screen->_load());
    QVERIFY(!screen->loading());
    QVERIFY(m_fixture.notices.history().isEmpty());
    // Reads `saveBody()` instead of saving, because a save without a token sends no body that
    // could be compared.
    QCOMPARE(QByteArray::fromStdString(screen->saveBody().dump()), kDefaultBody);
    if (!withToken)
      QCOMPARE(m_fixture.server.requests().size(), 0);
  }

  void saveNotice_data() {
    QTest::addColumn<ScriptedResponse>("response");
    QTest::addColumn<QString>("text");
    QTest::addColumn<NoticeCenter::Kind>("kind");
    const auto green = NoticeCenter::Kind::SuccessMaterial;
    const auto red = NoticeCenter::Kind::Failure;
    QTest::newRow("stored without a message")
        << ScriptedResponse::json(200, R"({"success":true})") << "تم الحفظ" << green;
    QTest::newRow("stored with the message of the server")
        << ScriptedResponse::json(200, R"({"success":true,"message":"تم حفظ التصميم"})")
        << "تم حفظ التصميم" << green;
    QTest::newRow("refused with a message")
        << ScriptedResponse::json(422, R"({"success":false,"message":"القالب غير معروف"})")
        << "القالب غير معروف" << red;
    // A refusal must not say "saved" just because it carries no text.
    QTest::newRow("refused without a message")
        << ScriptedResponse::json(200, R"({"success":false})") << "تعذر الحفظ" << red;
    QTest::newRow("success as text is a refusal")
        << ScriptedResponse::json(200, R"({"success":"true"})") << "تعذر الحفظ" << red;
    // Only the start of this text is fixed; what follows "Exception: " is left open, which is why
    // saveNotice compares a prefix.
    QTest::newRow("not JSON") << ScriptedResponse::text(500, "<html>boom</html>", "text/html")
                              << "Exception: " << red;
  }
  void saveNotice() {
    QFETCH(ScriptedResponse, response);
    QFETCH(QString, text);
    QFETCH(NoticeCenter::Kind, kind);
    // A load leaves no notice, so the single one counted below belongs to the save.
    auto screen = loadedScreen(R"({"success":true,"data":{}})");
    m_fixture.server.route("POST", kPath, response);
    awaitTask(screen->_save());
    QVERIFY(!screen->saving());
    QCOMPARE(m_fixture.notices.history().size(), 1);
    const auto notice = m_fixture.notices.history().first();
    QVERIFY2(notice.text.startsWith(text), qPrintable(notice.text));
    QCOMPARE(notice.kind, kind);
  }

  void saveWithoutTokenSendsNothing() {
    auto screen = loadedScreen(R"({"success":true,"data":{}})");
    awaitTask(ApiService::removeToken());
    // Forgets the request of the load, so that the count of zero below speaks for the save alone.
    m_fixture.server.clear();
    awaitTask(screen->_save());
    QCOMPARE(m_fixture.server.requests().size(), 0);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, QStringLiteral("Token Not Found"));
    QCOMPARE(m_fixture.notices.history().first().kind, NoticeCenter::Kind::Failure);
  }

  void secondSaveWhileSavingIsIgnored() {
    auto screen = loadedScreen(R"({"success":true,"data":{}})");
    // The delay of 300 ms keeps the first save unanswered while the second one is attempted.
    m_fixture.server.route("POST", kPath,
                           ScriptedResponse{.body = R"({"success":true})", .delayMs = 300});
    QSignalSpy saving(screen.get(), &CardDesignerScreen::savingChanged);
    // `save()` starts the work and returns at once, unlike awaiting `_save()`, so the second call
    // really meets a save in progress.
    screen->save();
    QVERIFY(screen->saving());
    screen->save();
    QTRY_VERIFY(!screen->saving());
    // Waits for a further round trip, so that a second save, had one been sent, would have reached
    // the server before the requests are counted.
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(m_fixture.server.requests().size(), 2); // the load and one save
    // One change to saving and one back. A second save that got past the guard would add to this
    // count.
    QCOMPARE(saving.size(), 2);
    QCOMPARE(m_fixture.notices.history().size(), 1);
  }

  void answersAfterClosingAreDropped() {
    m_fixture.server.route(
        "GET", kPath, ScriptedResponse{.body = R"({"success":true,"data":{}})", .delayMs = 200});
    m_fixture.server.route("POST", kPath,
                           ScriptedResponse{.body = R"({"success":true})", .delayMs = 200});
    auto screen = m_fixture.make<CardDesignerScreen>();
    // Taken as a starting value, so the wait below does not depend on how many answers the server
    // has sent before.
    const int answered = m_fixture.server.answersSent();
    screen->load();
    screen->save();
    // Both requests must have arrived before the screen is destroyed; otherwise nothing would be
    // under way and the test would prove nothing.
    QVERIFY(m_fixture.server.waitForRequests(2));
    screen.reset();
    // Once both late answers have gone out, a probe's round trip comes after the client took it.
    QTRY_COMPARE(m_fixture.server.answersSent(), answered + 2);
    QVERIFY(m_fixture.afterEarlierRequests());
    // A completed save normally leaves a notice, so an empty history shows that its late answer
    // was dropped.
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // Standard alphabet with padding: these bytes need both + and / and the == padding.
  void pickedPictureIsSentAsBase64() {
    // The length is given because the last byte is zero and a plain C string would end before it.
    // FB FF BF splits into the six-bit values 62, 63, 62, 63, which are "+/+/", and the single 00
    // left over becomes "AA==".
    const QByteArray bytes("\xFB\xFF\xBF\x00", 4);
    m_fixture.platform.imagePath = writeFile(m_dir.path(), QStringLiteral("pic.png"), bytes);
    auto screen = loadedScreen(stored(kWithStoredPicture));
    QSignalSpy picture(screen.get(), &CardDesignerScreen::pictureChanged);
    awaitTask(screen->_pickImage());

    QCOMPARE(picture.size(), 1);
    QVERIFY(screen->hasPickedPicture());
    // The picked picture takes the place of the stored address; the screen does not hold both.
    QVERIFY(screen->storedPictureAddress().isEmpty());
    QCOMPARE(screen->pickedPicture(), std::optional<QString>(QStringLiteral("+/+/AA==")));
    QVERIFY(screen->pickedPictureUrl().toString().startsWith(u"data:"));

    // Still sent after switching away from the picture layout, and again on a second save.
    screen->setTemplateType(QStringLiteral("default"));
    m_fixture.server.route("POST", kPath, ScriptedResponse::json(200, R"({"success":true})"));
    // Only the picture differs from the default body, since the line above the route has set the
    // layout back from custom_image to default.
    const QByteArray expected = defaultBodyWith({{"background_image", "+/+/AA=="}});
    awaitTask(screen->_save());
    QCOMPARE(m_fixture.server.lastRequest().body, expected);
    awaitTask(screen->_save());
    QCOMPARE(m_fixture.server.lastRequest().body, expected);
  }

  void pickingThatYieldsNothingChangesNothing_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled") << true;
    QTest::newRow("unreadable file") << false;
  }
  void pickingThatYieldsNothingChangesNothing() {
    QFETCH(bool, cancelled);
    // The cancelled row sets no path and so relies on the reset before each row to drop one left
    // by an earlier test.
    if (!cancelled) {
      m_fixture.platform.imagePath = m_dir.filePath(QStringLiteral("missing.png"));
      // Has to be registered before the warning appears. QtTest also fails the test if the message
      // never comes, so this checks that the failure is logged.
      QTest::ignoreMessage(QtWarningMsg,
                           QRegularExpression(QStringLiteral("^Error picking image: .+")));
    }
    auto screen = loadedScreen(stored(kWithStoredPicture));
    QSignalSpy picture(screen.get(), &CardDesignerScreen::pictureChanged);
    awaitTask(screen->_pickImage());
    // Shows that the picker was really asked, so the unchanged state is not merely the result of a
    // choice that never began.
    QCOMPARE(m_fixture.platform.imageRequests, 1);
    QCOMPARE(picture.size(), 0);
    QVERIFY(!screen->hasPickedPicture());
    QCOMPARE(screen->storedPictureAddress(), QStringLiteral("https://x.example/a.png"));
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  void onlyNetworkAddressesAreFetched_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fetched");
    QTest::newRow("https") << "https://files.example/bg.png" << true;
    QTest::newRow("http") << "http://127.0.0.1:8080/storage/bg.jpg" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("no scheme") << "storage/bg.png" << false;
  }
  void onlyNetworkAddressesAreFetched() {
    QFETCH(QString, address);
    QFETCH(bool, fetched);
    const QByteArray answer = QByteArray::fromStdString(
        json{{"success", true}, {"data", {{"background_image", address.toStdString()}}}}.dump());
    auto screen = loadedScreen(answer);
    QCOMPARE(screen->storedPictureAddress(), address);
    // The address is kept as received in every row, while the URL is empty unless the scheme is
    // http or https.
    QCOMPARE(screen->storedPictureUrl().isEmpty(), !fetched);
  }

  void dragAddsShareOfCardAndClamps_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QList<QPointF>>("reports");
    QTest::addColumn<QPointF>("expected");
    // Positions are shares of the card, and 28 across is 0.1, so the width is 280. The title
    // starts at x 0.5: the first 100 gives about 0.857, the second would pass 0.9 and is held
    // there, and so is the third.
    QTest::newRow("title 300 right stops at 0.9")
        << "title" << QList<QPointF>{{100, 0}, {100, 0}, {100, 0}} << QPointF(0.9, 0.1);
    QTest::newRow("title 50 up stops at 0.0")
        << "title" << QList<QPointF>{{0, -25}, {0, -25}} << QPointF(0.5, 0.0);
    QTest::newRow("price by (28, -16)")
        << "price" << QList<QPointF>{{28, -16}} << QPointF(0.3, 0.7);
    // The first report is held at 0.9 and its excess is forgotten, so 28 back gives 0.8 at once.
    // Dragging back responds immediately instead of first using up the overshoot.
    QTest::newRow("clamped reports do not pile up")
        << "qr" << QList<QPointF>{{200, 0}, {-28, 0}} << QPointF(0.8, 0.8);
    QTest::newRow("unknown element") << "logo" << QList<QPointF>{{28, 16}} << QPointF();
  }
  void dragAddsShareOfCardAndClamps() {
    QFETCH(QString, element);
    QFETCH(QList<QPointF>, reports);
    QFETCH(QPointF, expected);
    auto screen = m_fixture.make<CardDesignerScreen>();
    // The whole body is kept, so an unknown element is shown to move nothing at all, not just to
    // lack a position of its own.
    const json before = screen->saveBody();
    for (const QPointF &d : reports)
      screen->panElement(element, d.x(), d.y());
    // A null point marks a row that expects no change. `isNull()` is also true for (0, 0), so that
    // corner cannot be used as an expected position.
    if (expected.isNull()) {
      QCOMPARE(screen->saveBody(), before);
      return;
    }
    // An element missing here would be looked up as (0, 0), so a row for another element needs an
    // entry too.
    const QHash<QString, QPointF> positions{{"title", screen->titlePosition()},
                                            {"qr", screen->qrPosition()},
                                            {"price", screen->pricePosition()}};
    // QPointF compares approximately, so rounding in sums such as 0.9 - 0.1 does not fail the
    // test.
    QCOMPARE(positions.value(element), expected);
  }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(CardDesignerTest)
#include "test_card_designer.moc"
