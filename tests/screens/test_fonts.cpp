// The compiled-in fonts draw the texts they are chosen for: Arabic and Latin alike, in every weight
// the views use, without a system font standing in for any of it. The Latin-only families take
// Arabic from Cairo.
#include "ui/theme/font_loader.h"

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>
#include <QtTest>

// Asks Qt which font families really draw a text, since a missing glyph is silently taken from
// another font. drawingFamilies() lays the text out and collects the families behind its glyph
// runs; the data rows pair a family and weight with a sample, and the test compares the two lists.
// The fonts must be loaded before a row is laid out, which initTestCase() sees to.
class FontsTest : public QObject {
  Q_OBJECT

  static QStringList drawingFamilies(const QFont &font, const QString &text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    // Glyph runs exist only once the layout has ended with a line in it. A text that needs two
    // fonts gives at least one run for each.
    for (const QGlyphRun &run : layout.glyphRuns())
      families << run.rawFont().familyName();
    families.removeDuplicates();
    families.sort();
    return families;
  }

private Q_SLOTS:
  void initTestCase() { FontLoader::loadAll(); }

  void everyScriptIsDrawnByTheChosenFamily_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("text");
    FontLoader fonts;
    const QString arabic = QStringLiteral("تسجيل الدخول");
    const QString latin = QStringLiteral("Reset 730.0 GB…");
    for (int weight : {QFont::Normal, QFont::DemiBold, QFont::Bold, QFont::ExtraBold}) {
      QTest::addRow("Cairo %d Arabic", weight) << fonts.cairo() << weight << arabic;
      QTest::addRow("Cairo %d Latin", weight) << fonts.cairo() << weight << latin;
      QTest::addRow("Tajawal %d Arabic", weight) << fonts.tajawal() << weight << arabic;
      QTest::addRow("Tajawal %d Latin", weight) << fonts.tajawal() << weight << latin;
    }
    QTest::newRow("the application's font, Arabic") << QString() << int(QFont::Normal) << arabic;
    QTest::newRow("Outfit figure with an Arabic unit")
        << fonts.outfit() << int(QFont::Bold) << QStringLiteral("ج.م 730.0");
    QTest::newRow("Orbitron figure with an Arabic unit")
        << fonts.orbitron() << int(QFont::Normal) << QStringLiteral("ج.م 730.0");
  }
  void everyScriptIsDrawnByTheChosenFamily() {
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(QString, text);
    QFont font = family.isEmpty() ? QGuiApplication::font() : QFont(family);
    font.setWeight(QFont::Weight(weight));
    FontLoader fonts;
    // An empty family stands for the application's font, which must be Cairo. The Outfit and
    // Orbitron rows expect two families, their own for the figure and Cairo for the unit; both
    // lists are sorted, so drawing order doesn't matter.
    QStringList expected{family.isEmpty() ? fonts.cairo() : family};
    if (family == fonts.outfit() || family == fonts.orbitron())
      expected << fonts.cairo();
    expected.sort();
    QCOMPARE(drawingFamilies(font, text), expected);
  }
};

QTEST_MAIN(FontsTest)
#include "test_fonts.moc"
