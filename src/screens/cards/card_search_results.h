#pragma once

#include "core/records/batch_record.h"
#include "core/records/card_record.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// One card a search found, with the batch it belongs to and its place in that batch.
struct FoundCard {
  CardRecord card;
  BatchRecord batch;
  int batchOrder = 0;   // the batch's place in the search, newest first
  int indexInBatch = 0; // the card's place among the batch's cards, from 0
};

// The cards a search found, in batch order (newest batch first) and in each batch in the
// server's order, whichever page arrived first. Passwords are handed to the view, which masks
// them until asked.
class CardSearchResults : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A card search owns its results.")

public:
  enum Role {
    UsernameRole = Qt::UserRole + 1,
    PasswordRole,
    UsernameOnlyRole,
    StatusRole,
    PlanRole,
    RouterRole,
    BatchDateRole,
    BatchNumberRole,
  };

  explicit CardSearchResults(QObject *parent = nullptr);

  void add(FoundCard found);
  void clear();
  const FoundCard &at(int row) const { return m_found.at(row); }
  int size() const { return int(m_found.size()); }

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

private:
  QList<FoundCard> m_found;
};
