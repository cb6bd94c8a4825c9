/*
 * Wraps libsodium's password hashing, digests and random source, turning its fixed C buffers into
 * strings.
 */
#include "store/secrets.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace halcyte::store {

void initSecrets() {
  // A repeated call returns 1, not an error, so only negative results count as failure.
  if (sodium_init() < 0)
    throw std::runtime_error("libsodium could not start");
}

std::string hashPassword(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  // The result is nul-terminated text that carries its own salt and cost limits, so verification
  // needs nothing else.
  return out;
}

bool verifyPassword(std::string_view hash, std::string_view password) {
  // A string_view need not end in a nul, which the C function relies on.
  std::string terminated(hash);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

void burnPasswordCheck(std::string_view password) {
  static const std::string dummy = hashPassword("not a real password");
  verifyPassword(dummy, password);
}

std::string newSessionToken() {
  return randomHex(32);
}

std::string tokenDigest(std::string_view token) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(token.data()),
                     token.size(), nullptr, 0);
  char hex[crypto_generichash_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

std::uint32_t randomBelow(std::uint32_t bound) {
  return randombytes_uniform(bound);
}

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  // sodium_bin2hex also writes a closing nul: 32 bytes need 65 characters, and pop_back leaves 64.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
  hex.pop_back();
  sodium_memzero(raw.data(), raw.size());
  return hex;
}

} // namespace halcyte::store
