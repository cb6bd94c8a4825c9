#pragma once

#include <nlohmann/json.hpp>

#include <QString>

// One voucher card of a batch, read leniently: a field of the wrong type counts as missing.
struct CardRecord {
  QString username;
  QString password;
  QString status; // as the server names it; views show it in upper case
  // Only the integer 1 or the boolean true mark a card without a password.
  bool usernameOnly = false;

  static CardRecord fromJson(const nlohmann::ordered_json &value);
};

// True only for the integer 1 and the boolean true.
bool readUsernameOnly(const nlohmann::ordered_json &value);
