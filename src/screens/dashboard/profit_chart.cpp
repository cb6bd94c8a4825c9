#include "screens/dashboard/profit_chart.h"

#include "core/json_text.h"

#include <QLinearGradient>
#include <QtCharts/QXYSeries>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSmoothness = 0.35;
constexpr int kSamplesPerSegment = 24;
constexpr double kHeadroom = 1.2;

// Values are cut towards zero; a relative nudge keeps 1.2 × 37.5 from landing on 44.999….
QString wholeText(double value) {
  const double nudged = value + std::copysign(std::abs(value) * 1e-9, value);
  return QString::number(static_cast<qint64>(std::trunc(nudged)));
}

QPointF cubic(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p1,
              double t) {
  const double u = 1.0 - t;
  return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
}
} // namespace

// Three points with 24 samples give 2 × 24 + 1 = 49 points. The last sample of a segment has t =
// 1, so the line passes exactly through every input point. Fewer than two points come back as they
// are.
QList<QPointF> smoothCurve(const QList<QPointF> &points, double smoothness, int samplesPerSegment) {
  if (points.size() < 2)
    return points;
  QList<QPointF> curve;
  curve.reserve((points.size() - 1) * samplesPerSegment + 1);
  curve.append(points.first());
  QPointF carried(0, 0);
  for (qsizetype i = 1; i < points.size(); ++i) {
    const QPointF &previous = points[i - 1];
    const QPointF &current = points[i];
    const QPointF &next = i + 1 < points.size() ? points[i + 1] : current;
    // Takes the tangent left by the previous segment, so it must run before `carried` is
    // overwritten. In the first segment it is zero.
    QPointF control1 = previous + carried;
    // Half the step from the previous to the next point, scaled. For (0,0), (1,100), (2,50) and
    // 0.35 it is (0.35, 8.75): this segment's second control point becomes (0.65, 91.25), and the
    // next segment's first one (1.35, 108.75), which the clamp lowers to 100.
    carried = (next - previous) / 2.0 * smoothness;
    QPointF control2 = current - carried;
    // Control points kept between the segment's own two heights: a curve between two days of
    // zero then stays at zero instead of dipping below it, and never overshoots a peak.
    const double low = std::min(previous.y(), current.y());
    const double high = std::max(previous.y(), current.y());
    control1.setY(std::clamp(control1.y(), low, high));
    control2.setY(std::clamp(control2.y(), low, high));
    for (int s = 1; s <= samplesPerSegment; ++s)
      curve.append(cubic(previous, control1, control2, current, double(s) / samplesPerSegment));
  }
  return curve;
}

ProfitChartPlan prepareProfitChart(const QList<DashboardChartPoint> &chartData) {
  ProfitChartPlan plan;
  plan.count = int(chartData.size());
  if (plan.count == 0)
    return plan;

  double top = 0.0;
  for (int x = 0; x < plan.count; ++x) {
    const DashboardChartPoint &point = chartData[plan.count - 1 - x];
    plan.dayLabels.append({double(x), point.day});
    // The day keeps its label and its place on the axis but gets no marker, and the curve bridges
    // the gap. An infinite profit would otherwise stretch the value axis without end.
    if (!std::isfinite(point.profit))
      continue;
    plan.points.append(QPointF(x, point.profit));
    top = std::max(top, point.profit);
  }
  // `top` starts at 0, so profits that are all zero or negative still give an axis with some
  // height.
  plan.maxValue = top > 0.0 ? top : 100.0;

  const double m = plan.maxValue;
  // A single point would give an empty horizontal range; centre it instead.
  plan.xMin = plan.count == 1 ? -1.0 : 0.0;
  plan.xMax = plan.count == 1 ? 1.0 : double(plan.count - 1);
  plan.yMin = 0.0;
  plan.yMax = kHeadroom * m;
  // Zero gets a label but no line. With a maximum of 200 the lines stand at 50, 100, 150 and 200,
  // and the labels at 0 to 200 plus 240 at the top edge.
  for (int k = 1; k <= 4; ++k)
    plan.gridLines.append(m * k / 4.0);
  for (int k = 0; k <= 4; ++k) {
    const double at = m * k / 4.0;
    plan.valueLabels.append({at, wholeText(at)});
  }
  plan.valueLabels.append({plan.yMax, wholeText(plan.yMax)});
  plan.curve = smoothCurve(plan.points, kSmoothness, kSamplesPerSegment);
  return plan;
}

void ProfitChart::setChartData(const QList<DashboardChartPoint> &chartData) {
  m_plan = prepareProfitChart(chartData);
  Q_EMIT changed();
}

static QVariantList labelList(const QList<ProfitChartPlan::Label> &labels) {
  QVariantList list;
  list.reserve(labels.size());
  for (const auto &label : labels)
    list.append(
        QVariantMap{{QStringLiteral("at"), label.at}, {QStringLiteral("text"), label.text}});
  return list;
}

QVariantList ProfitChart::valueLabels() const {
  return labelList(m_plan.valueLabels);
}

QVariantList ProfitChart::dayLabels() const {
  return labelList(m_plan.dayLabels);
}

QBrush ProfitChart::areaBrush(const QColor &line) const {
  QLinearGradient gradient(0, 0, 0, 1);
  gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  QColor top = line;
  top.setAlphaF(0.3f);
  QColor bottom = line;
  bottom.setAlphaF(0.0f);
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  return QBrush(gradient);
}

static void replacePoints(QObject *series, const QList<QPointF> &points) {
  // The cast gives null for a null pointer or another type of object, and then nothing happens.
  if (auto *xy = qobject_cast<QXYSeries *>(series))
    xy->replace(points);
}

void ProfitChart::fillCurve(QObject *series) const {
  replacePoints(series, m_plan.curve);
}

void ProfitChart::fillGridLine(QObject *series, int index) const {
  // Without data the plan has no grid lines, so every index lands here and a line left from
  // earlier data is cleared.
  if (index < 0 || index >= m_plan.gridLines.size()) {
    replacePoints(series, {});
    return;
  }
  const double y = m_plan.gridLines[index];
  replacePoints(series, {QPointF(m_plan.xMin, y), QPointF(m_plan.xMax, y)});
}

// Returns an index into `points`, which differs from x once a day was left out: with markers at 0,
// 2 and 3, x = 2 gives 1. On a tie the left marker wins.
int ProfitChart::nearestPoint(double x) const {
  int best = -1;
  double bestDistance = 0.0;
  for (int i = 0; i < m_plan.points.size(); ++i) {
    const double distance = std::abs(m_plan.points[i].x() - x);
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

QString ProfitChart::valueText(double value) const {
  return realText(value);
}
