// The notice bar paints each kind of notice in its own colour, keeps it up for its time and sets it
// in the type its screen asks for.
#include "core/theme_notifier.h"
#include "screens/common/notice_center.h"
#include "support/test_support.h"
#include "support/view/qml_warnings.h"
#include "ui/theme/font_loader.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Loads the QML NoticeBar into an engine and drives it only through a NoticeCenter, the way a
// screen would. Each test makes a new bar bound to the shared m_center, shows a notice, then finds
// the bar's inner items by object name and reads their colour, text, font or timer. The engine,
// the centre and the application's theme outlive a single test, so the theme is brought to the
// wanted state before each bar is made. The object names and the QML must change together.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

class NoticeBarTest : public QObject {
  Q_OBJECT
  QQmlEngine m_engine;
  // Bars are handed a pointer to this, so it has to outlive them; they are locals of the tests.
  NoticeCenter m_center;

  // The centre is passed as an initial property, so it is already set when the bar's bindings are
  // first evaluated. On a QML error the result is null and the reason is logged, so callers check
  // it. The caller owns the bar.
  std::unique_ptr<QObject> makeBar() {
    QQmlComponent component(&m_engine);
    component.setData("import Halcyte\nNoticeBar { width: 400 }", QUrl());
    std::unique_ptr<QObject> bar(component.createWithInitialProperties(
        {{QStringLiteral("center"), QVariant::fromValue(&m_center)}}));
    if (!bar)
      qWarning() << component.errorString();
    return bar;
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // The style must be chosen before any QML that imports Qt Quick Controls is loaded; later
    // calls have no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    failOnQmlWarnings();
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    FontLoader::loadAll();
  }

  // A duration of 0 asks for the kind's own time, 4000 ms or 6000 ms for a warning, while another
  // value is used as given, such as 8000. Info swaps its colours with the theme; success looks the
  // same in both.
  void paintsTheKind_data() {
    QTest::addColumn<bool>("light");
    QTest::addColumn<NoticeCenter::Kind>("kind");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<int>("shownMs");
    using Kind = NoticeCenter::Kind;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    QTest::newRow("info, dark") << false << Kind::Info << 0 << QColor("#E0E0E0") << black << 4000;
    QTest::newRow("info, light") << true << Kind::Info << 0 << QColor("#323232") << white << 4000;
    QTest::newRow("success") << false << Kind::Success << 0 << QColor("#69F0AE") << black << 4000;
    QTest::newRow("success, light")
        << true << Kind::Success << 0 << QColor("#69F0AE") << black << 4000;
    QTest::newRow("dark green, for two seconds")
        << false << Kind::SuccessDark << 2000 << QColor("#388E3C") << white << 2000;
    QTest::newRow("material green")
        << false << Kind::SuccessMaterial << 0 << QColor("#4CAF50") << white << 4000;
    QTest::newRow("warning stays longer")
        << false << Kind::Warning << 0 << QColor("#FF9800") << white << 6000;
    QTest::newRow("warning, for eight seconds")
        << true << Kind::Warning << 8000 << QColor("#FF9800") << white << 8000;
    QTest::newRow("failure") << true << Kind::Failure << 0 << QColor("#FF5252") << white << 4000;
  }
  void paintsTheKind() {
    QFETCH(bool, light);
    QFETCH(NoticeCenter::Kind, kind);
    QFETCH(int, durationMs);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QFETCH(int, shownMs);
    // The theme is shared and carries over from the previous row. Toggling only on a difference
    // lets a row run alone or in another order.
    if (ThemeNotifier::instance()->isLight() != light)
      awaitTask(ThemeNotifier::toggleTheme());

    const std::unique_ptr<QObject> bar = makeBar();
    QVERIFY(bar);

    m_center.show(QStringLiteral("تم"), kind, durationMs);
    auto *rectangle = bar->findChild<QQuickItem *>(QStringLiteral("noticeBar"));
    auto *label = bar->findChild<QQuickItem *>(QStringLiteral("noticeText"));
    auto *timer = bar->findChild<QObject *>(QStringLiteral("noticeTimer"));
    QVERIFY(rectangle && label && timer);
    QCOMPARE(label->property("text").toString(), QStringLiteral("تم"));
    QCOMPARE(rectangle->property("color").value<QColor>(), background);
    QCOMPARE(label->property("color").value<QColor>(), text);
    // Reads the interval instead of waiting for it, which would take up to eight seconds a row.
    QCOMPARE(timer->property("interval").toInt(), shownMs);
    QVERIFY(timer->property("running").toBool());
  }

  void setsTheScreensTypeface() {
    const std::unique_ptr<QObject> bar = makeBar();
    QVERIFY(bar);
    auto *label = bar->findChild<QQuickItem *>(QStringLiteral("noticeText"));
    QVERIFY(label);
    const FontLoader fonts;
    // If both names resolved to one family, the comparisons below would pass whichever typeface
    // was used.
    QVERIFY(fonts.tajawal() != fonts.cairo());
    m_center.show(QStringLiteral("تم التثبيت"), NoticeCenter::Kind::Success, 0,
                  NoticeCenter::Typeface::Tajawal);
    QCOMPARE(label->property("font").value<QFont>().family(), fonts.tajawal());
    // Comes after a Tajawal notice on purpose: the typeface belongs to one notice and must not
    // stick to the next.
    m_center.showFailure(QStringLiteral("فشل"));
    QCOMPARE(label->property("font").value<QFont>().family(), fonts.cairo());
  }
};

// QTEST_MAIN creates the application object before the test object, whose QQmlEngine member needs
// it.
QTEST_MAIN(NoticeBarTest)
#include "test_notice_bar.moc"
