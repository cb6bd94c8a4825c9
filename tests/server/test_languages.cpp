// The service writes its own messages (refusals, validation, confirmations) in the language the
// client asks for with Accept-Language: English for "en", Arabic otherwise.
#include "server_harness.h"

#include "routes/messages.h"

#include <QtTest>

#include <csignal>

using halcyte::http::Language;

// Checks the choice of message language at three levels: reading the request header, translating a
// single message, and the answers of a running service. The first two call the library directly in
// the test process, while the last goes through m_server, which initTestCase must have started and
// signed in to first. Qt Test runs a test once for each row of the function with the same name
// plus _data. The language set on m_server outlasts a request, so the last test sets it before
// each one and clears it at the end.
class TestLanguages : public QObject {
  Q_OBJECT

  ServerProcess m_server;
  std::string m_token;

private Q_SLOTS:
  void initTestCase() {
    // A write to a connection the service has closed would otherwise end the whole test process;
    // with the signal ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    QString why;
    QVERIFY2(m_server.start({}, &why), qPrintable(why));
    m_token = m_server.login();
    // A failure here makes Qt Test skip the tests, so no signed-in row runs with an empty token.
    QVERIFY(!m_token.empty());
  }

  void theLanguageAsked_data() {
    QTest::addColumn<QString>("acceptLanguage");
    QTest::addColumn<bool>("english");
    QTest::newRow("none") << "" << false;
    QTest::newRow("ar") << "ar" << false;
    QTest::newRow("en") << "en" << true;
    // A region tag counts as its language, so en-GB is enough for English.
    QTest::newRow("a region of English") << "en-GB,en;q=0.9" << true;
    // A language without q weighs 1, so ar beats en at 0.8.
    QTest::newRow("Arabic first") << "ar,en;q=0.8" << false;
    // Weight decides, not position: 0.9 beats 0.5 although it comes second. The capitals check
    // that tags match in either case.
    QTest::newRow("English rated higher") << "ar;q=0.5, EN;q=0.9" << true;
    // A weight of 0 means "not acceptable", so en loses although it is listed first.
    QTest::newRow("English refused") << "en;q=0, ar" << false;
    QTest::newRow("neither") << "fr-FR,de" << false;
  }
  void theLanguageAsked() {
    QFETCH(QString, acceptLanguage);
    QFETCH(bool, english);
    httplib::Request request;
    // The empty row stands for a request with no such header, not for a header with an empty
    // value.
    if (!acceptLanguage.isEmpty())
      request.set_header("Accept-Language", acceptLanguage.toStdString());
    QCOMPARE(halcyte::http::languageOf(request) == Language::English, english);
  }

  // Messages with a value in them keep the value; one the table does not know stays as it is.
  void messagesWithValues() {
    using halcyte::http::inLanguage;
    QCOMPARE(inLanguage("محاولات دخول كثيرة، حاول مرة أخرى بعد 16 ثانية", Language::English),
             std::string("Too many sign-in attempts, try again in 16 s"));
    QCOMPARE(inLanguage("الحقل مطلوب: count", Language::English),
             std::string("Field required: count"));
    QCOMPARE(inLanguage("رسالة لا يعرفها الجدول", Language::English),
             std::string("رسالة لا يعرفها الجدول"));
    QCOMPARE(inLanguage("الحقل مطلوب: count", Language::Arabic), std::string("الحقل مطلوب: count"));
  }

  // What the running service answers, asked in Arabic and in English.
  void answersInTheLanguageAsked_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("english");
    // Each row is sent twice, so this one leaves two failed logins for demo, within the five the
    // default policy lets through before it answers 429.
    QTest::newRow("wrong password") << "POST"
                                    << "/api/mobile/v1/login"
                                    << R"({"username":"demo","password":"nope"})" << false << 401
                                    << "اسم المستخدم أو كلمة المرور غير صحيحة"
                                    << "Wrong user name or password";
    // The first raw string ends with the quote that opens the password and the last one closes it.
    // Nothing is escaped, so the password must not contain quotes or backslashes.
    QTest::newRow("signed in") << "POST"
                               << "/api/mobile/v1/login"
                               << QString::fromStdString(R"({"username":"demo","password":")" +
                                                         std::string(kDemoPassword) + R"("})")
                               << false << 200 << "تم تسجيل الدخول بنجاح"
                               << "Signed in";
    QTest::newRow("no session") << "GET"
                                << "/api/mobile/v1/dashboard"
                                << "" << false << 401 << "غير مصرح: يرجى تسجيل الدخول من جديد"
                                << "Not authorised: please sign in again";
    QTest::newRow("unknown path") << "GET"
                                  << "/api/mobile/v1/nowhere"
                                  << "" << true << 404 << "المسار غير موجود"
                                  << "No such path";
    // A name of blanks only must be refused like a missing one.
    QTest::newRow("plan without a name") << "POST"
                                         << "/api/mobile/v1/services"
                                         << R"({"name":"  "})" << true << 422 << "اسم الباقة مطلوب"
                                         << "The plan needs a name";
    QTest::newRow("field missing") << "POST"
                                   << "/api/mobile/v1/cards/generate"
                                   << "{}" << true << 422 << "الحقل مطلوب: count"
                                   << "Field required: count";
    // The confirmation differs and the old password is wrong too; the expected message shows that
    // the old password is reported first.
    QTest::newRow("passwords differ")
        << "POST"
        << "/api/mobile/v1/change-password"
        << R"({"old_password":"x","new_password":"abcdef","new_password_confirmation":"abcdeg"})"
        << true << 422 << "كلمة المرور القديمة غير صحيحة"
        << "The current password is wrong";
  }
  void answersInTheLanguageAsked() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    QFETCH(QString, arabic);
    QFETCH(QString, english);
    for (const auto &[language, expected] :
         {std::pair{std::string("ar"), arabic}, std::pair{std::string("en"), english}}) {
      m_server.setLanguage(language);
      const Answer answer = m_server.request(method.toStdString(), path.toStdString(),
                                             body.toStdString(), signedIn ? m_token : "");
      // The status must be the same in both languages; only the message may change.
      QCOMPARE(answer.status, status);
      QCOMPARE(QString::fromStdString(answer.message()), expected);
    }
    m_server.setLanguage({});
  }
};

QTEST_GUILESS_MAIN(TestLanguages)
#include "test_languages.moc"
