#pragma once

#include "core/records/router_record.h"
#include "core/records/service_record.h"

#include <QAbstractListModel>

// What one plan's card shows, worked out once when the list arrives.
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

Q_SIGNALS:
  void countChanged();

private:
  QList<ServiceRecord> m_records;
  QList<ServiceCard> m_cards;
};

// The routers a plan can be bound to, as the service form's drop-down lists them.
class RouterListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role { NameRole = Qt::UserRole + 1, RouterIdRole };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(m_routers.size()); }
  const QList<RouterRecord> &routers() const { return m_routers; }
  // Routers without an integer id cannot be chosen (the body carries integers) and are left out.
  void replace(const QList<RouterRecord> &routers);
  // The row of the router with this id, or -1.
  int rowOf(std::optional<qint64> id) const;

Q_SIGNALS:
  void countChanged();

private:
  QList<RouterRecord> m_routers;
};
