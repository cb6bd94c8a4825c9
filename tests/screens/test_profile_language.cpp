// The profile tab's language choice, as a person uses it against the real stand-in: English
// applies at once, without a restart, and reads on every tab, sheet, dialog and both designers
// with no Arabic left but the service's own data; Arabic comes back at once; the choice outlives
// a restart.
#include "core/api_service.h"
#include "core/app_language.h"
#include "core/json_text.h"
#include "core/preferences.h"
#include "core/records/hotspot_settings.h"
#include "screens/dashboard/dashboard_screen.h"
#include "support/stand_in_server.h"
#include "support/test_support.h"
#include "support/view/app_fixture.h"
#include "support/view/person.h"
#include "support/view/place_walk.h"

#include <QAccessible>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {

const QRegularExpression kArabicLetter(QStringLiteral("[\\x{0600}-\\x{06FF}\\x{0750}-\\x{077F}"
                                                      "\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"));

double effectiveOpacity(const QQuickItem *item) {
  double opacity = 1;
  for (; item; item = item->parentItem())
    opacity *= item->opacity();
  return opacity;
}

// Every text a person sees in the window now, or hears of what is shown: the texts of visible
// text items on screen and the names and descriptions a screen reader gives the items shown.
QStringList shownTexts(QQuickWindow *window) {
  QStringList texts;
  const QRectF screen(QPointF(0, 0), window->size());
  // The hotspot designer's preview shows the guests' page in the page's own words, as the
  // router will; the operator's language is not the guests'. Its controls' names are still ours.
  std::function<void(QQuickItem *, bool)> walk = [&](QQuickItem *item, bool guestsPage) {
    if (!item->isVisible() || effectiveOpacity(item) <= 0.01)
      return;
    guestsPage = guestsPage || item->objectName() == QLatin1String("previewPage");
    const QRectF area = item->mapRectToScene(item->boundingRect());
    if (area.intersects(screen) || area.isEmpty()) {
      const bool isText = item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
                          item->inherits("QQuickTextEdit");
      if (isText && !guestsPage)
        texts << item->property("text").toString();
      if (QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(item);
          reader && !(isText && guestsPage))
        texts << reader->text(QAccessible::Name) << reader->text(QAccessible::Description);
    }
    for (QQuickItem *child : item->childItems())
      walk(child, guestsPage);
  };
  walk(window->contentItem(), false);
  texts.removeAll(QString());
  texts.removeDuplicates();
  return texts;
}

void collectStrings(const nlohmann::ordered_json &value, QStringList &into) {
  if (value.is_string())
    into << QString::fromStdString(value.get<std::string>());
  else if (value.is_structured())
    for (const auto &member : value)
      collectStrings(member, into);
}

} // namespace

class ProfileLanguageTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  const QString m_password = QStringLiteral("Language-Pw-1");
  AppFixture m_app;
  // Texts that are data: what the service answers, longest first.
  QStringList m_data;

  // Opens the application and signs in unless the stored session already did.
  void openSignedIn() {
    QVERIFY(m_app.open(QSize(460, 880)));
    QVERIFY(QTest::qWaitFor(
        [&] {
          return m_app.find(QStringLiteral("navTab0")) ||
                 m_app.find(QStringLiteral("usernameField"));
        },
        AppFixture::kLong));
    if (m_app.find(QStringLiteral("navTab0")))
      return;
    PlaceWalk walk(m_app.window(), [](const QString &) {});
    QVERIFY2(walk.signIn(QStringLiteral("demo"), m_password), qPrintable(m_app.notice()));
  }

  // Chooses `row` (0 Arabic, 1 English) in the profile tab's language choice by clicking.
  void chooseLanguage(int row) {
    QString why;
    QVERIFY2(m_app.selectTab(4, &why), qPrintable(why));
    QQuickItem *choice = m_app.scrolledTo(QStringLiteral("languageChoice"));
    QVERIFY(choice);
    auto *box = choice->property("box").value<QQuickItem *>();
    QVERIFY(box);
    PERSON_CLICK(box);
    PERSON_CLICK(m_app.reachable(QStringLiteral("choice%1").arg(row)));
  }

  // The shown texts with an Arabic letter that no data of the service accounts for.
  QStringList arabicTexts() {
    QStringList found;
    for (QString text : shownTexts(m_app.window())) {
      const QString shown = text;
      for (const QString &data : m_data)
        text.remove(data);
      if (text.contains(kArabicLetter))
        found << shown;
    }
    return found;
  }

  // What the service answers the signed-in account on every screen: names, plans, weekdays.
  void learnTheServiceData() {
    m_data.clear();
    QList<ApiResult> answers;
    answers << awaitTask(ApiService::getDashboardStats()) << awaitTask(ApiService::getBatches())
            << awaitTask(ApiService::getServices()) << awaitTask(ApiService::getRouters())
            << awaitTask(ApiService::getPrintSettings());
    answers << ApiResult{{"devices", awaitTask(ApiService::getRemoteDevices())}};
    const ApiResult batches = answers[1];
    if (batches.contains("data") && batches["data"].is_array() && !batches["data"].empty()) {
      const auto &first = batches["data"][0];
      if (first.contains("batch_number"))
        answers << awaitTask(ApiService::getBatchCards(textForm(first["batch_number"]), 1));
    }
    for (const ApiResult &answer : answers)
      collectStrings(answer, m_data);
    // The currencies keep their symbols in every language.
    if (auto *dashboard = m_app.window()->findChild<DashboardScreen *>())
      for (const QVariant &country : dashboard->countries())
        m_data << country.toMap().value(QStringLiteral("symbol")).toString();
    // The welcome line the page starts with is the guests' too, until the operator types another.
    m_data << HotspotSettings::defaultWelcomeText();
    // The language choice names each language in its own words (its list may still be on its
    // way out when the walk reads the first place).
    m_data << QStringLiteral("العربية");
    m_data.removeAll(QString());
    m_data.removeDuplicates();
    std::sort(m_data.begin(), m_data.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
  }

private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(m_server.startForClient(m_password, &why), qPrintable(why));
    qunsetenv("HALCYTE_LANGUAGE");
    Preferences().remove(QStringLiteral("ui_language"));
    ViewFixture::start();
  }

  // Chosen on the profile tab, English reads at once where the person is and on the tab bar,
  // and is remembered; Arabic comes back the same way.
  void appliesAtOnce() {
    openSignedIn();
    QCOMPARE(AppLanguage::current(), AppLanguage::Language::Arabic);
    QVERIFY(person::findText(m_app.window(), QStringLiteral("حسابي")) || m_app.selectTab(4));
    chooseLanguage(1);
    QTRY_VERIFY(person::findText(m_app.window(), QStringLiteral("My account")));
    QVERIFY(person::findText(m_app.window(), QStringLiteral("Sign out")));
    QVERIFY(person::findText(m_app.window(), QStringLiteral("Change password")));
    QCOMPARE(m_app.currentTab(), 4);
    QCOMPARE(Preferences().stringValue(QStringLiteral("ui_language")), QStringLiteral("en"));

    chooseLanguage(0);
    QTRY_VERIFY(person::findText(m_app.window(), QStringLiteral("حسابي")));
    QVERIFY(person::findText(m_app.window(), QStringLiteral("تسجيل الخروج")));
    QVERIFY(!person::findText(m_app.window(), QStringLiteral("My account")));
    QCOMPARE(Preferences().stringValue(QStringLiteral("ui_language")), QStringLiteral("ar"));
  }

  // A restart speaks the language chosen last; HALCYTE_LANGUAGE speaks for one run only.
  void survivesARestart() {
    openSignedIn();
    chooseLanguage(1);
    QTRY_VERIFY(person::findText(m_app.window(), QStringLiteral("My account")));
    m_app.close();
    openSignedIn();
    QCOMPARE(AppLanguage::current(), AppLanguage::Language::English);
    QVERIFY(m_app.selectTab(4));
    QTRY_VERIFY(person::findText(m_app.window(), QStringLiteral("My account")));

    m_app.close();
    qputenv("HALCYTE_LANGUAGE", "ar");
    openSignedIn();
    qunsetenv("HALCYTE_LANGUAGE");
    QCOMPARE(AppLanguage::current(), AppLanguage::Language::Arabic);
    QCOMPARE(Preferences().stringValue(QStringLiteral("ui_language")), QStringLiteral("en"));
  }

  // In English, every place a person reaches shows and names itself in English; the texts
  // left in Arabic are listed one by one, with where they stand.
  void noArabicLeftInEnglish() {
    openSignedIn();
    chooseLanguage(1);
    QTRY_VERIFY(person::findText(m_app.window(), QStringLiteral("My account")));
    learnTheServiceData();
    QVERIFY(m_app.selectTab(0));

    // Each text once, at the first place it showed.
    QStringList offending;
    QSet<QString> seen;
    const auto note = [&](const QString &place) {
      for (const QString &text : arabicTexts())
        if (!seen.contains(text)) {
          seen.insert(text);
          offending << place + QStringLiteral(": ") + text;
        }
    };
    PlaceWalk walk(m_app.window(), note);
    QCOMPARE(walk.walk(), 0);
    // The sign-in screen, after signing out.
    walk.closePopups();
    QVERIFY(m_app.selectTab(4));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("logoutButton")));
    QVERIFY(m_app.reachable(QStringLiteral("usernameField")));
    note(QStringLiteral("sign-in"));

    for (const QString &line : offending)
      qInfo().noquote() << "Arabic in English:" << line;
    QVERIFY2(offending.isEmpty(),
             qPrintable(
                 QStringLiteral("%1 texts are still Arabic (listed above)").arg(offending.size())));
  }

  void cleanupTestCase() {
    m_app.close();
    Preferences().remove(QStringLiteral("ui_language"));
  }
};

QTEST_MAIN(ProfileLanguageTest)
#include "test_profile_language.moc"
