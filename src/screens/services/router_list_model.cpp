/*
 * Presents a flat list of router records to a drop-down by row and role. Refilling runs inside a
 * model reset and drops records without an id, so the rows that data() and rowOf() reach all carry
 * one. rowOf() maps a stored id back to its row by a linear scan.
 */
#include "screens/services/router_list_model.h"

#include "core/json_text.h"

int RouterListModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_routers.size());
}

QVariant RouterListModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const RouterRecord &router = m_routers.at(index.row());
  switch (role) {
  case Qt::DisplayRole:
  case NameRole:
    // A name that is not a string still gets a readable label rather than an empty entry.
    if (const auto name = router.nameString())
      return *name;
    return router.name.is_null() ? QStringLiteral("Unknown Router") : textForm(router.name);
  case RouterIdRole:
    return router.id ? QVariant(*router.id) : QVariant();
  default:
    return {};
  }
}

QHash<int, QByteArray> RouterListModel::roleNames() const {
  return {{NameRole, "name"}, {RouterIdRole, "routerId"}};
}

void RouterListModel::replace(const QList<RouterRecord> &routers) {
  const int before = count();
  beginResetModel();
  m_routers.clear();
  for (const RouterRecord &router : routers) {
    if (router.id)
      m_routers.append(router);
  }
  endResetModel();
  // Compared after the filter has run: five routers, two of them without an id, take an empty
  // model to a count of 3.
  if (before != count())
    Q_EMIT countChanged();
}

int RouterListModel::rowOf(std::optional<qint64> id) const {
  if (!id)
    return -1;
  for (int row = 0; row < m_routers.size(); ++row) {
    if (m_routers.at(row).id == id)
      return row;
  }
  return -1;
}
