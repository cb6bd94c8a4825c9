/*
 * Orders the dashboard's routers for display as one list split at m_connectedCount: connected ones
 * before it, the others from it on. setRouters() replaces rows and split together, and data()
 * reads both.
 */
#include "screens/dashboard/dashboard_routers.h"

#include "screens/common/language_follow.h"

DashboardRouterModel::DashboardRouterModel(QObject *parent) : QAbstractListModel(parent) {
  followLanguage(this, {CardsTextRole});
}

// Two passes keep the given order within each group. The limit applies to connected routers alone;
// those beyond it are left out.
void DashboardRouterModel::setRouters(const QList<DashboardRouter> &routers) {
  QList<DashboardRouter> rows;
  rows.reserve(routers.size());
  for (const DashboardRouter &router : routers)
    if (router.connected && rows.size() < kMaxConnectedShown)
      rows.append(router);
  const int connected = int(rows.size());
  for (const DashboardRouter &router : routers)
    if (!router.connected)
      rows.append(router);

  beginResetModel();
  m_rows = std::move(rows);
  m_connectedCount = connected;
  endResetModel();
  Q_EMIT countsChanged();
}

// The pointer refers into m_rows, so it must not be kept across setRouters().
const DashboardRouter *DashboardRouterModel::routerAt(int row) const {
  if (row < 0 || row >= m_rows.size())
    return nullptr;
  return &m_rows[row];
}

int DashboardRouterModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DashboardRouterModel::data(const QModelIndex &index, int role) const {
  const DashboardRouter *router = routerAt(index.row());
  if (!router || index.parent().isValid())
    return {};
  switch (role) {
  case NameRole:
    return router->name;
  case ConnectedRole:
    return router->connected;
  case CardsTextRole:
    //: A router's count of cards: the number, then the word "cards".
    return tr("%1 كرت").arg(router->cardsCount);
  case HasPortRole:
    return router->winboxPort.has_value();
  case FirstOfflineRole:
    // Marks where the offline group begins: with 3 connected routers, rows 0 to 2 are connected
    // and row 3 is marked. When none is offline, no row matches.
    return index.row() == m_connectedCount;
  default:
    return {};
  }
}

QHash<int, QByteArray> DashboardRouterModel::roleNames() const {
  return {{NameRole, "name"},
          {ConnectedRole, "connected"},
          {CardsTextRole, "cardsText"},
          {HasPortRole, "hasPort"},
          {FirstOfflineRole, "firstOffline"}};
}
