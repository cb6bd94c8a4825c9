#pragma once

#include "core/records/dashboard_stats.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The dashboard's router cards in display order: the connected routers (at most
// kMaxConnectedShown) and then every router that is not connected.
class DashboardRouterModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the dashboard")
  Q_PROPERTY(int connectedCount READ connectedCount NOTIFY countsChanged)
  Q_PROPERTY(int offlineCount READ offlineCount NOTIFY countsChanged)

public:
  static constexpr int kMaxConnectedShown = 999;

  enum Role {
    NameRole = Qt::UserRole + 1,
    ConnectedRole,
    CardsTextRole,
    HasPortRole,
    FirstOfflineRole,
  };

  explicit DashboardRouterModel(QObject *parent = nullptr);

  void setRouters(const QList<DashboardRouter> &routers);
  const DashboardRouter *routerAt(int row) const;

  // Connected routers shown, after the limit.
  int connectedCount() const { return m_connectedCount; }
  int offlineCount() const { return int(m_rows.size()) - m_connectedCount; }

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
  void countsChanged();

private:
  QList<DashboardRouter> m_rows;
  int m_connectedCount = 0;
};
