/*
 * A fixed table of countries with their currency codes and symbols, searched from the top by name
 * or by code. Comparison is byte for byte, so spelling and letter case must match.
 */
#include "routes/countries.h"

#include <array>

namespace halcyte {

namespace {
constexpr std::array<Country, 18> kCountries = {{
    {"مصر", "EGP", "ج.م"},
    {"السودان", "SDG", "ج.س"},
    {"السعودية", "SAR", "ر.س"},
    {"الإمارات", "AED", "د.إ"},
    {"الكويت", "KWD", "د.ك"},
    {"قطر", "QAR", "ر.ق"},
    {"البحرين", "BHD", "د.ب"},
    {"عمان", "OMR", "ر.ع"},
    {"الأردن", "JOD", "د.ا"},
    {"فلسطين", "ILS", "₪"},
    {"ليبيا", "LYD", "د.ل"},
    {"العراق", "IQD", "ع.د"},
    {"اليمن", "YER", "ر.ي"},
    {"سوريا", "SYP", "ل.س"},
    {"لبنان", "LBP", "ل.ل"},
    {"المغرب", "MAD", "د.م"},
    {"الجزائر", "DZD", "د.ج"},
    {"تونس", "TND", "د.ت"},
}};
} // namespace

// The pointer leads into the constant table and stays valid for the whole run; an unknown name
// gives nullptr.
const Country *findCountry(std::string_view name) {
  for (const auto &country : kCountries)
    if (country.name == name)
      return &country;
  return nullptr;
}

// For an unknown code such as "USD" the result views the caller's own characters, so it must not
// outlive them.
std::string_view currencySymbol(std::string_view currency) {
  for (const auto &country : kCountries)
    if (country.currency == currency)
      return country.symbol;
  return currency;
}

} // namespace halcyte
