// The login screen's logic against a scripted server: validation, remembered fields, what is
// stored after success and failure, and the loading guard.
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_store.h"
#include "screens/login/login_screen.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The smallest reply these tests take for a successful login. Its token, tok-1, is compared with
// the stored auth_token further down, so the two values have to change together.
const QByteArray kAccepted = R"({"success":true,"data":{"token":"tok-1"}})";

// Runs the asynchronous keyring read to its end. The checks written `!stored(key)` pass only when
// the optional holds nothing; an entry left behind as an empty string would still fail them.
std::optional<QString> stored(const QString &key) {
  return awaitTask(SecureStore::read(key));
}
} // namespace

// Most tests build a screen through m_fixture, fill it with its setters and drive it in one of two
// ways. awaitTask() on _login() or _loadSavedCredentials() runs the whole operation before the
// checks, while a plain login() returns with the request still under way, which the loading and
// closing tests need. The last three tests go through the QML view instead, where the view
// supplies its own LoginScreen.
class LoginScreenTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  // QTemporaryDir deletes its directory when destroyed, so it is a member: the certificate paths
  // in m_cert must stay valid for the whole run.
  QTemporaryDir m_certDir;
  CertFiles m_cert; // trusted through HALCYTE_CA_FILE

  // Waits for both keyring removals, so none is still pending when a test begins to write. A new
  // key stored by the login has to be added here, or it would leak from one test into the next.
  void clearStores() {
    Preferences prefs;
    for (const char *key : {"remember_me", "saved_username", "is_light_mode"})
      prefs.remove(QString::fromLatin1(key));
    awaitTask(SecureStore::remove(QStringLiteral("saved_password")));
    awaitTask(ApiService::removeToken());
  }

