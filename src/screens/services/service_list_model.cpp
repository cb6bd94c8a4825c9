#include "screens/services/service_list_model.h"

int ServiceListModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant ServiceListModel::data(const QModelIndex &index, int role) const {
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

// Both lists must have the same length and order: rows are counted from the cards, while count()
// reads the records.
void ServiceListModel::replace(QList<ServiceRecord> records, QList<ServiceCard> cards) {
  const int before = count();
  beginResetModel();
  m_records = std::move(records);
  m_cards = std::move(cards);
  endResetModel();
  if (before != count())
    Q_EMIT countChanged();
}

void ServiceListModel::relabel(QList<ServiceCard> cards) {
  if (cards.size() != m_cards.size() || m_cards.isEmpty())
    return;
  m_cards = std::move(cards);
  Q_EMIT dataChanged(index(0), index(int(m_cards.size()) - 1));
}
