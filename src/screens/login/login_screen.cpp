/*
 * Holds the state of a sign-in form and runs its two asynchronous steps: filling the fields from
 * the saved login, and sending them to the service. The setters emit their signal only when the
 * value differs, so a binding that writes the same value back stops there. Either coroutine may
 * resume after the object has gone, so each tests a QPointer after waiting and before it touches a
 * member.
 */
#include "screens/login/login_screen.h"

#include "core/api_service.h"
#include "core/remembered_login.h"

#include <QPointer>

LoginScreen::LoginScreen(QObject *parent) : ScreenBackend(parent) {}

void LoginScreen::setUsername(const QString &value) {
  if (m_username == value)
    return;
  m_username = value;
  Q_EMIT usernameChanged();
}

void LoginScreen::screenShown() {
  loadSavedCredentials();
  ApiService::prepareConnections();
}

void LoginScreen::setPassword(const QString &value) {
  if (m_password == value)
    return;
  m_password = value;
  Q_EMIT passwordChanged();
}

void LoginScreen::setPasswordHidden(bool value) {
  if (m_passwordHidden == value)
    return;
  m_passwordHidden = value;
  Q_EMIT passwordHiddenChanged();
}

void LoginScreen::setRememberMe(bool value) {
  if (m_rememberMe == value)
    return;
  m_rememberMe = value;
  Q_EMIT rememberMeChanged();
}

void LoginScreen::setLoading(bool value) {
  if (m_loading == value)
    return;
  m_loading = value;
  Q_EMIT loadingChanged();
}

QCoro::Task<> LoginScreen::_loadSavedCredentials() {
  QPointer<LoginScreen> self(this);
  const RememberedLogin::Saved saved = co_await RememberedLogin::load();
  if (!self)
    co_return;
  // The tick box follows the saved choice even when the operator has already typed; only the two
  // text fields give way.
  setRememberMe(saved.remember);
  // Without a remembered name there is nothing to fill. The keyring may answer after the
  // operator started typing: what was typed wins.
  const bool typed = !m_username.isEmpty() || !m_password.isEmpty();
  if (!saved.username.isEmpty() && !typed) {
    setUsername(saved.username);
    setPassword(saved.password);
  }
}

QCoro::Task<> LoginScreen::_login() {
  if (m_loading)
    co_return;
  // Only the name is trimmed: " ada " goes out as "ada", while blanks in the password count. The
  // copies also keep the request and the stored login alike if the fields are edited during the
  // wait.
  const QString username = m_username.trimmed();
  const QString password = m_password;
  if (username.isEmpty() || password.isEmpty()) {
    notifyFailure(tr("الرجاء إدخال اسم المستخدم وكلمة المرور"));
    co_return;
  }

  QPointer<LoginScreen> self(this);
  setLoading(true);
  const ApiResult result = co_await ApiService::login(username, password);
  if (!self)
    co_return;

  if (Results::isSuccess(result)) {
    // Still loading while the keyring is written: "دخول" stays disabled, so a second press
    // cannot send a second login.
    co_await RememberedLogin::store(m_rememberMe, username, password);
    if (self)
      Q_EMIT self->loggedIn();
    co_return;
  }

  // Frees the form for another try; while m_loading is true the test at the top turns every press
  // away.
  setLoading(false);
  const QString message = Results::message(result);
  notifyFailure(message.isEmpty() ? tr("فشل تسجيل الدخول") : message);
}
