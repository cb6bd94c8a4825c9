/*
 * Implements two flat list models, one for plan cards and one for selectable routers, that hand
 * their rows to views by role name. Both are refilled as a whole inside a model reset and announce
 * a changed count after the reset has ended. The card model returns ready-made texts, while the
 * router model works out its label on each read.
 */
#include "screens/services/services_models.h"

#include "core/json_text.h"

int ServiceListModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant ServiceListModel::data(const QModelIndex &index, int role) const {
  // Rejects an index that is out of range or belongs to another model before at() is reached,
  // since at() needs a valid row.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const ServiceCard &card = m_cards.at(index.row());
  switch (role) {
  case Qt::DisplayRole:
  case TitleRole:
    return card.title;
  case ValidityRole:
    return card.validityText;
  case PriceRole:
    return card.priceText;
  case NamedRole:
    return card.named;
  default:
    return {};
  }
}

QHash<int, QByteArray> ServiceListModel::roleNames() const {
  return {
      {TitleRole, "title"}, {ValidityRole, "validity"}, {PriceRole, "price"}, {NamedRole, "named"}};
}

void ServiceListModel::replace(QList<ServiceRecord> records, QList<ServiceCard> cards) {
  const int before = count();
  beginResetModel();
  m_records = std::move(records);
  m_cards = std::move(cards);
  endResetModel();
  // A refill with the same number of rows emits no countChanged, although the rows were reset.
  if (before != count())
    Q_EMIT countChanged();
}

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
    // Only a null name gets the fixed label; a number such as 7 is shown through textForm().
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
  if (before != count())
    Q_EMIT countChanged();
}

int RouterListModel::rowOf(std::optional<qint64> id) const {
  if (!id)
    return -1;
  for (int row = 0; row < m_routers.size(); ++row) {
    // The first match wins, so duplicate ids give the lowest row.
    if (m_routers.at(row).id == id)
      return row;
  }
  return -1;
}
