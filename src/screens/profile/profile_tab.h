#pragma once

#include "screens/common/screen_backend.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <qcorotask.h>

#include <functional>

// The password change, alive from the sheet's opening to its closing. Every opening makes a new
// one, so it always starts with empty fields; closing it discards what was typed.
class ChangePasswordSheet : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Opened by ProfileTab")
  Q_PROPERTY(QString oldPassword READ oldPassword WRITE setOldPassword NOTIFY oldPasswordChanged)
  Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
  Q_PROPERTY(
      QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
  using ScreenBackend::ScreenBackend;

  QString oldPassword() const { return m_oldPassword; }
  void setOldPassword(const QString &value);
  QString newPassword() const { return m_newPassword; }
  void setNewPassword(const QString &value);
  QString confirmation() const { return m_confirmation; }
  void setConfirmation(const QString &value);
  bool saving() const { return m_saving; }

  Q_INVOKABLE void save() { launch(_save()); }
  QCoro::Task<> _save();

Q_SIGNALS:
  void oldPasswordChanged();
  void newPasswordChanged();
  void confirmationChanged();
  void savingChanged();
  // The server accepted the new password: the tab closes the sheet.
  void accepted();

private:
  void setSaving(bool value);

  QString m_oldPassword;
  QString m_newPassword;
  QString m_confirmation;
  bool m_saving = false;
};

// The profile tab's rows: accent colour, icon, title, subtitle; a row's action runs in the tab.
class ProfileOptionsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by ProfileTab")

public:
  enum Role { AccentRole = Qt::UserRole + 1, IconRole, TitleRole, SubtitleRole };

  struct Option {
    QColor accent;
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

// The account's own menu: card designer, password change, top-up web site, support chat, logout.
class ProfileTab : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(ProfileOptionsModel *options READ options CONSTANT)
  // The open password sheet, or null.
  Q_PROPERTY(ChangePasswordSheet *passwordSheet READ passwordSheet NOTIFY passwordSheetChanged)

public:
  explicit ProfileTab(QObject *parent = nullptr);

  ProfileOptionsModel *options() const { return m_options; }
  ChangePasswordSheet *passwordSheet() const { return m_passwordSheet; }

  Q_INVOKABLE void activateOption(int row) { m_options->activate(row); }
  Q_INVOKABLE void showChangePasswordSheet() { _showChangePasswordSheet(); }
  // The sheet was swiped away or closed by a tap outside: what it held is dropped.
  Q_INVOKABLE void closePasswordSheet();
  Q_INVOKABLE void logout();

  ProfileOptionsModel::Option _buildProfileOption(const QColor &accent, const QString &icon,
                                                  const QString &title, const QString &subtitle,
                                                  std::function<void()> action);
  void _launchUrl(const QString &url);
  void _showChangePasswordSheet();

Q_SIGNALS:
  void passwordSheetChanged();
  // The view pushes the card designer over the main screen.
  void cardDesignerRequested();
  // The token is gone: the view replaces everything by the login screen.
  void loggedOut();

private:
  ProfileOptionsModel *m_options;
  QPointer<ChangePasswordSheet> m_passwordSheet;
};
