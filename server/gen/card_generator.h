#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace halcyte {

enum class UsernameType { Numbers, Letters, Mixed, MixedCaps };

std::optional<UsernameType> usernameTypeFromName(std::string_view name);
std::string_view usernameTypeName(UsernameType type);
std::string_view alphabetOf(UsernameType type);

struct CardRules {
  int count = 0;
  int usernameLength = 8; // characters after the prefix
  int passwordLength = 8;
  UsernameType usernameType = UsernameType::Numbers;
  bool usernameOnly = true;
  std::string prefix;
};

struct GeneratedCard {
  std::string username;
  std::string password; // empty for user-name-only cards
};

// How many different user names the rules can make, capped at 2^62.
std::uint64_t nameSpace(const CardRules &rules);

// Draws rules.count user names that are not in `taken` and adds them to it. Returns nothing when
// the free names run out, which a caller avoids by checking nameSpace first.
std::optional<std::vector<GeneratedCard>> generateCards(const CardRules &rules,
                                                        std::unordered_set<std::string> &taken);

} // namespace halcyte
