// Which language a start speaks (HALCYTE_LANGUAGE for one run, else the stored choice, else
// Arabic), and what a switch changes at once: the catalogue behind
// tr(), Qt's own translations, the requests' Accept-Language and the texts C++ models hold.
#include "app/qt_translations.h"
#include "core/api/request_builder.h"
#include "core/app_language.h"
#include "core/preferences.h"
#include "core/records/dashboard_stats.h"
#include "screens/dashboard/dashboard_routers.h"
#include "screens/profile/profile_tab.h"

#include <QSignalSpy>
#include <QtTest>

using Language = AppLanguage::Language;

class AppLanguageTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void cleanup() {
    qunsetenv("HALCYTE_LANGUAGE");
    Preferences().remove(QStringLiteral("ui_language"));
    AppLanguage::init();
  }

  void theLanguageOfAStart_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("forTheRun");
    QTest::addColumn<bool>("english");
    QTest::newRow("nothing chosen") << ""
                                    << "" << false;
    QTest::newRow("stored English") << "en"
                                    << "" << true;
    QTest::newRow("stored Arabic") << "ar"
                                   << "" << false;
    QTest::newRow("English for one run") << "ar"
                                         << "en" << true;
    QTest::newRow("Arabic for one run") << "en"
                                        << "ar" << false;
    QTest::newRow("the run names no language") << "en"
                                               << "fr" << true;
    QTest::newRow("the store holds no language") << "xx"
                                                 << "" << false;
  }
  void theLanguageOfAStart() {
    QFETCH(QString, stored);
    QFETCH(QString, forTheRun);
    QFETCH(bool, english);
    if (!stored.isEmpty())
      Preferences().setString(QStringLiteral("ui_language"), stored);
    if (!forTheRun.isEmpty())
      qputenv("HALCYTE_LANGUAGE", forTheRun.toUtf8());
    AppLanguage::init();
    QCOMPARE(AppLanguage::current() == Language::English, english);
    // The run's own language is not stored.
    QCOMPARE(Preferences().stringValue(QStringLiteral("ui_language")), stored);
  }

  // A switch changes every text of ours at once, Qt's own among them, and what requests ask the
  // service for; the C++ models that hold texts say so, and read them in the new language.
  void aSwitchChangesEveryTextAtOnce() {
    QVERIFY(QtTranslations::install());
    DashboardRouterModel routers;
    routers.setRouters({DashboardRouter{QStringLiteral("R1"), true, QStringLiteral("12"), {}}});
    ProfileTab profile;
    QSignalSpy routerTexts(&routers, &QAbstractItemModel::dataChanged);
    QSignalSpy profileTexts(profile.options(), &QAbstractItemModel::dataChanged);
    const auto cards = [&] {
      return routers.data(routers.index(0), DashboardRouterModel::CardsTextRole).toString();
    };
    const auto firstOption = [&] {
      return profile.options()
          ->data(profile.options()->index(0), ProfileOptionsModel::TitleRole)
          .toString();
    };
    const auto acceptLanguage = [] {
      return RequestBuilder::build(QStringLiteral("/dashboard"), std::nullopt)
          .rawHeader("Accept-Language");
    };
    const QString qtCancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCOMPARE(cards(), QStringLiteral("12 كرت"));
    QCOMPARE(firstOption(), QStringLiteral("مصمم الكروت"));
    QCOMPARE(DashboardStats::unknown(), QStringLiteral("غير محدد"));
    QCOMPARE(acceptLanguage(), QByteArray("ar"));
    QVERIFY2(qtCancel != QStringLiteral("Cancel"), qPrintable(qtCancel)); // Qt's Arabic

    AppLanguage::choose(Language::English);
    QCOMPARE(Preferences().stringValue(QStringLiteral("ui_language")), QStringLiteral("en"));
    QCOMPARE(routerTexts.size(), 1);
    QVERIFY(routerTexts.first().at(2).value<QList<int>>().contains(
        DashboardRouterModel::CardsTextRole));
    QCOMPARE(profileTexts.size(), 1);
    QCOMPARE(cards(), QStringLiteral("12 cards"));
    QCOMPARE(firstOption(), QStringLiteral("Card designer"));
    QCOMPARE(DashboardStats::unknown(), QStringLiteral("Not set"));
    QCOMPARE(acceptLanguage(), QByteArray("en"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QCOMPARE(QtTranslations::dialogDirection(), Qt::LeftToRight);
    // Qt's catalogues never turn the program's own layout around.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    AppLanguage::choose(Language::Arabic);
    QCOMPARE(routerTexts.size(), 2);
    QCOMPARE(cards(), QStringLiteral("12 كرت"));
    QCOMPARE(firstOption(), QStringLiteral("مصمم الكروت"));
    QCOMPARE(acceptLanguage(), QByteArray("ar"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
    QCOMPARE(QtTranslations::dialogDirection(), Qt::RightToLeft);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  }
};

QTEST_MAIN(AppLanguageTest)
#include "test_app_language.moc"
