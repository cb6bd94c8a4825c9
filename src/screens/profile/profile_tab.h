#pragma once

#include "screens/common/screen_backend.h"
#include "screens/profile/change_password_sheet.h"
#include "screens/profile/profile_options_model.h"

#include <QPointer>
#include <qcorotask.h>

#include <functional>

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
  // The sheet was swiped away or closed by a tap outside: what it held is dropped.
  Q_INVOKABLE void closePasswordSheet();
  Q_INVOKABLE void logout();

  ProfileOptionsModel::Option _buildProfileOption(const QString &accent, const QString &icon,
                                                  const char *title, const char *subtitle,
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
