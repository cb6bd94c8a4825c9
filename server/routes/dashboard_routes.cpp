/*
 * Builds the dashboard from stored accounts, sales, cards and routers, and lets the client reset
 * its sales figures or change its currency. Periods are cut at local midnights, and sums are taken
 * over ranges that include their start and exclude their end. The reset time in the account raises
 * the start of every sales range, which is how a reset works without deleting sales. Card counts
 * ignore it.
 */
#include "routes/countries.h"
#include "routes/routes.h"
#include "store/accounts.h"

#include <array>
#include <cmath>
#include <ctime>

namespace halcyte::routes {

namespace {

// Indexed by tm_wday, where Sunday is 0, so the order must stay.
constexpr std::array<const char *, 7> kWeekdays = {"الأحد",  "الاثنين", "الثلاثاء", "الأربعاء",
                                                   "الخميس", "الجمعة",  "السبت"};

// Two decimals, halves away from zero: 3.14159 becomes 314.159, then 314, then 3.14.
double round2(double value) {
  return std::round(value * 100.0) / 100.0;
}

// Start of the local day `daysAgo` days before today, and its weekday.
std::pair<std::int64_t, int> localDayStart(std::int64_t now, int daysAgo) {
  std::time_t t = static_cast<std::time_t>(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // May go to zero or below, which mktime puts right: 2 March less 5 days is day -3 of March, that
  // is 25 February in a common year.
  tm.tm_mday -= daysAgo;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // Lets mktime find out whether summer time holds on that day. Today's flag could put midnight an
  // hour off for a day before the clocks changed.
  tm.tm_isdst = -1;
  const std::time_t start = std::mktime(&tm);
  // mktime has also recomputed tm_wday; before that call it still held today's weekday.
  return {static_cast<std::int64_t>(start), tm.tm_wday};
}

std::int64_t localMonthStart(std::int64_t now) {
  std::time_t t = static_cast<std::time_t>(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The first at midnight, with summer time again left to mktime, as it may have begun or ended
  // since.
  tm.tm_mday = 1;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

// The SQL must take the account as its only parameter and yield one row, which COUNT(*) does even
// when nothing matches.
std::int64_t count(store::Connection &db, const char *sql, std::int64_t accountId) {
  auto q = db.query(sql, accountId);
  q.next();
  return q.integer(0);
}

// Profit and megabytes sold in [from, to).
std::pair<double, double> salesBetween(store::Connection &db, std::int64_t accountId,
                                       std::int64_t from, std::int64_t to) {
  // SUM over no rows is NULL, which COALESCE turns into 0. With the end left out, a sale at
  // midnight falls into one day only.
  auto q = db.query("SELECT COALESCE(SUM(amount), 0), COALESCE(SUM(data_mb), 0) FROM sales "
                    "WHERE account_id = ? AND at >= ? AND at < ?",
                    accountId, from, to);
  q.next();
  return {q.real(0), q.real(1)};
}

void dashboard(http::Call &call) {
  auto &db = call.db;
  const auto id = call.accountId;
  Json data;
  std::int64_t resetAt = 0;
  std::string currency;
  {
    auto q = db.query("SELECT manager_name, package_expires_at, max_users, currency, "
                      "counters_reset_at FROM accounts WHERE id = ?",
                      id);
    q.next();
    data["manager_name"] = q.isNull(0) ? Json() : Json(q.text(0));
    data["package_expires_at"] = q.isNull(1) ? Json() : Json(q.text(1));
    data["max_users"] = q.integer(2);
    currency = q.text(3);
    resetAt = q.integer(4);
  }

  const std::int64_t now = store::unixNow();
  // One second past now, because the end of a range is excluded and a sale in the current second
  // should count. The figures below share this one reading of the clock, so a midnight passing
  // meanwhile cannot mix two days.
  const std::int64_t end = now + 1;
  const auto [todayStart, weekday] = localDayStart(now, 0);
  // The later of the two starts wins: after a reset at noon, today's figures run from noon, and
  // tomorrow's from midnight again.
  const auto today = salesBetween(db, id, std::max(todayStart, resetAt), end);
  const auto month = salesBetween(db, id, std::max(localMonthStart(now), resetAt), end);

  Json chart = Json::array();
  // Newest day first: the client draws the list from right to left.
  std::int64_t dayEnd = end;
  for (int daysAgo = 0; daysAgo < 7; ++daysAgo) {
    const auto [dayStart, dayOfWeek] = localDayStart(now, daysAgo);
    // After a reset yesterday at noon, yesterday's bar counts from noon. For older days the start
    // lies past dayEnd, so the range is empty and the profit 0.
    const auto sales = salesBetween(db, id, std::max(dayStart, resetAt), dayEnd);
    chart.push_back({{"day", kWeekdays[static_cast<size_t>(dayOfWeek)]},
                     {"profit", round2(dayEnd > resetAt ? sales.first : 0.0)}});
    // The next older day ends where this one began, so the ranges meet without gap or overlap even
    // when a day has 23 or 25 hours.
    dayEnd = dayStart;
  }

  // Sold cards are the active and the used ones together. Data is summed in megabytes, hence the
  // division by 1024: 1536 gives 1.5.
  data["stats"] = {
      {"hotspot_active",
       count(db, "SELECT COUNT(*) FROM cards WHERE account_id = ? AND online = 1", id)},
      {"total_cards_sold",
       count(db, "SELECT COUNT(*) FROM cards WHERE account_id = ? AND status IN ('active', 'used')",
             id)},
      {"total_cards_used",
       count(db, "SELECT COUNT(*) FROM cards WHERE account_id = ? AND status = 'used'", id)},
      {"active_cards_count",
       count(db, "SELECT COUNT(*) FROM cards WHERE account_id = ? AND status = 'active'", id)},
      {"today_profit", round2(today.first)},
      {"month_profit", round2(month.first)},
      {"today_data_gb", round2(today.second / 1024.0)},
      {"month_data_gb", round2(month.second / 1024.0)},
      {"currency", std::string(currencySymbol(currency))},
      {"chart_data", chart},
  };

  Json routers = Json::array();
  // A card has its router only through its batch, so the count joins the two. A router without
  // cards stays in the list with 0.
  auto q =
      db.query("SELECT r.id, r.name, r.sync_status, r.winbox_port, "
               "(SELECT COUNT(*) FROM cards c JOIN batches b ON b.id = c.batch_id "
               " WHERE b.router_id = r.id) FROM routers r WHERE r.account_id = ? ORDER BY r.id",
               id);
  while (q.next())
    routers.push_back({{"id", q.integer(0)},
                       {"name", q.isNull(1) ? Json() : Json(q.text(1))},
                       {"sync_status", q.text(2)},
                       {"cards_count", q.integer(4)},
                       {"winbox_port", q.isNull(3) ? Json() : Json(q.integer(3))}});
  data["routers"] = std::move(routers);
  http::sendOk(call.res, {{"data", std::move(data)}});
}

// Only moves the point from which sales are summed; the sales rows remain.
void reset(http::Call &call) {
  call.db.exec("UPDATE accounts SET counters_reset_at = ? WHERE id = ?", store::unixNow(),
               call.accountId);
  http::sendOk(call.res, {{"message", "تم إعادة تعيين الإحصائيات بنجاح"}});
}

void changeCurrency(http::Call &call) {
  const Json body = call.body();
  http::Fields fields(body);
  const std::string name = fields.string("country", 64);
  const std::string currency = fields.string("currency", 8);
  const Country *country = findCountry(name);
  // Both must come from the same row of the table: a known country with another country's currency
  // is refused.
  if (!country || country->currency != currency)
    http::refuse(422, "الدولة أو العملة غير مدعومة");
  // Stores the table's own strings, which at this point equal what the client sent.
  call.db.exec("UPDATE accounts SET country = ?, currency = ? WHERE id = ?", country->name,
               country->currency, call.accountId);
  http::sendOk(call.res, {{"message", "تم تحديث العملة بنجاح"},
                          {"data",
                           {{"country", country->name},
                            {"currency", country->currency},
                            {"symbol", country->symbol}}}});
}

} // namespace

void addDashboardRoutes(http::Api &api) {
  api.get(kPrefix + "/dashboard", dashboard);
  api.post(kPrefix + "/dashboard/reset", reset);
  api.post(kPrefix + "/change-currency", changeCurrency);
}

} // namespace halcyte::routes
