#pragma once

#include "core/api_result.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <cmath>
#include <optional>

// One router as the dashboard lists it. Not the record of the routers endpoint: the dashboard
// answer carries its own, smaller objects.
struct DashboardRouter {
  QString name;
  bool connected = false;
  // The text form of `cards_count`, or DashboardStats::kMissingFigure.
  QString cardsCount;
  // The text form of `winbox_port`; nothing when the router cannot be reached from outside.
  std::optional<QString> winboxPort;
};

// One point of the profit chart, in the order the server sent it.
struct DashboardChartPoint {
  QString day;
  // NaN when the server sent something that is not a number; null counts as 0.
  double profit = 0.0;

  // Two points that are not numbers are the same point.
  friend bool operator==(const DashboardChartPoint &a, const DashboardChartPoint &b) {
    return a.day == b.day &&
           (a.profit == b.profit || (std::isnan(a.profit) && std::isnan(b.profit)));
  }
};

// The reader over the `data` member of a dashboard answer. Every field has a fallback, and a
// member of an unexpected type reads as if it were missing, so a malformed answer never throws.
class DashboardStats {
  Q_DECLARE_TR_FUNCTIONS(DashboardStats)

public:
  // Texts of ours in place of what the server did not send, in the language of the moment.
  //: Shown as the account's name when the service sends none.
  static QString defaultManagerName() { return tr("المدير المحترف"); }
  //: A date or a figure the service did not send: not set.
  static QString unknown() { return tr("غير محدد"); }
  // The currency keeps its form in every language.
  static inline const QString kDefaultCurrency = QStringLiteral("ج.س");
  static inline const QString kUnknownRouterName = QStringLiteral("Unknown Router");
  // Shown for a figure the server is obliged to send but did not.
  static inline const QString kMissingFigure = QStringLiteral("—");

  // Nothing when `data` is absent, null or not an object.
  static std::optional<DashboardStats> fromData(const ApiResult &data);

  QString managerName() const { return m_managerName.value_or(defaultManagerName()); }
  QString packageExpiresAt() const { return m_packageExpiresAt.value_or(unknown()); }
  QString maxUsers() const { return m_maxUsers.value_or(unknown()); }
  bool hasUnlimitedUsers() const { return m_maxUsers == QStringLiteral("0"); }

  QString hotspotActive() const { return m_hotspotActive; }
  QString cardsSold() const { return m_cardsSold; }
  QString activeCards() const { return m_activeCards; }

  bool hasProfits() const { return m_hasProfits; }
  QString todayProfit() const { return m_todayProfit; }
  QString monthProfit() const { return m_monthProfit; }
  QString todayDataGb() const { return m_todayDataGb; }
  QString monthDataGb() const { return m_monthDataGb; }
  QString currency() const { return m_currency; }
  const QList<DashboardChartPoint> &chartData() const { return m_chartData; }

  const QList<DashboardRouter> &routers() const { return m_routers; }

private:
  std::optional<QString> m_managerName;
  std::optional<QString> m_packageExpiresAt;
  std::optional<QString> m_maxUsers;
  QString m_hotspotActive = kMissingFigure;
  QString m_cardsSold = QStringLiteral("0");
  QString m_activeCards = kMissingFigure;
  bool m_hasProfits = false;
  QString m_todayProfit;
  QString m_monthProfit = QStringLiteral("0.0");
  QString m_todayDataGb = QStringLiteral("0.0");
  QString m_monthDataGb = QStringLiteral("0.0");
  QString m_currency = kDefaultCurrency;
  QList<DashboardChartPoint> m_chartData;
  QList<DashboardRouter> m_routers;
};
