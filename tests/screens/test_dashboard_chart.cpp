// The profit chart's preparation: order, vertical range, grid, labels and the smooth line.
#include "screens/dashboard/profit_chart.h"

#include <QLinearGradient>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {
// Each value's day is named after its index in the input, so profits({40, 80, 20}) yields d0, d1
// and d2. The day labels then show where each input element ended up after the plan reorders them.
QList<DashboardChartPoint> profits(const QList<double> &values) {
  QList<DashboardChartPoint> points;
  for (qsizetype i = 0; i < values.size(); ++i)
    points.append({QStringLiteral("d%1").arg(i), values[i]});
  return points;
}

// Keeps only the wording of the labels; tests check their positions separately through `at`.
QStringList texts(const QList<ProfitChartPlan::Label> &labels) {
  QStringList list;
  for (const auto &label : labels)
    list.append(label.text);
  return list;
}
} // namespace

class DashboardChartTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test pairs this with ranges() by the _data suffix and runs that test once per row. The grid
  // is four equal steps up to the highest profit, and the top lies a fifth above it: 80 gives
  // lines at 20, 40, 60 and 80 and a top of 96. With no profit above zero, 100 takes the place of
  // the highest.
  void ranges_data() {
    QTest::addColumn<QList<double>>("chartData"); // in the server's order
    QTest::addColumn<double>("top");
    QTest::addColumn<QList<double>>("grid");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("all zero") << QList<double>{0, 0, 0} << 120.0 << QList<double>{25, 50, 75, 100}
                              << QStringList{"0", "25", "50", "75", "100", "120"};
    QTest::newRow("40 80 20") << QList<double>{40, 80, 20} << 96.0 << QList<double>{20, 40, 60, 80}
                              << QStringList{"0", "20", "40", "60", "80", "96"};
    // Labels drop the fraction instead of rounding, while the grid lines keep it: 18.75 reads "18"
    // and 37.5 reads "37".
    QTest::newRow("37.5") << QList<double>{37.5, 10} << 45.0
                          << QList<double>{9.375, 18.75, 28.125, 37.5}
                          << QStringList{"0", "9", "18", "28", "37", "45"};
    QTest::newRow("negatives ignored")
        << QList<double>{-50, 10} << 12.0 << QList<double>{2.5, 5, 7.5, 10}
        << QStringList{"0", "2", "5", "7", "10", "12"};
    QTest::newRow("only negatives")
        << QList<double>{-5, -1} << 120.0 << QList<double>{25, 50, 75, 100}
        << QStringList{"0", "25", "50", "75", "100", "120"};
    QTest::newRow("not a number skipped")
        << QList<double>{std::numeric_limits<double>::quiet_NaN(), 8} << 9.6
        << QList<double>{2, 4, 6, 8} << QStringList{"0", "2", "4", "6", "8", "9"};
  }
  void ranges() {
    QFETCH(QList<double>, chartData);
    QFETCH(double, top);
    QFETCH(QList<double>, grid);
    QFETCH(QStringList, labels);
    const ProfitChartPlan plan = prepareProfitChart(profits(chartData));
    QCOMPARE(plan.yMin, 0.0);
    QCOMPARE(plan.yMax, top);
    QCOMPARE(plan.gridLines, grid);
    QCOMPARE(texts(plan.valueLabels), labels);
    QCOMPARE(plan.valueLabels.last().at, top);
    QCOMPARE(plan.xMin, 0.0);
    // Days sit at whole x positions starting from 0, so three values end at x = 2. Each row has at
    // least two values, because a single one gets a different range.
    QCOMPARE(plan.xMax, double(chartData.size() - 1));
  }

  void lastElementIsLeftmost() {
    const ProfitChartPlan plan = prepareProfitChart(profits({40, 80, 20}));
    // An element at index i lands at x = size - 1 - i, so 40, first in the input, is drawn at x =
    // 2.
    QCOMPARE(plan.points, (QList<QPointF>{{0, 20}, {1, 80}, {2, 40}}));
    QCOMPARE(texts(plan.dayLabels), (QStringList{"d2", "d1", "d0"}));
    QCOMPARE(plan.dayLabels.last().at, 2.0);
  }

  void pointWithoutANumberKeepsItsDayButIsNotDrawn() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ProfitChartPlan plan = prepareProfitChart(profits({5, nan, 7}));
    QCOMPARE(plan.count, 3);
    // x = 1 stays empty rather than being closed up; otherwise the later day would slide under the
    // wrong label.
    QCOMPARE(plan.points, (QList<QPointF>{{0, 7}, {2, 5}}));
    QCOMPARE(texts(plan.dayLabels), (QStringList{"d2", "d1", "d0"}));
  }

  void singlePointIsCentred() {
    const ProfitChartPlan plan = prepareProfitChart(profits({30}));
    QCOMPARE(plan.count, 1);
    // With one point, first and last x coincide; a range of zero width could not be scaled to the
    // chart's width, so it is widened equally on both sides of 0.
    QVERIFY(plan.xMin < plan.xMax);
    QCOMPARE((plan.xMin + plan.xMax) / 2, 0.0);
    QCOMPARE(plan.points, QList<QPointF>{QPointF(0, 30)});
    QCOMPARE(plan.curve, plan.points);
    QCOMPARE(plan.dayLabels.size(), 1);
    QCOMPARE(plan.yMax, 36.0);
  }

  void noPoints() {
    const ProfitChartPlan plan = prepareProfitChart({});
    QCOMPARE(plan.count, 0);
    QVERIFY(plan.points.isEmpty());
    QVERIFY(plan.curve.isEmpty());
  }

  void curvePassesThroughEveryPoint() {
    const QList<QPointF> points{{0, 20}, {1, 80}, {2, 40}, {3, 40}};
    const int samples = 10;
    const QList<QPointF> curve = smoothCurve(points, 0.35, samples);
    // Neighbouring segments share their joint, so three segments of 10 samples give 31 points, and
    // input point k is found at index k * samples.
    QCOMPARE(curve.size(), 3 * samples + 1);
    for (int k = 0; k < points.size(); ++k)
      QCOMPARE(curve[k * samples], points[k]);
    // x never runs backwards, so the line never folds over itself.
    for (int i = 1; i < curve.size(); ++i)
      QVERIFY(curve[i].x() > curve[i - 1].x());
    // The first segment bends (it is not the straight chord).
    const QPointF middle = curve[samples / 2];
    // The straight chord from (0, 20) to (1, 80) passes through 50 at its middle.
    QVERIFY(std::abs(middle.y() - 50.0) > 1.0);
    // Without smoothness the segments are straight lines.
    const QList<QPointF> straight = smoothCurve(points, 0.0, samples);
    QCOMPARE(straight[samples / 2], QPointF(0.5, 50));
  }

  // Two days at zero beside a busy one: the line lies flat on zero between them, and no
  // segment rises above its higher end or sinks below its lower one.
  void curveStaysWithinEachSegmentsHeights() {
    // The flat pairs are the strictest case: low and high are both 0 there, so any overshoot
    // caused by the neighbouring peak of 80 fails.
    const QList<QPointF> points{{0, 0}, {1, 0}, {2, 80}, {3, 0}, {4, 0}, {5, 30}};
    const int samples = 16;
    const QList<QPointF> curve = smoothCurve(points, 0.35, samples);
    for (int segment = 0; segment + 1 < points.size(); ++segment) {
      const double low = std::min(points[segment].y(), points[segment + 1].y());
      const double high = std::max(points[segment].y(), points[segment + 1].y());
      // The end sample is included, so each inner joint is checked against the limits of both
      // segments it belongs to.
      for (int s = 0; s <= samples; ++s) {
        const double y = curve[segment * samples + s].y();
        // The small tolerance absorbs floating-point rounding, which matters most where low equals
        // high.
        QVERIFY2(y >= low - 1e-9 && y <= high + 1e-9,
                 qPrintable(QStringLiteral("segment %1 sample %2: %3").arg(segment).arg(s).arg(y)));
      }
    }
  }

  void areaBrushFadesFromCyanToTransparent() {
    ProfitChart chart;
    const QBrush brush = chart.areaBrush(QColor("#18FFFF"));
    QVERIFY(brush.gradient());
    QCOMPARE(brush.gradient()->type(), QGradient::LinearGradient);
    // The cast relies on the type check just before it. The gradient belongs to the brush, so the
    // pointer is valid only while `brush` lives.
    const auto *linear = static_cast<const QLinearGradient *>(brush.gradient());
    QVERIFY(linear->finalStop().y() > linear->start().y()); // top to bottom
    const QGradientStops stops = linear->stops();
    // rgb() leaves out the alpha, so colour and opacity are compared separately.
    QCOMPARE(stops.first().second.rgb(), QColor("#18FFFF").rgb());
    QVERIFY(std::abs(stops.first().second.alphaF() - 0.3) < 0.001);
    // Only the opacity of the last stop is fixed here, not its colour.
    QCOMPARE(stops.last().second.alpha(), 0);
  }
};

QTEST_MAIN(DashboardChartTest)
#include "test_dashboard_chart.moc"
