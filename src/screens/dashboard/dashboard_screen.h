#pragma once

#include "core/records/dashboard_stats.h"
#include "screens/common/confirmation.h"
#include "screens/common/screen_backend.h"
#include "screens/dashboard/dashboard_routers.h"
#include "screens/dashboard/profit_chart.h"

#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <qcorotask.h>

#include <optional>

// The dashboard tab's state and operations; DashboardScreenView lays it out. Created from QML it
// starts its first fetch once its properties are set (so notices already have somewhere to go).
class DashboardScreen : public ScreenBackend, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
  Q_PROPERTY(bool hasData READ hasData NOTIFY dataChanged)
  Q_PROPERTY(QString managerName READ managerName NOTIFY dataChanged)
  Q_PROPERTY(QString hotspotActive READ hotspotActive NOTIFY dataChanged)
  Q_PROPERTY(QString cardsSold READ cardsSold NOTIFY dataChanged)
  Q_PROPERTY(QString activeCards READ activeCards NOTIFY dataChanged)
  Q_PROPERTY(bool hasProfits READ hasProfits NOTIFY dataChanged)
  Q_PROPERTY(QString todayProfit READ todayProfit NOTIFY dataChanged)
  Q_PROPERTY(QString monthProfit READ monthProfit NOTIFY dataChanged)
  Q_PROPERTY(QString todayData READ todayData NOTIFY dataChanged)
  Q_PROPERTY(QString monthData READ monthData NOTIFY dataChanged)
  Q_PROPERTY(QString packageExpiry READ packageExpiry NOTIFY dataChanged)
  Q_PROPERTY(QString packageCardLimit READ packageCardLimit NOTIFY dataChanged)
  Q_PROPERTY(DashboardRouterModel *routers READ routers CONSTANT)
  Q_PROPERTY(ProfitChart *chart READ chart CONSTANT)
  Q_PROPERTY(QVariantList countries READ countries NOTIFY countriesChanged)
  // Asked before a reset of the statistics and before signing out.
  Q_PROPERTY(Confirmation *resetQuestion READ resetQuestion CONSTANT)
  Q_PROPERTY(Confirmation *logoutQuestion READ logoutQuestion CONSTANT)
  Q_PROPERTY(QString remoteAccessHost READ remoteAccessHost WRITE setRemoteAccessHost NOTIFY
                 remoteAccessHostChanged)

public:
  struct Country {
    // The Arabic name, which the service knows; shown translated.
    const char *name;
    QString flag;
    QString currency;
    QString symbol;
  };

  explicit DashboardScreen(QObject *parent = nullptr);

  // Has to be defined because QQmlParserStatus declares it pure virtual; the work waits for
  // componentComplete().
  void classBegin() override {}
  void componentComplete() override;

  bool loading() const { return m_loading; }
  bool refreshing() const { return m_pullsUnderWay > 0; }
  bool hasData() const { return m_data.has_value(); }
  const std::optional<DashboardStats> &data() const { return m_data; }
  QString managerName() const;
  QString hotspotActive() const;
  QString cardsSold() const;
  QString activeCards() const;
  bool hasProfits() const;
  QString todayProfit() const;
  QString monthProfit() const;
  QString todayData() const;
  QString monthData() const;
  QString packageExpiry() const;
  QString packageCardLimit() const;
  DashboardRouterModel *routers() const { return m_routers; }
  ProfitChart *chart() const { return m_chart; }
  QVariantList countries() const;
  Confirmation *resetQuestion() const { return m_resetQuestion; }
  Confirmation *logoutQuestion() const { return m_logoutQuestion; }
  QString remoteAccessHost() const { return m_remoteAccessHost; }
  void setRemoteAccessHost(const QString &host);

  Q_INVOKABLE void fetch() { launch(_fetch()); }
  // The pull-down: a fetch that keeps the refresh indicator up until it ends.
  Q_INVOKABLE void refresh() { launch(_refresh()); }
  // Both ask first, then act.
  Q_INVOKABLE void reset() { launch(_confirmReset()); }
  Q_INVOKABLE void logout() { launch(_confirmLogout()); }
  Q_INVOKABLE void chooseCountry(int index);
  Q_INVOKABLE void copyRouterAddress(int row) { _copyRouterAddress(row); }

  QCoro::Task<> _fetch();
  QCoro::Task<> _refresh();
  QCoro::Task<> _confirmReset();
  QCoro::Task<> _reset();
  QCoro::Task<> _confirmLogout();
  QCoro::Task<> _logout();
  QCoro::Task<> _chooseCountry(QString country, QString currency);
  void _copyRouterAddress(int row);

Q_SIGNALS:
  void loadingChanged();
  void refreshingChanged();
  void dataChanged();
  void remoteAccessHostChanged();
  void countriesChanged();
  // The token is gone: the view replaces the main screen by the login screen.
  void loggedOut();

private:
  void setLoading(bool value);
  void setData(std::optional<DashboardStats> data);

  bool m_loading = true;
  int m_pullsUnderWay = 0;
  std::optional<DashboardStats> m_data;
  DashboardRouterModel *m_routers;
  ProfitChart *m_chart;
  QList<Country> m_countries;
  Confirmation *m_resetQuestion;
  Confirmation *m_logoutQuestion;
  QString m_remoteAccessHost;
};
