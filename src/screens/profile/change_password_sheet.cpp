#include "screens/profile/change_password_sheet.h"

#include "core/api_service.h"
#include "core/remembered_login.h"

#include <QPointer>

void ChangePasswordSheet::setOldPassword(const QString &value) {
  if (m_oldPassword == value)
    return;
  m_oldPassword = value;
  Q_EMIT oldPasswordChanged();
}

void ChangePasswordSheet::setNewPassword(const QString &value) {
  if (m_newPassword == value)
    return;
  m_newPassword = value;
  Q_EMIT newPasswordChanged();
}

void ChangePasswordSheet::setConfirmation(const QString &value) {
  if (m_confirmation == value)
    return;
  m_confirmation = value;
  Q_EMIT confirmationChanged();
}

void ChangePasswordSheet::setSaving(bool value) {
  if (m_saving == value)
    return;
  m_saving = value;
  Q_EMIT savingChanged();
}

QCoro::Task<> ChangePasswordSheet::_save() {
  if (m_saving)
    co_return;
  // Compared exactly: a trailing blank is a different password.
  if (m_newPassword != m_confirmation) {
    notifyFailure(tr("كلمات المرور الجديدة غير متطابقة"));
    co_return;
  }
  // The server decides what a valid password is; empty fields go as they are.
  const QString oldPassword = m_oldPassword;
  const QString newPassword = m_newPassword;
  const QString confirmation = m_confirmation;
  QPointer<ChangePasswordSheet> self(this);
  setSaving(true);
  const ApiResult result =
      co_await ApiService::changePassword(oldPassword, newPassword, confirmation);
  // The change holds whether or not the sheet is still open: the next start must not fill in
  // the old password.
  if (Results::isSuccess(result))
    co_await RememberedLogin::replacePassword(newPassword);
  // A sheet closed meanwhile takes the answer silently.
  if (!self)
    co_return;
  setSaving(false);
  const QString message = Results::message(result);
  if (Results::isSuccess(result)) {
    NoticeCenter *center = notices();
    Q_EMIT accepted(); // closes the sheet, which may delete this object
    if (center)
      center->show(message.isEmpty() ? tr("تم تغيير كلمة المرور بنجاح") : message,
                   NoticeCenter::Kind::Success);
    co_return;
  }
  notifyFailure(message.isEmpty() ? tr("حدث خطأ") : message);
}
