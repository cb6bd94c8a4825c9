#pragma once

#include "store/database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace halcyte::store {

struct NewAccount {
  std::string username;
  std::string password;
  std::string managerName;
  std::string packageExpiresAt;
  std::int64_t maxUsers = 0;
};

std::optional<std::int64_t> findAccount(Connection &db, std::string_view username);
std::int64_t createAccount(Connection &db, const NewAccount &account);
// Sets a new password and ends every session of the account.
void setPassword(Connection &db, std::int64_t accountId, std::string_view password);
bool checkPassword(Connection &db, std::int64_t accountId, std::string_view password);

// The account whose user name and password match, taking the same time when the name is unknown.
std::optional<std::int64_t> authenticate(Connection &db, std::string_view username,
                                         std::string_view password);

// How long a session lasts unused, and at most.
struct SessionPolicy {
  std::int64_t idleSeconds = 30 * 24 * 3600;
  std::int64_t lifetimeSeconds = 90 * 24 * 3600;
};

struct Session {
  std::int64_t accountId = 0;
  std::string digest; // of its token, as stored
};

// Issues a new session token; only its digest is kept. Expired sessions are cleared out here.
std::string openSession(Connection &db, std::int64_t accountId, const SessionPolicy &policy);
// The live session of a token; an expired one is removed and not answered.
std::optional<Session> findSession(Connection &db, std::string_view token,
                                   const SessionPolicy &policy);
// Sets a new password and ends every session of the account but the one of `keepDigest`.
void changePassword(Connection &db, std::int64_t accountId, std::string_view password,
                    std::string_view keepDigest);

// UTC, "2025-01-14T10:20:30Z".
std::string isoNow();
std::string isoTime(std::int64_t unixSeconds);
std::int64_t unixNow();

} // namespace halcyte::store
