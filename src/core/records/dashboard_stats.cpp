#include "core/records/dashboard_stats.h"

#include "core/json_text.h"

#include <limits>

namespace {
using json = nlohmann::ordered_json;

// The pointer leads into `object` and is valid only while that value lives unchanged. Callers may
// pass a value that is not an object.
const json *member(const json &object, const char *key) {
  if (!object.is_object())
    return nullptr;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null())
    return nullptr;
  return &*it;
}

// A member shown "as text": a string, or a number in its text form. Anything else counts as
// missing, so an object or array is never dumped onto the screen.
std::optional<QString> textMember(const json &object, const char *key) {
  const json *value = member(object, key);
  if (!value || !(value->is_string() || value->is_number()))
    return std::nullopt;
  return textForm(*value);
}

// An empty string counts as present, so it is returned as it is and does not bring in the
// fallback.
QString textOr(const json &object, const char *key, const QString &fallback) {
  return textMember(object, key).value_or(fallback);
}

// A missing profit is zero, but one of the wrong type, even the string "12.5", is NaN, which keeps
// it distinct from a real zero. NaN equals nothing, itself included, so test for it with
// std::isnan.
double chartProfit(const json &point) {
  const json *value = member(point, "profit");
  if (!value)
    return 0.0;
  if (!value->is_number())
    return std::numeric_limits<double>::quiet_NaN();
  return value->get<double>();
}
} // namespace

std::optional<DashboardStats> DashboardStats::fromData(const ApiResult &data) {
  if (!data.is_object())
    return std::nullopt;

  DashboardStats stats;
  const std::optional<QString> name = textMember(data, "manager_name");
  if (name && !name->isEmpty())
    stats.m_managerName = *name;
  stats.m_packageExpiresAt = textMember(data, "package_expires_at");
  stats.m_maxUsers = textMember(data, "max_users");

  static const json kEmpty = json::object();
  const json *figures = member(data, "stats");
  const json &s = figures && figures->is_object() ? *figures : kEmpty;

  stats.m_hotspotActive = textOr(s, "hotspot_active", kMissingFigure);
  stats.m_cardsSold = textMember(s, "total_cards_sold")
                          .value_or(textOr(s, "total_cards_used", QStringLiteral("0")));
  stats.m_activeCards = textOr(s, "active_cards_count", kMissingFigure);

  if (const std::optional<QString> today = textMember(s, "today_profit")) {
    stats.m_hasProfits = true;
    stats.m_todayProfit = *today;
  }
  stats.m_monthProfit = textOr(s, "month_profit", QStringLiteral("0.0"));
  stats.m_todayDataGb = textOr(s, "today_data_gb", QStringLiteral("0.0"));
  stats.m_monthDataGb = textOr(s, "month_data_gb", QStringLiteral("0.0"));
  stats.m_currency = textOr(s, "currency", kDefaultCurrency);

  if (const json *points = member(s, "chart_data"); points && points->is_array()) {
    for (const json &point : *points) {
      if (!point.is_object())
        continue;
      stats.m_chartData.append({textOr(point, "day", QString()), chartProfit(point)});
    }
  }

  if (const json *routers = member(data, "routers"); routers && routers->is_array()) {
    stats.m_routers.reserve(qsizetype(routers->size()));
    for (const json &router : *routers) {
      if (!router.is_object())
        continue;
      DashboardRouter entry;
      entry.name = textOr(router, "name", kUnknownRouterName);
      const json *status = member(router, "sync_status");
      entry.connected = status && status->is_string() && status->get<std::string>() == "synced";
      entry.cardsCount = textOr(router, "cards_count", kMissingFigure);
      // An empty port would give "host:", which reaches nothing.
      if (std::optional<QString> port = textMember(router, "winbox_port"); port && !port->isEmpty())
        entry.winboxPort = *port;
      stats.m_routers.append(entry);
    }
  }
  return stats;
}
