// The theme mode starts dark, follows the stored choice and stores every toggle.
#include "core/preferences.h"
#include "core/theme_notifier.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QtTest>

// Drives the shared ThemeNotifier through dark, light and dark again, checking the stored flag
// after each toggle and calling init() to act as a restart within one process.
class ThemeNotifierTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void persistsAcrossRestarts() {
    // Clears what an earlier run may have stored, since the first checks need the default.
    Preferences().remove(QStringLiteral("is_light_mode"));
    QCOMPARE(ThemeNotifier::themeMode(), ThemeNotifier::ThemeMode::Dark);
    awaitTask(ThemeNotifier::init());
    QCOMPARE(ThemeNotifier::themeMode(), ThemeNotifier::ThemeMode::Dark);

    // Attached after the first init(), so the count of 1 belongs to the toggle alone.
    QSignalSpy changed(ThemeNotifier::instance(), &ThemeNotifier::themeModeChanged);
    awaitTask(ThemeNotifier::toggleTheme());
    QCOMPARE(ThemeNotifier::themeMode(), ThemeNotifier::ThemeMode::Light);
    QCOMPARE(changed.size(), 1);
    // The fallback is the opposite of the expected value, so a missing key fails the check.
    QCOMPARE(Preferences().boolValue(QStringLiteral("is_light_mode"), false), true);

    // A restart reads the stored mode back.
    awaitTask(ThemeNotifier::init());
    QCOMPARE(ThemeNotifier::themeMode(), ThemeNotifier::ThemeMode::Light);

    awaitTask(ThemeNotifier::toggleTheme());
    QCOMPARE(ThemeNotifier::themeMode(), ThemeNotifier::ThemeMode::Dark);
    QCOMPARE(Preferences().boolValue(QStringLiteral("is_light_mode"), true), false);
    awaitTask(ThemeNotifier::init());
    QCOMPARE(ThemeNotifier::themeMode(), ThemeNotifier::ThemeMode::Dark);
  }
};

QTEST_MAIN(ThemeNotifierTest)
#include "test_theme_notifier.moc"
