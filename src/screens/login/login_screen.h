#pragma once

#include "screens/common/screen_backend.h"

#include <QString>
#include <qcorotask.h>

// The sign-in screen's state and operations; LoginScreenView lays it out.
class LoginScreen : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(
      bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY passwordHiddenChanged)
  Q_PROPERTY(bool rememberMe READ rememberMe WRITE setRememberMe NOTIFY rememberMeChanged)

public:
  explicit LoginScreen(QObject *parent = nullptr);

  QString username() const { return m_username; }
  void setUsername(const QString &value);
  QString password() const { return m_password; }
  void setPassword(const QString &value);
  bool loading() const { return m_loading; }
  bool passwordHidden() const { return m_passwordHidden; }
  void setPasswordHidden(bool value);
  bool rememberMe() const { return m_rememberMe; }
  void setRememberMe(bool value);

  // The form is on screen: the remembered fields are read from the keyring, and the service's
  // connections open, so that the TCP and TLS handshakes happen while the operator types rather
  // than after the press. Neither holds up the first frame.
  Q_INVOKABLE void screenShown();
  Q_INVOKABLE void loadSavedCredentials() { launch(_loadSavedCredentials()); }
  Q_INVOKABLE void login() { launch(_login()); }
  Q_INVOKABLE void togglePasswordHidden() { setPasswordHidden(!m_passwordHidden); }

  QCoro::Task<> _loadSavedCredentials();
  QCoro::Task<> _login();

Q_SIGNALS:
  void usernameChanged();
  void passwordChanged();
  void loadingChanged();
  void passwordHiddenChanged();
  void rememberMeChanged();
  // The login succeeded: the view replaces this screen by the main screen.
  void loggedIn();

private:
  void setLoading(bool value);

  QString m_username;
  QString m_password;
  bool m_loading = false;
  bool m_passwordHidden = true;
  bool m_rememberMe = true;
};
