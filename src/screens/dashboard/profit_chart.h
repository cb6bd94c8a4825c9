#pragma once

#include "core/records/dashboard_stats.h"

#include <QBrush>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the profit chart is given, worked out without any drawing so that it can be checked.
struct ProfitChartPlan {
  struct Label {
    double at = 0.0;
    QString text;
  };

  int count = 0;         // chart points, drawn or not
  double maxValue = 0.0; // M: the largest profit, or 100 when there is none above 0
  double xMin = 0.0;
  double xMax = 0.0;
  double yMin = 0.0;
  double yMax = 0.0;
  QList<QPointF> points;    // the markers, left to right; points without a number are left out
  QList<QPointF> curve;     // the smooth line through `points`, sampled densely
  QList<double> gridLines;  // horizontal lines only
  QList<Label> valueLabels; // left axis
  QList<Label> dayLabels;   // bottom axis, one per whole x
};

// The chart's preparation: the last element of `chartData` becomes the leftmost point.
ProfitChartPlan prepareProfitChart(const QList<DashboardChartPoint> &chartData);

// The smooth line's shape: every segment a cubic Bézier whose control points follow the
// neighbours' slope scaled by `smoothness`.
QList<QPointF> smoothCurve(const QList<QPointF> &points, double smoothness, int samplesPerSegment);

// The chart's data for the view, kept by the dashboard and replaced with every fetch.
class ProfitChart : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the dashboard")
  Q_PROPERTY(bool hasPoints READ hasPoints NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(double xMin READ xMin NOTIFY changed)
  Q_PROPERTY(double xMax READ xMax NOTIFY changed)
  Q_PROPERTY(double yMin READ yMin NOTIFY changed)
  Q_PROPERTY(double yMax READ yMax NOTIFY changed)
  Q_PROPERTY(QList<QPointF> points READ points NOTIFY changed)
  Q_PROPERTY(QList<qreal> gridLines READ gridLines NOTIFY changed)
  Q_PROPERTY(QVariantList valueLabels READ valueLabels NOTIFY changed)
  Q_PROPERTY(QVariantList dayLabels READ dayLabels NOTIFY changed)

public:
  using QObject::QObject;

  void setChartData(const QList<DashboardChartPoint> &chartData);
  const ProfitChartPlan &plan() const { return m_plan; }

  bool hasPoints() const { return m_plan.count > 0; }
  int count() const { return m_plan.count; }
  double xMin() const { return m_plan.xMin; }
  double xMax() const { return m_plan.xMax; }
  double yMin() const { return m_plan.yMin; }
  double yMax() const { return m_plan.yMax; }
  QList<QPointF> points() const { return m_plan.points; }
  QList<qreal> gridLines() const { return m_plan.gridLines; }
  QVariantList valueLabels() const;
  QVariantList dayLabels() const;

  // The fill under the line, fading from `line` at 30 % to nothing. QML cannot build a gradient
  // brush for a chart series.
  Q_INVOKABLE QBrush areaBrush(const QColor &line) const;
  // Each replaces a series' points in one step, so a change animates once.
  Q_INVOKABLE void fillCurve(QObject *series) const;
  Q_INVOKABLE void fillGridLine(QObject *series, int index) const;
  // The index of the drawn point nearest to `x` on the horizontal axis, or -1.
  Q_INVOKABLE int nearestPoint(double x) const;
  // The tooltip's text for a point's value.
  Q_INVOKABLE QString valueText(double value) const;

Q_SIGNALS:
  void changed();

private:
  ProfitChartPlan m_plan;
};
