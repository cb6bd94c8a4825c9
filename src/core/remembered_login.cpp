#include "core/remembered_login.h"

#include "core/preferences.h"
#include "core/secure_store.h"

namespace {
const QString kRememberMe = QStringLiteral("remember_me");
const QString kSavedUsername = QStringLiteral("saved_username");
const QString kSavedPassword = QStringLiteral("saved_password");

// Only the keyring may hold the password; without one it is not remembered at all.
QCoro::Task<> keepPassword(const QString &password) {
  const bool stored = co_await SecureStore::write(kSavedPassword, password);
  if (!stored)
    co_await SecureStore::remove(kSavedPassword);
}
} // namespace

QCoro::Task<RememberedLogin::Saved> RememberedLogin::load() {
  Saved saved;
  const Preferences preferences;
  saved.remember = preferences.boolValue(kRememberMe, true);
  saved.username = preferences.stringValue(kSavedUsername);
  if (!saved.remember || saved.username.isEmpty()) {
    saved.username.clear();
    co_return saved;
  }
  const std::optional<QString> password = co_await SecureStore::read(kSavedPassword);
  saved.password = password.value_or(QString());
  co_return saved;
}

QCoro::Task<> RememberedLogin::store(bool remember, QString username, QString password) {
  Preferences preferences;
  preferences.setBool(kRememberMe, remember);
  if (remember) {
    preferences.setString(kSavedUsername, username);
    co_await keepPassword(password);
  } else {
    preferences.remove(kSavedUsername);
    co_await SecureStore::remove(kSavedPassword);
  }
}

QCoro::Task<> RememberedLogin::replacePassword(QString newPassword) {
  // The remembered sign-in is always the last one, whose session this is: a kept password is
  // this account's.
  const Preferences preferences;
  if (!preferences.boolValue(kRememberMe, true) ||
      preferences.stringValue(kSavedUsername).isEmpty())
    co_return;
  const std::optional<QString> kept = co_await SecureStore::read(kSavedPassword);
  if (!kept)
    co_return;
  co_await keepPassword(newPassword);
}
