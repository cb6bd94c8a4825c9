#include "screens/profile/profile_tab.h"

#include "core/api_service.h"
#include "core/build_settings.h"

#include <QUrl>

// ---- the password sheet -------------------------------------------------------------------------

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
    notifyFailure(QStringLiteral("كلمات المرور الجديدة غير متطابقة"));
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
  // A sheet closed meanwhile takes the answer silently.
  if (!self)
    co_return;
  setSaving(false);
  const QString message = Results::message(result);
  if (Results::isSuccess(result)) {
    NoticeCenter *center = notices();
    Q_EMIT accepted(); // closes the sheet, which may delete this object
    if (center)
      center->show(message.isEmpty() ? QStringLiteral("تم تغيير كلمة المرور بنجاح") : message,
                   QColor(0x69, 0xF0, 0xAE));
    co_return;
  }
  notifyFailure(message.isEmpty() ? QStringLiteral("حدث خطأ") : message);
}

// ---- the option rows ----------------------------------------------------------------------------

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
    return option.title;
  case SubtitleRole:
    return option.subtitle;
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
  beginInsertRows({}, int(m_options.size()), int(m_options.size()));
  m_options.append(std::move(option));
  endInsertRows();
}

void ProfileOptionsModel::activate(int row) const {
  if (row >= 0 && row < m_options.size() && m_options.at(row).action)
    m_options.at(row).action();
}

// ---- the tab ------------------------------------------------------------------------------------

ProfileTab::ProfileTab(QObject *parent)
    : ScreenBackend(parent), m_options(new ProfileOptionsModel(this)) {
  m_options->append(_buildProfileOption(
      QColor(0xE0, 0x40, 0xFB), QStringLiteral("palette"), QStringLiteral("مصمم الكروت"),
      QStringLiteral("تخصيص شكل وألوان كروت الطباعة"), [this] { Q_EMIT cardDesignerRequested(); }));
  m_options->append(_buildProfileOption(
      QColor(0xFF, 0xAB, 0x40), QStringLiteral("lock"), QStringLiteral("تغيير كلمة المرور"),
      QStringLiteral("تأمين حسابك بكلمة سر جديدة"), [this] { _showChangePasswordSheet(); }));
  m_options->append(_buildProfileOption(
      QColor(0x44, 0x8A, 0xFF), QStringLiteral("account_balance_wallet"),
      QStringLiteral("الدفع السريع (Quick Pay)"), QStringLiteral("شحن رصيد حسابك فوراً"),
      [this] { _launchUrl(QString::fromUtf8(BuildSettings::websiteUrl)); }));
  m_options->append(_buildProfileOption(
      QColor(0x69, 0xF0, 0xAE), QStringLiteral("support_agent"), QStringLiteral("الدعم الفني"),
      QStringLiteral("تحدث معنا عبر الواتساب"),
      [this] { _launchUrl(QString::fromUtf8(BuildSettings::supportChatUrl)); }));
}

ProfileOptionsModel::Option
ProfileTab::_buildProfileOption(const QColor &accent, const QString &icon, const QString &title,
                                const QString &subtitle, std::function<void()> action) {
  return {accent, icon, title, subtitle, std::move(action)};
}

void ProfileTab::_launchUrl(const QString &url) {
  // An address the desktop will not open is ignored without a word.
  const QUrl address(url, QUrl::StrictMode);
  PlatformServices *desktop = platform();
  if (desktop && desktop->canOpenUrl(address))
    desktop->openUrl(address);
}

void ProfileTab::_showChangePasswordSheet() {
  closePasswordSheet();
  auto *sheet = new ChangePasswordSheet(this);
  sheet->setNotices(notices());
  connect(sheet, &ChangePasswordSheet::accepted, this, &ProfileTab::closePasswordSheet);
  m_passwordSheet = sheet;
  Q_EMIT passwordSheetChanged();
}

void ProfileTab::closePasswordSheet() {
  if (!m_passwordSheet)
    return;
  // A request still under way ends without a word; the object goes later, not now, since it
  // may be the one asking to be closed.
  m_passwordSheet->setNotices(nullptr);
  m_passwordSheet->deleteLater();
  m_passwordSheet = nullptr;
  Q_EMIT passwordSheetChanged();
}

void ProfileTab::logout() {
  QCoro::connect(ApiService::removeToken(), this, [this] { Q_EMIT loggedOut(); });
}
