/*
 * Builds a fixed menu whose rows carry lambdas acting on this tab, and keeps at most one password
 * sheet current. A press goes through the model to the row's lambda, which emits a signal, opens
 * the sheet or hands a web address to the desktop. The model is a child of the tab, so the
 * captured pointer and the rows share one lifetime.
 */
#include "screens/profile/profile_tab.h"

#include "core/api_service.h"
#include "core/build_settings.h"

#include <QUrl>

ProfileTab::ProfileTab(QObject *parent)
    : ScreenBackend(parent), m_options(new ProfileOptionsModel(this)) {
  m_options->append(_buildProfileOption(
      QStringLiteral("purple"), QStringLiteral("palette"), QT_TR_NOOP("مصمم الكروت"),
      QT_TR_NOOP("تخصيص شكل وألوان كروت الطباعة"), [this] { Q_EMIT cardDesignerRequested(); }));
  m_options->append(_buildProfileOption(
      QStringLiteral("amber"), QStringLiteral("lock"), QT_TR_NOOP("تغيير كلمة المرور"),
      QT_TR_NOOP("تأمين حسابك بكلمة سر جديدة"), [this] { _showChangePasswordSheet(); }));
  m_options->append(
      _buildProfileOption(QStringLiteral("blue"), QStringLiteral("account_balance_wallet"),
                          QT_TR_NOOP("الدفع السريع (Quick Pay)"), QT_TR_NOOP("شحن رصيد حسابك فوراً"),
                          [this] { _launchUrl(QString::fromUtf8(BuildSettings::websiteUrl)); }));
  m_options->append(_buildProfileOption(
      QStringLiteral("success"), QStringLiteral("support_agent"), QT_TR_NOOP("الدعم الفني"),
      QT_TR_NOOP("تحدث معنا عبر الواتساب"),
      [this] { _launchUrl(QString::fromUtf8(BuildSettings::supportChatUrl)); }));
}

ProfileOptionsModel::Option ProfileTab::_buildProfileOption(const QString &accent,
                                                            const QString &icon, const char *title,
                                                            const char *subtitle,
                                                            std::function<void()> action) {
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
  // A sheet still open is dropped first, so the new one starts empty and the old one does not
  // linger as a child of the tab.
  closePasswordSheet();
  auto *sheet = new ChangePasswordSheet(this);
  sheet->setNotices(notices());
  // This slot takes the sheet's notice centre away, so the sheet's _save fetches the centre before
  // it emits accepted.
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
  // Cleared at once, although the sheet is freed later from the event loop: a repeated call then
  // returns at the top, and listeners to the signal read null.
  m_passwordSheet = nullptr;
  Q_EMIT passwordSheetChanged();
}

void ProfileTab::logout() {
  // The signal waits until the token removal has finished. Passing this as context drops the
  // callback if the tab is destroyed first.
  QCoro::connect(ApiService::removeToken(), this, [this] { Q_EMIT loggedOut(); });
}
