/*
 * Offers router records to a view as a flat list, each row with a label and an id. replace() swaps
 * the whole list inside a model reset, and data() reads straight from it.
 */
#include "screens/hotspot_designer/hotspot_router_model.h"

#include "core/json_text.h"

int HotspotRouterModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_routers.size());
}

QVariant HotspotRouterModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const RouterRecord &router = m_routers.at(index.row());
  switch (role) {
  case Qt::DisplayRole:
  case LabelRole:
    return labelOf(router);
  case RouterIdRole:
    // A router without an id gives an invalid QVariant instead of a made-up number.
    return router.id ? QVariant::fromValue(*router.id) : QVariant();
  default:
    return {};
  }
}

QHash<int, QByteArray> HotspotRouterModel::roleNames() const {
  return {{LabelRole, "label"}, {RouterIdRole, "routerId"}};
}

void HotspotRouterModel::replace(const QList<RouterRecord> &routers) {
  const bool countChanges = routers.size() != m_routers.size();
  beginResetModel();
  m_routers = routers;
  endResetModel();
  // Sent after the reset, so listeners read the new size, and skipped when the size stays the
  // same.
  if (countChanges)
    Q_EMIT countChanged();
}

QString HotspotRouterModel::labelOf(const RouterRecord &router) {
  if (router.name.is_null())
    return QStringLiteral("Unknown Router");
  return textForm(router.name);
}
