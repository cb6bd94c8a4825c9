#pragma once

#include <string_view>

namespace halcyte {

struct Country {
  std::string_view name;     // Arabic, as the client sends it
  std::string_view currency; // ISO 4217
  std::string_view symbol;   // written after profit figures
};

const Country *findCountry(std::string_view name);
// The symbol of a currency code, or the code itself when it is not in the table.
std::string_view currencySymbol(std::string_view currency);

} // namespace halcyte