private Q_SLOTS:
  void initTestCase() {
    ViewFixture::start();
    QVERIFY(m_fixture.start());
    m_cert = makeSelfSignedCert(m_certDir.path());
    QVERIFY(m_cert.isValid());
    // Set before the first test runs, because theShownFormFillsItsFieldsAndOpensItsConnections()
    // has its server present this certificate.
    qputenv("HALCYTE_CA_FILE", m_cert.certFile.toLocal8Bit());
  }
  // Qt Test calls this before each test function and again before each data row, so what one row
  // saved can't fill the next one's fields.
  void init() {
    m_fixture.reset({}); // signed out: clearStores() empties the stores
    clearStores();
  }

  // The first two rows each leave one field valid, so a check that looked at only one of the
  // fields would let one of them through. The three-space name also shows that the name is judged
  // after trimming.
  void blankFieldsSendNothing_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::newRow("spaces only") << "   "
                                 << "secret";
    QTest::newRow("empty password") << "demo"
                                    << "";
    QTest::newRow("both empty") << ""
                                << "";
  }
  void blankFieldsSendNothing() {
    QFETCH(QString, username);
    QFETCH(QString, password);
    auto screen = m_fixture.make<LoginScreen>();
    screen->setUsername(username);
    screen->setPassword(password);
    awaitTask(screen->_login());
    // Stricter than counting requests: not even a connection may be opened for a blank form.
    QCOMPARE(m_fixture.server.connectionCount(), 0);
    // The size is compared first because QCOMPARE leaves the test on a mismatch, which keeps
    // first() from being called on an empty list.
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text,
             QStringLiteral("الرجاء إدخال اسم المستخدم وكلمة المرور"));
    QCOMPARE(m_fixture.notices.history().first().kind, NoticeCenter::Kind::Failure);
  }

  // setRememberMe() is not called here, so the test also relies on a new screen having the box
  // ticked.
  void successRemembersTrimmedNameAndExactPassword() {
    m_fixture.server.route("POST", "/api/mobile/v1/login", ScriptedResponse::json(200, kAccepted));
    auto screen = m_fixture.make<LoginScreen>();
    // A spy records only what is emitted after it is attached, so it has to exist before _login()
    // runs.
    QSignalSpy loggedIn(screen.get(), &LoginScreen::loggedIn);
    // The name loses its outer blanks, "  demo \t" becoming "demo", but the password keeps its
    // own, since spaces can be part of a password.
    screen->setUsername(QStringLiteral("  demo \t"));
    screen->setPassword(QStringLiteral(" pass word "));
    awaitTask(screen->_login());

    QCOMPARE(loggedIn.size(), 1);
    // Compares raw bytes, so spacing and key order count as well. Building the body from a
    // QJsonObject, which sorts its keys, would put password first and fail here.
    QCOMPARE(m_fixture.server.lastRequest().body,
             QByteArray(R"({"username":"demo","password":" pass word "})"));
    QCOMPARE(stored(QStringLiteral("auth_token")), std::optional<QString>(QStringLiteral("tok-1")));
    Preferences prefs;
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check instead of passing by default.
    QCOMPARE(prefs.boolValue(QStringLiteral("remember_me"), false), true);
    QCOMPARE(prefs.stringValue(QStringLiteral("saved_username")), QStringLiteral("demo"));
    QCOMPARE(stored(QStringLiteral("saved_password")),
             std::optional<QString>(QStringLiteral(" pass word ")));

    // The next start fills both fields.
    auto next = m_fixture.make<LoginScreen>();
    // A second screen shares nothing with the first but the stores, so filled fields prove the
    // whole round trip from saving to loading.
    awaitTask(next->_loadSavedCredentials());
    QCOMPARE(next->username(), QStringLiteral("demo"));
    QCOMPARE(next->password(), QStringLiteral(" pass word "));
    QVERIFY(next->rememberMe());
  }

  // Old values are planted first, so the test tells erasing them apart from merely not saving new
  // ones.
  void successWithoutRememberForgetsFields() {
    Preferences().setString(QStringLiteral("saved_username"), QStringLiteral("old"));
    awaitTask(SecureStore::write(QStringLiteral("saved_password"), QStringLiteral("old-pw")));
    m_fixture.server.route("POST", "/api/mobile/v1/login", ScriptedResponse::json(200, kAccepted));
    auto screen = m_fixture.make<LoginScreen>();
    screen->setRememberMe(false);
    screen->setUsername(QStringLiteral("demo"));
    screen->setPassword(QStringLiteral("pw"));
    awaitTask(screen->_login());

    Preferences prefs;
    // The fallback is true, so this passes only if the login stored an explicit false. The next
    // screen needs that value: with no key at all the box would come up ticked, as the "first
    // start" row of savedCredentials_data() expects.
    QCOMPARE(prefs.boolValue(QStringLiteral("remember_me"), true), false);
    QVERIFY(prefs.stringValue(QStringLiteral("saved_username")).isEmpty());
    QVERIFY(!stored(QStringLiteral("saved_password")));

    auto next = m_fixture.make<LoginScreen>();
    awaitTask(next->_loadSavedCredentials());
    QVERIFY(!next->rememberMe());
    QVERIFY(next->username().isEmpty());
    QVERIFY(next->password().isEmpty());
  }

  // Each row leads to its notice by a different way. A reply with success false shows the server's
  // own message even under status 200, one without a message gets the general login failure text,
  // and a body that isn't JSON gets the connection text.
  void failureShowsMessageAndStoresNothing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("notice");
    QTest::newRow("refused with message")
        << 200 << QByteArray(R"({"success":false,"message":"بيانات غير صحيحة"})")
        << QStringLiteral("بيانات غير صحيحة");
    QTest::newRow("refused without message")
        << 401 << QByteArray(R"({"success":false})") << QStringLiteral("فشل تسجيل الدخول");
    QTest::newRow("html error page") << 500 << QByteArray("<html>oops</html>")
                                     << QStringLiteral("تعذر الاتصال بالخادم. تأكد من الإنترنت.");
  }
  void failureShowsMessageAndStoresNothing() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, notice);
    // The screen's own box stays ticked while the stored value is false. A failed login that saved
    // its settings anyway would turn the value to true and be caught by the check below.
    Preferences().setBool(QStringLiteral("remember_me"), false);
    m_fixture.server.route("POST", "/api/mobile/v1/login", ScriptedResponse::json(status, body));
    auto screen = m_fixture.make<LoginScreen>();
    QSignalSpy loggedIn(screen.get(), &LoginScreen::loggedIn);
    screen->setUsername(QStringLiteral("demo"));
    screen->setPassword(QStringLiteral("pw"));
    awaitTask(screen->_login());

    QCOMPARE(loggedIn.size(), 0);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, notice);
    // The fields keep their text and loading is over, so the operator can correct a typing error
    // and press again.
    QCOMPARE(screen->username(), QStringLiteral("demo"));
    QCOMPARE(screen->password(), QStringLiteral("pw"));
    QVERIFY(!screen->loading());
    QCOMPARE(Preferences().boolValue(QStringLiteral("remember_me"), true), false);
    QVERIFY(!stored(QStringLiteral("saved_password")));
    QVERIFY(!stored(QStringLiteral("auth_token")));
  }

  void savedCredentials_data() {
    // A QVariant gives three cases where a bool has two: an invalid one stands for a key that was
    // never stored, as on a first start.
    QTest::addColumn<QVariant>("remember");
    QTest::addColumn<QString>("savedName");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedPassword");
    QTest::addColumn<bool>("expectedRemember");
    QTest::newRow("first start") << QVariant() << QString() << QString() << QString() << true;
    QTest::newRow("empty stored name")
        << QVariant(true) << QString() << QString() << QString() << true;
    QTest::newRow("remembered") << QVariant(true) << QStringLiteral("demo")
                                << QStringLiteral("demo") << QStringLiteral("pw") << true;
    QTest::newRow("not remembered")
        << QVariant(false) << QStringLiteral("demo") << QString() << QString() << false;
  }
  void savedCredentials() {
    QFETCH(QVariant, remember);
    QFETCH(QString, savedName);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedPassword);
    QFETCH(bool, expectedRemember);
    Preferences prefs;
    if (remember.isValid())
      prefs.setBool(QStringLiteral("remember_me"), remember.toBool());
    if (!savedName.isNull())
      prefs.setString(QStringLiteral("saved_username"), savedName);
    // The password is stored for the "empty stored name" and "not remembered" rows too. Their
    // empty expected password therefore shows that it is held back without a name or with the box
    // off, not that it was missing.
    if (remember.isValid())
      awaitTask(SecureStore::write(QStringLiteral("saved_password"), QStringLiteral("pw")));
    auto screen = m_fixture.make<LoginScreen>();
    awaitTask(screen->_loadSavedCredentials());
    QCOMPARE(screen->username(), expectedName);
    QCOMPARE(screen->password(), expectedPassword);
    QCOMPARE(screen->rememberMe(), expectedRemember);
  }

  void secondPressWhileLoadingSendsOnce() {
    ScriptedResponse slow = ScriptedResponse::json(200, kAccepted);
    // Keeps the first request unanswered while the second press is made.
    slow.delayMs = 300;
    m_fixture.server.route("POST", "/api/mobile/v1/login", slow);
    auto screen = m_fixture.make<LoginScreen>();
    screen->setUsername(QStringLiteral("demo"));
    screen->setPassword(QStringLiteral("pw"));
    QSignalSpy loggedIn(screen.get(), &LoginScreen::loggedIn);
    // login() returns before the answer, so the guard works only if loading is already set by
    // then; the next line checks that.
    screen->login();
    QVERIFY(screen->loading());
    screen->login();
    QVERIFY(loggedIn.wait(5000));
    // Still busy while the keyring was written and after: a press then sends nothing either.
    QVERIFY(screen->loading());
    screen->login();
    // A request sent by mistake could still be on its way, so the count is read only after this
    // wait.
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(m_fixture.server.requests().size(), 1);
  }

  // The keyring answers late; what the operator typed meanwhile stays.
  void typingBeforeSavedCredentialsArriveWins() {
    Preferences prefs;
    prefs.setBool(QStringLiteral("remember_me"), true);
    prefs.setString(QStringLiteral("saved_username"), QStringLiteral("demo"));
    awaitTask(SecureStore::write(QStringLiteral("saved_password"), QStringLiteral("pw")));
    auto screen = m_fixture.make<LoginScreen>();
    screen->setUsername(QStringLiteral("typed"));
    awaitTask(screen->_loadSavedCredentials());
    QCOMPARE(screen->username(), QStringLiteral("typed"));
    // The saved "pw" belongs to "demo". Filling it in beside "typed" would pair one user's name
    // with another's password.
    QCOMPARE(screen->password(), QString());
  }

  void closingDuringRequestLeavesStoresUntouched() {
    ScriptedResponse slow = ScriptedResponse::json(200, kAccepted);
    slow.delayMs = 200;
    m_fixture.server.route("POST", "/api/mobile/v1/login", slow);
    auto screen = m_fixture.make<LoginScreen>();
    screen->setUsername(QStringLiteral("demo"));
    screen->setPassword(QStringLiteral("pw"));
    // Taken before the request, so the wait below looks for one more answer than this, whatever
    // was sent earlier.
    const int answered = m_fixture.server.answersSent();
    screen->login();
    // Destroys the screen while its request is under way. The request still reaches the server,
    // and its successful answer must then save no name or password and raise no notice.
    screen.reset();
    QVERIFY(m_fixture.server.waitForRequests(1));
    // Once the late answer has gone out, a probe's round trip comes after the client took it.
    QTRY_COMPARE(m_fixture.server.answersSent(), answered + 1);
    QVERIFY(m_fixture.afterEarlierRequests());
    QVERIFY(Preferences().stringValue(QStringLiteral("saved_username")).isEmpty());
    QVERIFY(!stored(QStringLiteral("saved_password")));
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // Once the form is on screen, and not before (the first frame waits for neither), it fills
  // the remembered fields from the keyring and opens its connections to the service, so the TCP
  // and TLS handshakes are done while the operator types.
  void theShownFormFillsItsFieldsAndOpensItsConnections() {
    TestHttpServer service;
    QVERIFY(service.listenTls(m_cert.certFile, m_cert.keyFile));
    // Has to come before the view is shown, because the form opens its connections by itself once
    // it is on screen.
    ApiConfig::overrideBaseUrl(service.baseUrl());
    Preferences prefs;
    prefs.setBool(QStringLiteral("remember_me"), true);
    prefs.setString(QStringLiteral("saved_username"), QStringLiteral("demo"));
    awaitTask(SecureStore::write(QStringLiteral("saved_password"), QStringLiteral("pw")));

    ViewFixture view;
    QVERIFY(view.show(QStringLiteral("LoginScreenView")));
    QTRY_COMPARE(view.item(QStringLiteral("usernameField"))->property("text").toString(),
                 QStringLiteral("demo"));
    // Compared at once, without retrying, so the password has to be in place as soon as the name
    // is.
    QCOMPARE(view.item(QStringLiteral("passwordField"))->property("text").toString(),
             QStringLiteral("pw"));
    QTRY_VERIFY(service.connectionCount() > 0);
    // The connection is opened ahead of time, but nothing may be asked over it yet.
    QVERIFY(service.requests().isEmpty());
  }

  // As in any desktop form, Return or the keypad's Enter in either field signs in.
  void enterInEitherFieldSignsIn_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    // Two fields by two keys make four rows, named like "usernameField, Return".
    for (const char *field : {"usernameField", "passwordField"}) {
      QTest::addRow("%s, Return", field) << QString::fromLatin1(field) << int(Qt::Key_Return);
      QTest::addRow("%s, Enter", field) << QString::fromLatin1(field) << int(Qt::Key_Enter);
    }
  }
  void enterInEitherFieldSignsIn() {
    QFETCH(QString, field);
    QFETCH(int, key);
    // The view creates its own LoginScreen, which doesn't come from m_fixture.make(), so the
    // address is set here before it is shown.
    ApiConfig::overrideBaseUrl(m_fixture.server.baseUrl());
    m_fixture.server.route("POST", "/api/mobile/v1/login", ScriptedResponse::json(200, kAccepted));
    ViewFixture view;
    QQuickItem *shown = view.show(QStringLiteral("LoginScreenView"));
    QVERIFY(shown);
    PERSON_TYPE(person::waitReachable(view.window(), QStringLiteral("usernameField")),
                QStringLiteral("demo"));
    PERSON_TYPE(person::waitReachable(view.window(), QStringLiteral("passwordField")),
                QStringLiteral("pw"));
    // Typing ended in the password field, so this click moves the focus back for the rows that
    // press the key in the user name field.
    PERSON_CLICK(person::waitReachable(view.window(), field));
    auto *backend = shown->findChild<LoginScreen *>();
    QVERIFY(backend);
    QSignalSpy loggedIn(backend, &LoginScreen::loggedIn);
    person::key(view.window(), Qt::Key(key),
                key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(loggedIn.wait(5000));
    QCOMPARE(m_fixture.server.requests().size(), 1);
  }

  // On a window too short for the whole form, Tab from the user name to the login button brings
  // every control it reaches into view, the form standing alone or beside the headline.
  void tooShortWindowKeepsTheFocusedControlInView_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("narrow") << QSize(460, 420);
    QTest::newRow("wide") << QSize(1024, 340);
  }
  void tooShortWindowKeepsTheFocusedControlInView() {
    QFETCH(QSize, size);
    ViewFixture view;
    QVERIFY(view.show(QStringLiteral("LoginScreenView"), {}, size));
    QQuickWindow *window = view.window();
    // The card has risen into place.
    QQuickItem *card = view.item(QStringLiteral("loginCard"));
    QVERIFY(card);
    // The card is still fading in until then, and reachability should be judged on the settled
    // layout.
    QTRY_COMPARE(card->parentItem()->opacity(), 1.0);
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("usernameField")));
    QStringList visited;
    // The limit of eight presses ends the loop when the Tab order never reaches the button; the
    // last check then fails.
    for (int presses = 0; presses < 8 && !visited.contains(QStringLiteral("loginButton"));
         ++presses) {
      person::key(window, Qt::Key_Tab);
      QQuickItem *focused = window->activeFocusItem();
      QVERIFY(focused);
      // The focus may sit on an unnamed inner item of a control, so the nearest named ancestor
      // stands for it. If there is none, an empty name is recorded.
      QQuickItem *named = focused;
      while (named && named->objectName().isEmpty())
        named = named->parentItem();
      visited << (named ? named->objectName() : QString());
      QTRY_VERIFY2(
          person::whyUnreachable(focused).isEmpty(),
          qPrintable(visited.last() + QStringLiteral(": ") + person::whyUnreachable(focused)));
    }
    // Without this, a Tab order that skipped the check box and went straight to the button would
    // pass.
    QVERIFY2(visited.contains(QStringLiteral("rememberBox")), qPrintable(visited.join(u' ')));
    QCOMPARE(visited.last(), QStringLiteral("loginButton"));
  }
};

QTEST_MAIN(LoginScreenTest)
#include "test_login_screen.moc"
