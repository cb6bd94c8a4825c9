#pragma once

#include "core/records/service_record.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// What one plan's card shows, worked out when the list arrives and again in another language.
struct ServiceCard {
  QString title;
  QString validityText;
  QString priceText;
  bool named = false;
};

// The plans of the services tab, in the server's order; replaced wholesale by every fetch.
class ServiceListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role { TitleRole = Qt::UserRole + 1, ValidityRole, PriceRole, NamedRole };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(m_records.size()); }
  const QList<ServiceRecord> &records() const { return m_records; }
  const QList<ServiceCard> &cards() const { return m_cards; }
  void replace(QList<ServiceRecord> records, QList<ServiceCard> cards);
  // The same plans' cards in other words (another language); one card per record.
  void relabel(QList<ServiceCard> cards);

Q_SIGNALS:
  void countChanged();

private:
  QList<ServiceRecord> m_records;
  QList<ServiceCard> m_cards;
};
