#pragma once

#include "core/records/router_record.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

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
