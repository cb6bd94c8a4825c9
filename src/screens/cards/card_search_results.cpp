/*
 * Keeps found cards sorted while they arrive in any order, and serves their fields to QML by role.
 * Adding a card finds its place by binary search and inserts one row; clearing resets the model.
 * Rows already in the list are not edited.
 */
#include "screens/cards/card_search_results.h"

#include "screens/common/language_follow.h"

#include <QCoreApplication>

#include <algorithm>

CardSearchResults::CardSearchResults(QObject *parent) : QAbstractListModel(parent) {
  // The stand-ins for a batch without a plan or router name are ours to translate.
  followLanguage(this, {PlanRole, RouterRole});
}

void CardSearchResults::add(FoundCard found) {
  // The batch counts first, then the card's index: a card at (0, 7) that arrives after one at (1,
  // 2) goes above it.
  const auto before = [](const FoundCard &a, const FoundCard &b) {
    return std::pair(a.batchOrder, a.indexInBatch) < std::pair(b.batchOrder, b.indexInBatch);
  };
  const auto place = std::upper_bound(m_found.begin(), m_found.end(), found, before);
  const int row = int(place - m_found.begin());
  // The view must be told the row before the list changes, so the place is worked out first.
  beginInsertRows({}, row, row);
  m_found.insert(row, std::move(found));
  endInsertRows();
}

void CardSearchResults::clear() {
  // An empty list sends no reset, which spares the views a needless reload.
  if (m_found.isEmpty())
    return;
  beginResetModel();
  m_found.clear();
  endResetModel();
}

// A flat list has no children, so a valid parent gives 0.
int CardSearchResults::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_found.size());
}

QVariant CardSearchResults::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= m_found.size())
    return {};
  const FoundCard &found = m_found.at(index.row());
  switch (role) {
  case UsernameRole:
    return found.card.username;
  case PasswordRole:
    return found.card.password;
  case UsernameOnlyRole:
    // The same test as in CardCopy::of, so a card with an empty password is shown and copied
    // alike.
    return found.card.usernameOnly || found.card.password.isEmpty();
  case StatusRole:
    return found.card.status.toUpper();
  case PlanRole:
    return found.batch.serviceName.value_or(QCoreApplication::translate("CardSearch", "باقة"));
  case RouterRole:
    return found.batch.routerName.value_or(QCoreApplication::translate("CardSearch", "روتر"));
  case BatchDateRole:
    return found.batch.createdAtText();
  case BatchNumberRole:
    return found.batch.batchNumber;
  default:
    return {};
  }
}

QHash<int, QByteArray> CardSearchResults::roleNames() const {
  return {{UsernameRole, "username"},
          {PasswordRole, "password"},
          {UsernameOnlyRole, "usernameOnly"},
          {StatusRole, "status"},
          {PlanRole, "plan"},
          {RouterRole, "router"},
          {BatchDateRole, "batchDate"},
          {BatchNumberRole, "batchNumber"}};
}
