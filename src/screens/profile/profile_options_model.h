#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The profile tab's rows: accent colour, icon, title, subtitle; a row's action runs in the tab.
class ProfileOptionsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by ProfileTab")

public:
  enum Role { AccentRole = Qt::UserRole + 1, IconRole, TitleRole, SubtitleRole };

  struct Option {
    QString accent; // the name of a Theme colour
    QString icon;
    QString title;
    QString subtitle;
    std::function<void()> action;
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void append(Option option);
  void activate(int row) const;

private:
  QList<Option> m_options;
};
