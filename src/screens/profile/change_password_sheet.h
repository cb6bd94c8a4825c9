#pragma once

#include "screens/common/screen_backend.h"

#include <QString>
#include <qcorotask.h>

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
