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
  // Starts above Qt::UserRole to stay clear of Qt's own roles.
  enum Role { AccentRole = Qt::UserRole + 1, IconRole, TitleRole, SubtitleRole };

  struct Option {
    QString accent; // the name of a Theme colour
    QString icon;
    // Source texts in the ProfileTab context (QT_TRANSLATE_NOOP), translated as they are read.
    const char *title;
    const char *subtitle;
    // Not reachable through a role; it may be empty, and then activating the row does nothing.
    std::function<void()> action;
  };

  explicit ProfileOptionsModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void append(Option option);
  void activate(int row) const;

private:
  QList<Option> m_options;
};
