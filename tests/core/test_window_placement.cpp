// Where the main window opens: sized to the screen on a first start, restored where it was left,
// pulled back onto a screen that shrank, centred on the primary screen when its own is gone; and
// the placement survives a round trip through the settings file.
#include "core/preferences.h"
#include "core/window_placement.h"

#include <QtTest>

using WindowPlacement::Placement;
using WindowPlacement::Saved;
using WindowPlacement::Screen;

Q_DECLARE_METATYPE(std::optional<Saved>)
Q_DECLARE_METATYPE(QList<Screen>)

namespace {
const QSize kMinimum(380, 640);
// A laptop screen with a top panel, and a second screen to its right.
const Screen kLaptop{QStringLiteral("eDP-1"), QRect(0, 32, 1366, 736)};
const Screen kMonitor{QStringLiteral("HDMI-1"), QRect(1366, 0, 1920, 1080)};
} // namespace

class WindowPlacementTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void places_data() {
    QTest::addColumn<std::optional<Saved>>("saved");
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("maximized");

    const QList<Screen> both{kLaptop, kMonitor};
    // 80 % of 1366 × 736 (the height raised to the minimum), centred in the free area below the
    // panel: expanded on a laptop.
    QTest::newRow("first start") << std::optional<Saved>() << both << QRect(136, 80, 1093, 640)
                                 << kLaptop.name << false;
    QTest::newRow("nonsense saved frame")
        << std::optional<Saved>(Saved{QRect(10, 10, -5, 0), kMonitor.name, true}) << both
        << QRect(136, 80, 1093, 640) << kLaptop.name << false;
    // A screen too small for the minimum: the window never outgrows the screen.
    QTest::newRow("first start on a tiny screen")
        << std::optional<Saved>() << QList<Screen>{{QStringLiteral("tiny"), QRect(0, 0, 400, 500)}}
        << QRect(10, 0, 380, 500) << QStringLiteral("tiny") << false;
    QTest::newRow("restored on the second screen")
        << std::optional<Saved>(Saved{QRect(1500, 100, 900, 700), kMonitor.name, false}) << both
        << QRect(1500, 100, 900, 700) << kMonitor.name << false;
    QTest::newRow("maximised, with its normal frame")
        << std::optional<Saved>(Saved{QRect(1500, 100, 900, 700), kMonitor.name, true}) << both
        << QRect(1500, 100, 900, 700) << kMonitor.name << true;
    // The monitor now runs at a lower resolution: the frame shrinks and moves wholly onto it.
    QTest::newRow("screen became smaller")
        << std::optional<Saved>(Saved{QRect(2800, 500, 1200, 900), kMonitor.name, false})
        << QList<Screen>{kLaptop, {kMonitor.name, QRect(1366, 0, 1280, 720)}}
        << QRect(1446, 0, 1200, 720) << kMonitor.name << false;
    QTest::newRow("screen gone: centred on the primary")
        << std::optional<Saved>(Saved{QRect(2000, 100, 900, 700), kMonitor.name, true})
        << QList<Screen>{kLaptop} << QRect(233, 50, 900, 700) << kLaptop.name << true;
    QTest::newRow("smaller than the minimum grows to it")
        << std::optional<Saved>(Saved{QRect(100, 100, 200, 200), kLaptop.name, false}) << both
        << QRect(100, 100, 380, 640) << kLaptop.name << false;
  }
  void places() {
    QFETCH(std::optional<Saved>, saved);
    QFETCH(QList<Screen>, screens);
    const Placement placement = WindowPlacement::place(saved, screens, kMinimum);
    QTEST(placement.geometry, "geometry");
    QTEST(placement.screen, "screen");
    QTEST(placement.maximized, "maximized");
  }

  void roundTripsThroughTheSettingsFile() {
    Preferences().remove(QStringLiteral("window"));
    QVERIFY(!WindowPlacement::load(Preferences()));

    Preferences preferences;
    WindowPlacement::save(preferences, {QRect(1500, 100, 900, 700), kMonitor.name, true});
    // A new store reads the file again, as the next run does.
    const std::optional<Saved> back = WindowPlacement::load(Preferences());
    QVERIFY(back);
    QCOMPARE(back->geometry, QRect(1500, 100, 900, 700));
    QCOMPARE(back->screen, kMonitor.name);
    QVERIFY(back->maximized);

    // A hand-edited or damaged entry is a first start, not a zero-sized window.
    Preferences().setString(QStringLiteral("window/geometry"), QStringLiteral("garbage"));
    QVERIFY(!WindowPlacement::load(Preferences()));
  }
};

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "test_window_placement.moc"
