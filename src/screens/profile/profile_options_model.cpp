/*
 * Serves a flat list of menu rows to a view and runs the action attached to a row. Titles and
 * subtitles are kept as source texts and translated at each read, which is why the constructor
 * names those two roles to followLanguage.
 */
#include "screens/profile/profile_options_model.h"

#include "screens/common/language_follow.h"

#include <QCoreApplication>

ProfileOptionsModel::ProfileOptionsModel(QObject *parent) : QAbstractListModel(parent) {
  followLanguage(this, {TitleRole, SubtitleRole});
}

int ProfileOptionsModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_options.size());
}

QVariant ProfileOptionsModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= m_options.size())
    return {};
  const Option &option = m_options.at(index.row());
  switch (role) {
  case AccentRole:
    return option.accent;
  case IconRole:
    return option.icon;
  case TitleRole:
    return QCoreApplication::translate("ProfileTab", option.title);
  case SubtitleRole:
    return QCoreApplication::translate("ProfileTab", option.subtitle);
  default:
    return {};
  }
}

QHash<int, QByteArray> ProfileOptionsModel::roleNames() const {
  return {{AccentRole, "accent"},
          {IconRole, "iconName"},
          {TitleRole, "title"},
          {SubtitleRole, "subtitle"}};
}

void ProfileOptionsModel::append(Option option) {
  // The first and last new row are both given, inclusive: with three rows present, both are 3.
  beginInsertRows({}, int(m_options.size()), int(m_options.size()));
  m_options.append(std::move(option));
  endInsertRows();
}

void ProfileOptionsModel::activate(int row) const {
  // The action is tested too, because calling an empty std::function throws.
  if (row >= 0 && row < m_options.size() && m_options.at(row).action)
    m_options.at(row).action();
}
