// Every record reader over whatever JSON a server might send. The first byte picks the reader,
// the rest is JSON text; text that is not JSON goes to the readers of typed text instead.
#include "core/api/decoding.h"
#include "core/json_text.h"
#include "core/records/batch_record.h"
#include "core/records/card_generation_request.h"
#include "core/records/card_page.h"
#include "core/records/card_record.h"
#include "core/records/dashboard_stats.h"
#include "core/records/hotspot_settings.h"
#include "core/records/print_settings.h"
#include "core/records/record_list.h"
#include "core/records/remote_device_record.h"
#include "core/records/router_record.h"
#include "core/records/service_record.h"
#include "fuzz_common.h"

#include <cmath>

namespace {

using json = nlohmann::ordered_json;

// The answer itself, and its "data" member when there is one: readers are handed either.
const json &dataOf(const json &answer) {
  // Static, so that the reference handed back for a missing member is still valid after the
  // return: callers keep its address in a list.
  static const json null;
  if (!answer.is_object())
    return null;
  const auto it = answer.find("data");
  // The result points into the answer, so the answer has to outlive it.
  return it == answer.end() ? null : *it;
}

void dashboard(const json &answer) {
  // An answer without "data" gives the shared null on the second pass, so the reader meets null as
  // well as the answer.
  for (const json *value : {&answer, &dataOf(answer)}) {
    const auto stats = DashboardStats::fromData(*value);
    // Even an empty object yields statistics; an array, a string, a number or null yields none.
    FUZZ_CHECK(stats.has_value() == value->is_object());
    if (!stats)
      continue;
    FUZZ_CHECK(!stats->managerName().isEmpty());
    FUZZ_CHECK(stats->hasProfits() || stats->todayProfit().isEmpty());
    for (const DashboardRouter &router : stats->routers()) {
      FUZZ_CHECK(!router.cardsCount.isNull());
      // A port is either absent or real text, so a caller that finds one need not test for an
      // empty string.
      FUZZ_CHECK(!router.winboxPort || !router.winboxPort->isEmpty());
    }
    for (const DashboardChartPoint &point : stats->chartData())
      Q_UNUSED(point.day.size());
  }
}

void batches(const json &answer) {
  for (const BatchRecord &batch : BatchRecord::listFrom(answer)) {
    // The time must be valid even when the JSON holds no usable one, so the reader has to supply a
    // value itself.
    FUZZ_CHECK(batch.createdAt.isValid());
    FUZZ_CHECK(batch.createdAtText().size() == 16);
  }
  const BatchRecord one = BatchRecord::fromJson(answer);
  FUZZ_CHECK(one.createdAt.isValid());
  // The left side has to come first: value() throws on anything but an object, so for an array or
  // a number this line depends on the reader having filled in the count.
  FUZZ_CHECK(!one.cardsCount.isEmpty() || answer.value("cards_count", json()) == "");
}

void cards(const json &answer) {
  const CardPage page = CardPage::fromResult(answer);
  if (page.cards.isEmpty())
    Q_UNUSED(page.hasNextPage);
  const CardRecord card = CardRecord::fromJson(answer);
  // A missing key must read as false; contains() is also false for an answer that is not an
  // object.
  FUZZ_CHECK(!card.usernameOnly || (answer.contains("is_username_only")));
  // JSON's 1.0 equals 1 for the library; only the integer counts here.
  FUZZ_CHECK(readUsernameOnly(answer) ==
             (answer == json(true) || (answer.is_number_integer() && answer == json(1))));
}

void services(const json &answer) {
  for (const json *value : {&answer, &dataOf(answer)}) {
    for (const ServiceRecord &service : readList<ServiceRecord>(*value)) {
      // A name that is a number or null is kept as it came but offers no text, so an edit form
      // starts from an empty name.
      FUZZ_CHECK(service.nameString().has_value() == service.name.is_string());
      // What an edit form sends back from a record it read.
      ServiceBody body;
      body.name = service.nameString().value_or(QString());
      body.price = service.price.is_number() ? service.price.get<double>() : 0.0;
      body.routerId = service.firstRouterId;
      const json out = body.toJson();
      // A price of 25 has to leave as the real 25.0, not as an integer. It must also be finite,
      // since JSON has no form for NaN or infinity and the library would write null.
      FUZZ_CHECK(out["price"].is_number_float() && std::isfinite(out["price"].get<double>()));
      // The text is thrown away but the call is a check: dump() throws on a string that is not
      // valid UTF-8, and nothing here catches it.
      Q_UNUSED(out.dump());
    }
    // One direction only: 1.0 and "1" must give no id, while an integer the reader turns down is
    // accepted.
    const auto id = jsonInteger(*value);
    FUZZ_CHECK(!id || value->is_number_integer());
  }
}

void routers(const json &answer) {
  for (const json *value : {&answer, &dataOf(answer)})
    for (const RouterRecord &router : readList<RouterRecord>(*value))
      FUZZ_CHECK(router.nameString().has_value() == router.name.is_string());
}

void devices(const json &answer) {
  for (const json *value : {&answer, &dataOf(answer)})
    for (const RemoteDeviceRecord &device : readList<RemoteDeviceRecord>(*value)) {
      FUZZ_CHECK(!device.id || *device.id >= std::numeric_limits<qint64>::min());
      // Adding the same device again: the body is always sendable JSON.
      const json body = remoteDeviceBody(device.routerName.value_or(QString()), device.name,
                                         device.localIp, device.localPort);
      Q_UNUSED(body.dump());
    }
}

void printSettings(const json &answer) {
  for (const json *value : {&answer, &dataOf(answer)}) {
    const PrintSettings read = PrintSettings::fromJson(*value);
    // What is stored reads back as the same design (the colour with full opacity).
    const json body = read.toJson(std::nullopt);
    // The count is exact, so a member added to or dropped from toJson() has to change it too.
    FUZZ_CHECK(body.size() == 18);
    const PrintSettings again = PrintSettings::fromJson(body);
    FUZZ_CHECK(again.customTitle == read.customTitle);
    // For example 0x80336699 comes back as 0xFF336699: the stored text carries no opacity.
    FUZZ_CHECK(again.accentColor == (read.accentColor | 0xFF000000u));
    FUZZ_CHECK(again.showPassword == read.showPassword && again.showLogo == read.showLogo);
    FUZZ_CHECK(again.qrEnabled == read.qrEnabled && again.showPrice == read.showPrice);
    FUZZ_CHECK(again.templateType == read.templateType);
    FUZZ_CHECK(again.titlePosition == read.titlePosition);
    FUZZ_CHECK(again.pricePosition == read.pricePosition);
    Q_UNUSED(body.dump());
  }
}

void hotspot(const json &answer) {
  HotspotSettings settings;
  // The test for an object comes first because value() throws on other types. A missing or
  // unusable id ends up as 0.
  settings.routerId =
      jsonInteger(answer.is_object() ? answer.value("router_id", json()) : json()).value_or(0);
  if (answer.is_object() && answer.contains("welcome_text"))
    settings.welcomeText = textForm(answer["welcome_text"]);
  // The type is tested before get<std::string>(), which throws on anything but a string. Text that
  // is no colour falls back to the default.
  if (answer.is_object() && answer.contains("primary_color") && answer["primary_color"].is_string())
    settings.primaryColor =
        CardColor::parse(QString::fromStdString(answer["primary_color"].get<std::string>()))
            .value_or(HotspotSettings::kDefaultColor);
  const json body = settings.toJson();
  FUZZ_CHECK(body.size() == 7);
  // Unlike in the print settings, no opacity is masked here: the colour written must parse back
  // bit for bit.
  FUZZ_CHECK(CardColor::parse(QString::fromStdString(body["primary_color"].get<std::string>())) ==
             settings.primaryColor);
  Q_UNUSED(body.dump());
}

// Text a user types or a server sends as a string.
void typedText(const QString &text) {
  // A colour that parses prints as "#RRGGBB", which parses back to the same colour, opaque.
  if (const auto color = CardColor::parse(text)) {
    const QString hex = CardColor::toHex(*color);
    FUZZ_CHECK(hex.size() == 7);
    FUZZ_CHECK(CardColor::parse(hex) == (*color | 0xFF000000u));
  }
  // -1 is the fallback, so that result proves nothing. Any other number must print as the trimmed
  // text: " 42 " gives 42 and "42". "+5", "007" and "-03" are let through because they print as 5,
  // 7 and -3.
  const qint64 whole = readWholeNumber(text, -1);
  FUZZ_CHECK(whole == -1 || QString::number(whole) == text.trimmed() ||
             text.trimmed().startsWith(u'+') || text.trimmed().startsWith(u'0') ||
             text.trimmed().startsWith(QStringLiteral("-0")));
  Q_UNUSED(remoteDevicePort(text));
  const QDateTime created = readCreatedAt(json(text.toStdString()));
  FUZZ_CHECK(created.isValid());
  CardGenerationRequest request;
  request.prefix = text;
  // The count may be -1 or any other number the text gave; the request must still turn into JSON
  // that can be written out.
  request.count = whole;
  Q_UNUSED(request.toJson().dump());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Without a first byte there is no reader to pick, and size - 1 below would wrap around.
  if (size == 0)
    return 0;
  const uint8_t pick = data[0];
  const char *text = reinterpret_cast<const char *>(data + 1);
  // Through the same parser as the client's answers, with its limits.
  json answer;
  // Only the parsing is inside the try, so an exception from a reader further down ends the run as
  // a finding. fromUtf8() replaces malformed bytes, so the parser and the readers get well-formed
  // text.
  try {
    answer = Decoding::parseJson(QString::fromUtf8(text, qsizetype(size - 1)));
  } catch (const std::exception &) {
    typedText(QString::fromUtf8(text, qsizetype(size - 1)));
    return 0;
  }
  // A first byte of 13 gives 5, the devices. Changing the divisor sends inputs already collected
  // to other readers.
  switch (pick % 8) {
  case 0:
    dashboard(answer);
    break;
  case 1:
    batches(answer);
    break;
  case 2:
    cards(answer);
    break;
  case 3:
    services(answer);
    break;
  case 4:
    routers(answer);
    break;
  case 5:
    devices(answer);
    break;
  case 6:
    printSettings(answer);
    break;
  case 7:
    hotspot(answer);
    break;
  }
  // Quoted text is valid JSON and never reaches the catch above, so it is passed on here without
  // its quotes.
  if (answer.is_string())
    typedText(QString::fromStdString(answer.get<std::string>()));
  return 0;
}
