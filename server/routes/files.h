#pragma once

#include <optional>
#include <string>

namespace halcyte::routes {

// Replaces the file whole or not at all: a reader never sees half of it.
bool writeFileAtomically(const std::string &path, const std::string &bytes);
std::optional<std::string> readFile(const std::string &path);

} // namespace halcyte::routes
