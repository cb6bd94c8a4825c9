#pragma once

#include <QString>
#include <qcorotask.h>

// The sign-in that the login screen fills in at the next start: the remember flag and the user
// name in the preferences, the password in the keyring only.
class RememberedLogin {
public:
  struct Saved {
    bool remember = true; // absent counts as set
    QString username;
    QString password;
  };

  // The password is read from the keyring only when there is a name to fill in beside it.
  static QCoro::Task<Saved> load();
  // After a successful sign-in: keeps the name and password when `remember` is set, forgets
  // both otherwise.
  static QCoro::Task<> store(bool remember, QString username, QString password);
  // After the account's password was changed: a remembered password is replaced by the new
  // one, so that the next start does not fill in the old. Nothing is added when none was kept.
  static QCoro::Task<> replacePassword(QString newPassword);
};
