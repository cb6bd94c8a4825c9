/*
 * Draws random user names and passwords for a batch of cards and works out how many names a set of
 * rules can make. Both nameSpace and generateCards take their characters from alphabetOf, so the
 * capacity check and the drawing agree. A caller compares its demand with nameSpace first, then
 * hands generateCards the names already in use.
 */
#include "gen/card_generator.h"

#include "store/secrets.h"

namespace halcyte {

namespace {
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kLowerDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kAll = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The length must not be negative, since the cast would turn it into a huge size. Zero gives an
// empty string.
std::string draw(std::string_view alphabet, int length) {
  std::string text(static_cast<size_t>(length), ' ');
  for (char &c : text)
    c = alphabet[store::randomBelow(static_cast<std::uint32_t>(alphabet.size()))];
  return text;
}
} // namespace

std::optional<UsernameType> usernameTypeFromName(std::string_view name) {
  if (name == "numbers")
    return UsernameType::Numbers;
  if (name == "letters")
    return UsernameType::Letters;
  if (name == "mixed")
    return UsernameType::Mixed;
  if (name == "mixed_caps")
    return UsernameType::MixedCaps;
  return std::nullopt;
}

std::string_view usernameTypeName(UsernameType type) {
  switch (type) {
  case UsernameType::Numbers:
    return "numbers";
  case UsernameType::Letters:
    return "letters";
  case UsernameType::Mixed:
    return "mixed";
  case UsernameType::MixedCaps:
    return "mixed_caps";
  }
  return "numbers";
}

std::string_view alphabetOf(UsernameType type) {
  switch (type) {
  case UsernameType::Numbers:
    return kDigits;
  case UsernameType::Letters:
    return kLower;
  case UsernameType::Mixed:
    return kLowerDigits;
  case UsernameType::MixedCaps:
    return kAll;
  }
  return kDigits;
}

std::uint64_t nameSpace(const CardRules &rules) {
  constexpr std::uint64_t cap = std::uint64_t{1} << 62;
  const std::uint64_t base = alphabetOf(rules.usernameType).size();
  std::uint64_t space = 1;
  for (int i = 0; i < rules.usernameLength; ++i) {
    // Dividing before multiplying keeps the product from overflowing. With the 62-character
    // alphabet, length 10 is still counted exactly, while length 11 would pass 2^62 and returns
    // the cap.
    if (space > cap / base)
      return cap;
    space *= base;
  }
  return space;
}

std::optional<std::vector<GeneratedCard>> generateCards(const CardRules &rules,
                                                        std::unordered_set<std::string> &taken) {
  const std::string_view alphabet = alphabetOf(rules.usernameType);
  std::vector<GeneratedCard> cards;
  cards.reserve(static_cast<size_t>(rules.count));
  // Callers keep the space at least twice the demand, so this bound is never reached by chance.
  std::int64_t attemptsLeft = std::int64_t{rules.count} * 64 + 1024;
  while (static_cast<int>(cards.size()) < rules.count) {
    if (--attemptsLeft < 0)
      return std::nullopt;
    std::string username = rules.prefix + draw(alphabet, rules.usernameLength);
    // The insert both tests and reserves the name, so a repeat within this batch is rejected like
    // a name taken earlier. A rejected draw still uses up an attempt; 10 cards get 1664 of them.
    if (!taken.insert(username).second)
      continue;
    cards.push_back({std::move(username),
                     rules.usernameOnly ? std::string() : draw(kDigits, rules.passwordLength)});
  }
  return cards;
}

} // namespace halcyte
