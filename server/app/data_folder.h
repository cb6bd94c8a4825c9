#pragma once

#include <string>

namespace halcyte {

// Creates the data folder if needed and takes every right of group and others away from it and
// from everything in it: it holds the password hashes and every account's voucher passwords.
// Throws, saying which file, when it cannot.
void secureDataFolder(const std::string &path);

} // namespace halcyte
