// The text form of JSON values. A real must print as the shortest text that reads back to the
// same double, always with a point or an exponent, so that 25.0 and 25 stay apart on screen.
//
// Input: a first byte 0 reads the next eight bytes as a double; anything else is JSON text.
#include "core/api/decoding.h"
#include "core/json_text.h"
#include "fuzz_common.h"

#include <cmath>
#include <cstring>

namespace {

using json = nlohmann::ordered_json;

void checkReal(double value) {
  const QString text = realText(value);
  if (std::isnan(value)) {
    FUZZ_CHECK(text == QStringLiteral("NaN"));
    return;
  }
  if (std::isinf(value)) {
    FUZZ_CHECK(text == (value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity")));
    return;
  }
  bool ok = false;
  const double back = text.toDouble(&ok);
  FUZZ_CHECK(ok);
  FUZZ_CHECK(back == value && std::signbit(back) == std::signbit(value));
  FUZZ_CHECK(text.contains(u'.'));
  const qsizetype e = text.indexOf(u'e');
  if (e >= 0) {
    // Exponent form only far outside the range figures live in; a digit after the point.
    FUZZ_CHECK(std::fabs(value) >= 1e21 || std::fabs(value) < 1e-6);
    FUZZ_CHECK(text.indexOf(u'.') < e - 1);
    FUZZ_CHECK(text.at(e + 1) == u'+' || text.at(e + 1) == u'-');
    FUZZ_CHECK(e + 2 < text.size() && (text.at(e + 2) != u'0' || e + 3 == text.size()));
  } else {
    FUZZ_CHECK(!text.endsWith(u'.'));
  }
}

// Every value of a parsed document, depth first, with a bound on the work per input.
void walk(const json &value, int &budget) {
  if (--budget < 0)
    return;
  const QString text = textForm(value);
  switch (value.type()) {
  case json::value_t::string:
    FUZZ_CHECK(text == QString::fromStdString(value.get<std::string>()));
    break;
  case json::value_t::number_integer:
    FUZZ_CHECK(text.toLongLong() == value.get<qint64>());
    break;
  case json::value_t::number_unsigned:
    FUZZ_CHECK(text.toULongLong() == value.get<quint64>());
    break;
  case json::value_t::number_float:
    checkReal(value.get<double>());
    break;
  case json::value_t::array:
  case json::value_t::object:
    for (const json &member : value)
      walk(member, budget);
    break;
  default:
    break;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  if (data[0] == 0) {
    double value = 0;
    std::memcpy(&value, data + 1, std::min(size - 1, sizeof value));
    checkReal(value);
    return 0;
  }
  const char *text = reinterpret_cast<const char *>(data + 1);
  json value;
  try {
    value = Decoding::parseJson(QString::fromUtf8(text, qsizetype(size - 1)));
  } catch (const std::exception &) {
    return 0;
  }
  int budget = 2000;
  walk(value, budget);
  return 0;
}
