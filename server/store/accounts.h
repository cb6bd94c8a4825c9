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
void setPassword(Connection &db, std::int64_t accountId, std::string_view password);
bool checkPassword(Connection &db, std::int64_t accountId, std::string_view password);

// The account whose user name and password match, taking the same time when the name is unknown.
std::optional<std::int64_t> authenticate(Connection &db, std::string_view username,
                                         std::string_view password);

// Issues a new session token; only its digest is kept.
std::string openSession(Connection &db, std::int64_t accountId);
std::optional<std::int64_t> sessionAccount(Connection &db, std::string_view token);

// UTC, "2025-01-14T10:20:30Z".
std::string isoNow();
std::string isoTime(std::int64_t unixSeconds);
std::int64_t unixNow();

} // namespace halcyte::store
