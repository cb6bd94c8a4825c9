#pragma once

#include "core/records/router_record.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The routers the login page can be installed on, in the server's order. Every router is listed,
// also one without an integer id; choosing that one leaves no router selected.
class HotspotRouterModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role { LabelRole = Qt::UserRole + 1, RouterIdRole };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(m_routers.size()); }
  const QList<RouterRecord> &routers() const { return m_routers; }
  void replace(const QList<RouterRecord> &routers);

  // A null name shows as "Unknown Router"; any other value by its text form.
  static QString labelOf(const RouterRecord &router);

Q_SIGNALS:
  void countChanged();

private:
  QList<RouterRecord> m_routers;
};
