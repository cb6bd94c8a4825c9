#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halcyte::store {

// Must run once before any other function here (libsodium's own start-up).
void initSecrets();

std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view hash, std::string_view password);
// Spends the time of a verification, so that an unknown user name answers as slowly as a wrong
// password.
void burnPasswordCheck(std::string_view password);

// 256 random bits as 64 lower-case hex digits.
std::string newSessionToken();
// What is stored instead of the token: its BLAKE2b digest, in hex.
std::string tokenDigest(std::string_view token);

// Uniform in [0, bound), from the system's secure generator.
std::uint32_t randomBelow(std::uint32_t bound);
std::string randomHex(std::size_t bytes);

} // namespace halcyte::store
