/*
 * Keeps accounts, their password hashes and their sign-in sessions in the database. authenticate
 * turns a name and password into an account id, openSession turns that id into a token for the
 * client, and findSession turns the token back into the account on later requests. Sessions are
 * stored and looked up by the token's digest, so the token itself cannot be read back from the
 * table. A password change also deletes the account's sessions, except one the caller may ask to
 * keep.
 */
#include "store/accounts.h"

#include "store/secrets.h"

#include "app/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace halcyte::store {

std::int64_t unixNow() {
  return clock::unixNow();
}

// Uses gmtime_r with a local buffer, so threads do not share a result. The fields have fixed
// widths, so these texts sort in time order; 0 gives "1970-01-01T00:00:00Z".
std::string isoTime(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::string isoNow() {
  return isoTime(unixNow());
}

namespace {

// Runs a write the request can do without; a failure is logged the first time after a success.
template <typename Write> void bestEffort(const char *what, Write write) {
  // Each call site passes a lambda of its own type and so gets its own copy of this flag: a
  // failure of one kind of write does not silence the log for another.
  static std::atomic<bool> failing{false};
  try {
    write();
    failing = false;
  } catch (const DbError &error) {
    // exchange returns the former value, so of several threads failing together only one logs.
    if (!failing.exchange(true))
      std::fprintf(stderr,
                   "could not %s (further failures are not logged until one succeeds): "
                   "%s\n",
                   what, error.what());
  }
}

} // namespace

std::optional<std::int64_t> findAccount(Connection &db, std::string_view username) {
  auto q = db.query("SELECT id FROM accounts WHERE username = ?", username);
  if (!q.next())
    return std::nullopt;
  return q.integer(0);
}

std::int64_t createAccount(Connection &db, const NewAccount &account) {
  db.exec("INSERT INTO accounts (username, password_hash, manager_name, package_expires_at, "
          "max_users, created_at) VALUES (?, ?, ?, ?, ?, ?)",
          account.username, hashPassword(account.password), account.managerName,
          account.packageExpiresAt, account.maxUsers, isoNow());
  return db.lastInsertId();
}

void setPassword(Connection &db, std::int64_t accountId, std::string_view password) {
  changePassword(db, accountId, password, {});
}

bool checkPassword(Connection &db, std::int64_t accountId, std::string_view password) {
  std::string hash;
  {
    // The scope ends the query, and the read it holds open, before the password is verified.
    auto q = db.query("SELECT password_hash FROM accounts WHERE id = ?", accountId);
    if (!q.next())
      return false;
    hash = q.text(0);
  }
  return verifyPassword(hash, password);
}

std::optional<std::int64_t> authenticate(Connection &db, std::string_view username,
                                         std::string_view password) {
  auto id = findAccount(db, username);
  if (!id) {
    // Spends the time of a password check, so that a quick refusal does not reveal that the name
    // is unknown.
    burnPasswordCheck(password);
    return std::nullopt;
  }
  if (!checkPassword(db, *id, password))
    return std::nullopt;
  return id;
}

std::string openSession(Connection &db, std::int64_t accountId, const SessionPolicy &policy) {
  const std::int64_t now = unixNow();
  // Clears ended sessions of every account, not just this one. The bounds match findSession: used
  // <= now - idle is the same as now - used >= idle.
  db.exec("DELETE FROM sessions WHERE used_unix <= ? OR created_unix <= ?",
          now - policy.idleSeconds, now - policy.lifetimeSeconds);
  std::string token = newSessionToken();
  db.exec("INSERT INTO sessions (token_hash, account_id, created_at, created_unix, used_unix) "
          "VALUES (?, ?, ?, ?, ?)",
          tokenDigest(token), accountId, isoTime(now), now, now);
  return token;
}

std::optional<Session> findSession(Connection &db, std::string_view token,
                                   const SessionPolicy &policy) {
  if (token.empty() || token.size() > 256)
    return std::nullopt;
  Session session{0, tokenDigest(token)};
  std::int64_t created = 0;
  std::int64_t used = 0;
  {
    // The scope resets this SELECT before the writes below. In WAL mode a write that starts from
    // an open read fails at once if another connection has written since.
    auto q = db.query("SELECT account_id, created_unix, used_unix FROM sessions "
                      "WHERE token_hash = ?",
                      session.digest);
    if (!q.next())
      return std::nullopt;
    session.accountId = q.integer(0);
    created = q.integer(1);
    used = q.integer(2);
  }
  const std::int64_t now = unixNow();
  if (now - used >= policy.idleSeconds || now - created >= policy.lifetimeSeconds) {
    bestEffort("remove an ended session",
               [&] { db.exec("DELETE FROM sessions WHERE token_hash = ?", session.digest); });
    // The session is refused even when its row could not be deleted.
    return std::nullopt;
  }
  // Noted once a minute at most (more often only for short idle times): a write on every request
  // would queue readers behind the lock. The request does not depend on it: on a full disk a
  // signed-in client still reads.
  if (now - used >= std::min<std::int64_t>(60, policy.idleSeconds / 10))
    bestEffort("note a session's last use", [&] {
      // With the default 30 idle days the threshold is 60 seconds; with an idle time of 300
      // seconds it is 30. A session can therefore end that much sooner than its real last use
      // would allow.
      db.exec("UPDATE sessions SET used_unix = ? WHERE token_hash = ?", now, session.digest);
    });
  return session;
}

void changePassword(Connection &db, std::int64_t accountId, std::string_view password,
                    std::string_view keepDigest) {
  // Hashed before the write lock is taken: the hash takes a while.
  const std::string hash = hashPassword(password);
  // Nested in the caller's transaction when there is one (the demo seeding).
  std::optional<Transaction> tx;
  // SQLite refuses a BEGIN inside a transaction. With its own transaction, an error in either
  // write undoes both; otherwise the caller must commit or roll back.
  if (!db.inTransaction())
    tx.emplace(db);
  db.exec("UPDATE accounts SET password_hash = ? WHERE id = ?", hash, accountId);
  // keepDigest is compared with the stored digest, as in Session::digest; the token itself would
  // match no row and end every session.
  if (keepDigest.empty())
    db.exec("DELETE FROM sessions WHERE account_id = ?", accountId);
  else
    db.exec("DELETE FROM sessions WHERE account_id = ? AND token_hash <> ?", accountId, keepDigest);
  if (tx)
    tx->commit();
}

} // namespace halcyte::store
