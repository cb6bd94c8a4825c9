// The profile tab: its option rows and their actions, the password sheet against a scripted
// server (mismatch, what is sent, success, refusal, reopening, closing mid-request), and logout
// in the real window, after which going back cannot reach the main screen.
#include "core/api_service.h"
#include "core/build_settings.h"
#include "core/remembered_login.h"
#include "core/secure_store.h"
#include "screens/login/login_screen.h"
#include "screens/profile/profile_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"
#include "support/view/app_fixture.h"
#include "support/view/person.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Drives ProfileTab and its ChangePasswordSheet against the scripted server of one shared
// ScreenFixture. A password slot scripts an answer, opens and fills the sheet, runs its save task,
// then compares the bytes sent, the sheet's state and the notices shown. The route has to be in
// place before the save starts, and the task has to be awaited before the outcome is read. One
// slot carries on into a LoginScreen to see what the store holds afterwards. The logout slot is
// the only one to open the application window, with clicks and keys, on the same scripted server.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
const QByteArray kPasswordPath = "/api/mobile/v1/change-password";
constexpr auto kRed = NoticeCenter::Kind::Failure;
constexpr auto kGreen = NoticeCenter::Kind::Success;

// Depth-first search that returns the first match, or null when the tree has none. It follows
// QObject children and also the visual tree, because a Quick item's visual parent need not be its
// QObject parent; children() alone could miss items. The match is by inherits(), so a subclass of
// `className` counts too. `root` must not be null.
QObject *findByClass(QObject *root, const char *className) {
  if (root->inherits(className))
    return root;
  for (QObject *child : root->children())
    if (QObject *found = findByClass(child, className))
      return found;
  // A window is not an item and has no childItems(), so the search enters the visual tree through
  // its content item.
  if (auto *window = qobject_cast<QQuickWindow *>(root))
    return findByClass(window->contentItem(), className);
  if (auto *item = qobject_cast<QQuickItem *>(root))
    for (QQuickItem *child : item->childItems())
      if (QObject *found = findByClass(child, className))
        return found;
  return nullptr;
}
} // namespace

class ProfileTabTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;

  // Opens the sheet through the tab, as the option row does, and sets the three texts. It does not
  // save: the caller starts `_save()` itself and can look at the state while the request is under
  // way.
  static ChangePasswordSheet *fill(ProfileTab &tab, const QString &old, const QString &fresh,
                                   const QString &confirmation) {
    tab._showChangePasswordSheet();
    ChangePasswordSheet *sheet = tab.passwordSheet();
    sheet->setOldPassword(old);
    sheet->setNewPassword(fresh);
    sheet->setConfirmation(confirmation);
    return sheet;
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    ViewFixture::start();
  }
  // Qt Test calls this before each slot and again before each row of a data table, so one row's
  // requests and notices do not count in the next.
  void init() { m_fixture.reset(); }

  // ---- the rows -------------------------------------------------------------------------------

  void rowsRunTheirActions() {
    auto tab = m_fixture.make<ProfileTab>();
    ProfileOptionsModel *options = tab->options();
    // The row number is the whole link between a title and its action, since activateOption()
    // takes the same index. Reordering the model therefore has to show up both in the titles and
    // in the actions below.
    QCOMPARE(options->rowCount(), 4);
    QStringList titles;
    for (int row = 0; row < 4; ++row)
      titles.append(options->data(options->index(row), ProfileOptionsModel::TitleRole).toString());
    QCOMPARE(titles, QStringList({"مصمم الكروت", "تغيير كلمة المرور", "الدفع السريع (Quick Pay)",
                                  "الدعم الفني"}));

    // The spy records only what is emitted after it is made, so it comes before the activation.
    QSignalSpy designer(tab.get(), &ProfileTab::cardDesignerRequested);
    tab->activateOption(0);
    QCOMPARE(designer.size(), 1);
    tab->activateOption(1);
    QVERIFY(tab->passwordSheet());
    // Rows 2 and 3 both leave through the platform; comparing the ordered list afterwards checks
    // both at once, the website first and the support chat second.
    tab->activateOption(2);
    tab->activateOption(3);
    QCOMPARE(m_fixture.platform.openedUrls,
             QList<QUrl>({QUrl(QString::fromUtf8(BuildSettings::websiteUrl)),
                          QUrl(QString::fromUtf8(BuildSettings::supportChatUrl))}));
  }

  void onlyWebAddressesLeaveSilently_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://wa.me/201000000000" << true;
    // A chat scheme is refused although the https address of the same chat passes: the scheme
    // decides, not the destination.
    QTest::newRow("whatsapp scheme") << "whatsapp://send?phone=201000000000" << false;
    QTest::newRow("file") << "file:///home" << false;
    QTest::newRow("empty") << "" << false;
  }
  void onlyWebAddressesLeaveSilently() {
    QFETCH(QString, url);
    QFETCH(bool, opens);
    auto tab = m_fixture.make<ProfileTab>();
    tab->_launchUrl(url);
    QCOMPARE(m_fixture.platform.openedUrls.size(), opens ? 1 : 0);
    // Opened or refused, the tab says nothing. The remote-devices screen differs here and reports
    // a refused address.
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // ---- the password sheet ---------------------------------------------------------------------

  void mismatchSendsNothing_data() {
    // The two texts must match exactly. Trimming would let the first row through and ignoring case
    // the second. In the last row only one text is empty; two empty ones do match, as
    // emptyFieldsGoToServer shows.
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirmation");
    QTest::newRow("trailing blank") << "secret-2"
                                    << "secret-2 ";
    QTest::newRow("case") << "Secret"
                          << "secret";
    QTest::newRow("one empty") << "secret"
                               << "";
  }
  void mismatchSendsNothing() {
    QFETCH(QString, fresh);
    QFETCH(QString, confirmation);
    auto tab = m_fixture.make<ProfileTab>();
    ChangePasswordSheet *sheet = fill(*tab, QStringLiteral("old"), fresh, confirmation);
    awaitTask(sheet->_save());
    // Connections are counted here rather than requests, so the check fails even if the sheet
    // merely connects.
    QCOMPARE(m_fixture.server.connectionCount(), 0);
    QCOMPARE(tab->passwordSheet(), sheet);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text,
             QStringLiteral("كلمات المرور الجديدة غير متطابقة"));
  }

  void emptyFieldsGoToServer() {
    m_fixture.server.route(
        "POST", kPasswordPath,
        ScriptedResponse::json(422, R"({"success":false,"message":"الحقول مطلوبة"})"));
    auto tab = m_fixture.make<ProfileTab>();
    // Three empty texts pass the match check, so the judgement is left to the service, and its own
    // message becomes the notice.
    ChangePasswordSheet *sheet = fill(*tab, {}, {}, {});
    awaitTask(sheet->_save());
    QCOMPARE(m_fixture.server.requests().size(), 1);
    // Compared byte for byte: empty values are sent as empty strings, not left out, and the keys
    // keep this order.
    QCOMPARE(m_fixture.server.lastRequest().body,
             QByteArray(R"({"old_password":"","new_password":"","new_password_confirmation":""})"));
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, QStringLiteral("الحقول مطلوبة"));
    QCOMPARE(m_fixture.notices.history().first().kind, kRed);
  }

  void successClosesSheetWithGreenNotice() {
    m_fixture.server.route(
        "POST", kPasswordPath,
        ScriptedResponse::json(200, R"({"success":true,"message":"تم التغيير"})"));
    auto tab = m_fixture.make<ProfileTab>();
    ChangePasswordSheet *sheet =
        fill(*tab, QStringLiteral(" old "), QStringLiteral("new pw "), QStringLiteral("new pw "));
    // Made after fill(), so the signal for opening the sheet is not counted and the single one
    // expected below is the closing.
    QSignalSpy sheetChanged(tab.get(), &ProfileTab::passwordSheetChanged);
    // The task is held instead of awaited at once, because saving() must already be true when
    // `_save()` returns, while the answer is still to come.
    auto task = sheet->_save();
    QVERIFY(sheet->saving());
    awaitTask(std::move(task));

    // Sent exactly as typed, blanks included.
    QCOMPARE(m_fixture.server.lastRequest().body,
             QByteArray(R"({"old_password":" old ","new_password":"new pw ",)"
                        R"("new_password_confirmation":"new pw "})"));
    // The tab has let go of the sheet here, so `sheet` is not read again after this point.
    QCOMPARE(tab->passwordSheet(), nullptr);
    QCOMPARE(sheetChanged.size(), 1);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, QStringLiteral("تم التغيير"));
    QCOMPARE(m_fixture.notices.history().first().kind, kGreen);
  }

  // The second row answers 200 with success false: the flag refuses the change even under a good
  // status, and with no message in the answer the sheet falls back to its own text.
  void refusalKeepsSheetAndTexts_data() {
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<QString>("notice");
    QTest::newRow("server refuses")
        << ScriptedResponse::json(422, R"({"success":false,"message":"كلمة المرور القديمة خاطئة"})")
        << QStringLiteral("كلمة المرور القديمة خاطئة");
    QTest::newRow("no message") << ScriptedResponse::json(200, R"({"success":false})")
                                << QStringLiteral("حدث خطأ");
  }
  void refusalKeepsSheetAndTexts() {
    QFETCH(ScriptedResponse, answer);
    QFETCH(QString, notice);
    m_fixture.server.route("POST", kPasswordPath, answer);
    auto tab = m_fixture.make<ProfileTab>();
    ChangePasswordSheet *sheet =
        fill(*tab, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"));
    awaitTask(sheet->_save());
    // A refusal leaves the same sheet open, with its texts kept and saving() back to false, so the
    // person can correct them and save again.
    QCOMPARE(tab->passwordSheet(), sheet);
    QVERIFY(!sheet->saving());
    QCOMPARE(sheet->oldPassword(), QStringLiteral("a"));
    QCOMPARE(sheet->newPassword(), QStringLiteral("b"));
    QCOMPARE(sheet->confirmation(), QStringLiteral("b"));
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, notice);
    QCOMPARE(m_fixture.notices.history().first().kind, kRed);
  }

  void reopenedSheetIsEmpty() {
    auto tab = m_fixture.make<ProfileTab>();
    // The three texts differ from one another and are never saved, so a value left over after
    // reopening would also show which field it came from.
    fill(*tab, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    tab->closePasswordSheet();
    QCOMPARE(tab->passwordSheet(), nullptr);
    tab->_showChangePasswordSheet();
    ChangePasswordSheet *sheet = tab->passwordSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->oldPassword(), QString());
    QCOMPARE(sheet->newPassword(), QString());
    QCOMPARE(sheet->confirmation(), QString());
    QVERIFY(!sheet->saving());
  }

  void sheetClosedDuringRequestStaysQuiet() {
    ScriptedResponse slow =
        ScriptedResponse::json(200, R"({"success":true,"message":"تم التغيير"})");
    // The delay leaves time to close the sheet between the request's arrival and its answer.
    slow.delayMs = 150;
    m_fixture.server.route("POST", kPasswordPath, slow);
    auto tab = m_fixture.make<ProfileTab>();
    ChangePasswordSheet *sheet =
        fill(*tab, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"));
    auto task = sheet->_save();
    // Closing before the request has arrived would test a different case, so the slot waits for it
    // first.
    QVERIFY(m_fixture.server.waitForRequests(1));
    tab->closePasswordSheet();
    awaitTask(std::move(task)); // the answer's whole effect comes before the save ends
    QCOMPARE(tab->passwordSheet(), nullptr);
    // The answer was a success, yet it brings no notice once the sheet is gone.
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // What the next start fills in after a password change: the new password where one was
  // remembered, the old after a refusal, nothing where none was kept.
  void changedPasswordIsRemembered_data() {
    QTest::addColumn<bool>("remember");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("closeMidway");
    QTest::addColumn<QString>("filledIn");
    QTest::newRow("remembered") << true << 200 << false << "new pw";
    // Closing the sheet hides the outcome but does not undo it: the service has accepted the new
    // password, so the remembered one must still change.
    QTest::newRow("sheet closed meanwhile") << true << 200 << true << "new pw";
    QTest::newRow("refused") << true << 422 << false << "old pw";
    QTest::newRow("not remembered") << false << 200 << false << "";
  }
  void changedPasswordIsRemembered() {
    QFETCH(bool, remember);
    QFETCH(int, status);
    QFETCH(bool, closeMidway);
    QFETCH(QString, filledIn);
    // Awaited so that the old login is settled before the save runs; otherwise the two writes
    // could overlap.
    awaitTask(RememberedLogin::store(remember, QStringLiteral("owner"), QStringLiteral("old pw")));
    ScriptedResponse answer = ScriptedResponse::json(
        status, status == 200 ? R"({"success":true,"message":"تم التغيير"})"
                              : R"({"success":false,"message":"كلمة المرور القديمة خاطئة"})");
    // Only the row that closes the sheet needs time in between; the others are answered without
    // delay.
    answer.delayMs = closeMidway ? 100 : 0;
    m_fixture.server.route("POST", kPasswordPath, answer);
    auto tab = m_fixture.make<ProfileTab>();
    ChangePasswordSheet *sheet =
        fill(*tab, QStringLiteral("old pw"), QStringLiteral("new pw"), QStringLiteral("new pw"));
    auto task = sheet->_save();
    if (closeMidway) {
      QVERIFY(m_fixture.server.waitForRequests(1));
      tab->closePasswordSheet();
    }
    awaitTask(std::move(task));

    // A new LoginScreen knows nothing of the tab, so what it fills in can only come from the
    // store.
    LoginScreen nextStart;
    awaitTask(nextStart._loadSavedCredentials());
    QCOMPARE(nextStart.username(), filledIn.isEmpty() ? QString() : QStringLiteral("owner"));
    QCOMPARE(nextStart.password(), filledIn);
    // An empty field alone would not prove that nothing was kept, so the store itself is read as
    // well.
    if (!remember)
      QVERIFY(!awaitTask(SecureStore::read(QStringLiteral("saved_password"))));
  }

  // ---- logout, in the real window -------------------------------------------------------------

  void logoutLeavesNoWayBack() {
    AppFixture app;
    QVERIFY(app.open());
    QObject *window = app.window();
    // The depth of this stack tells how many pages going back could pass through; 1 means there is
    // nowhere to go back to.
    QObject *stack = findByClass(window, "QQuickStackView");
    QVERIFY(stack);
    // The token in this answer is what getToken() must no longer find after the logout.
    m_fixture.server.route("POST", "/api/mobile/v1/login",
                           ScriptedResponse::json(200, R"({"success":true,"data":{"token":"t"}})"));
    QQuickWindow *quickWindow = app.window();
    const auto reachable = [&](const QString &name) { return app.reachable(name, 10000); };
    PERSON_RETYPE(reachable(QStringLiteral("usernameField")), QStringLiteral("demo"));
    PERSON_RETYPE(reachable(QStringLiteral("passwordField")), QStringLiteral("pw"));
    PERSON_CLICK(reachable(QStringLiteral("loginButton")));
    PERSON_CLICK(reachable(QStringLiteral("navTab4")));

    // The card designer row opens its page over the main screen; going back returns here.
    PERSON_CLICK(reachable(QStringLiteral("profileOption0")));
    QTRY_COMPARE(stack->property("depth").toInt(), 2);
    PERSON_CLICK(reachable(QStringLiteral("backButton")));
    QTRY_COMPARE(stack->property("depth").toInt(), 1);

    PERSON_CLICK(reachable(QStringLiteral("logoutButton")));
    QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("loginBackend")));
    QVERIFY(!awaitTask(ApiService::getToken()).has_value());
    // Polled, because the old page may outlive the switch to the login screen for a moment.
    QTRY_VERIFY(!window->findChild<QObject *>(QStringLiteral("profileBackend")));
    // A login page pushed on top of the main screen would give 2; the depth of 1 shows that it
    // took the main screen's place.
    QCOMPARE(stack->property("depth").toInt(), 1);
    // Back (Escape) from the login screen goes nowhere; a stack changes its depth while it
    // handles the key, so there is nothing to wait for.
    person::key(quickWindow, Qt::Key_Escape);
    QCOMPARE(stack->property("depth").toInt(), 1);
    QVERIFY(!window->findChild<QObject *>(QStringLiteral("mainScreen")));
  }
};

QTEST_MAIN(ProfileTabTest)
#include "test_profile_tab.moc"
