#pragma once

#include <optional>
#include <string>

namespace halcyte::routes {

// Replaces the file whole or not at all: a reader never sees half of it, and a failed write (a
// full disk) leaves the old file as it was and nothing beside it. Answers 0 or the errno.
int writeFileAtomically(const std::string &path, const std::string &bytes);
// Refuses the request for a file that could not be written: 507 on a full disk, else 500.
[[noreturn]] void refuseUnwritten(int error, const char *what);
std::optional<std::string> readFile(const std::string &path);

} // namespace halcyte::routes
