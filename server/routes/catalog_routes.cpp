/*
 * Serves an account's plans and lists its routers. Creating and updating a plan share one path:
 * readServiceBody checks the whole request before anything is written, storeService writes the
 * columns, the price and the router links inside the caller's transaction, and after the commit
 * loadService reads the plan back, so the client is answered with what was stored and not with
 * what it sent. Price keeps its kind on the way, integer or real.
 */
#include "routes/routes.h"

#include <regex>
#include <set>

namespace halcyte::routes {

namespace {

// A plan request that has passed its checks. An empty optional is written as NULL by storeService,
// and an empty routerIds means no linked routers.
struct ServiceBody {
  std::string name;
  std::optional<std::string> speedLimit;
  std::int64_t validityDays = 0;
  std::string validityUnit;
  std::string validityType;
  // Kept as JSON so that bindPrice can still see whether the client sent an integer or a real.
  Json price;
  std::optional<std::int64_t> dataLimitMb;
  std::vector<std::int64_t> routerIds;
};

ServiceBody readServiceBody(http::Call &call) {
  const Json body = call.body();
  http::Fields fields(body);
  ServiceBody s;
  s.name = http::trim(fields.string("name", 100));
  if (s.name.empty())
    http::refuse(422, "اسم الباقة مطلوب");
  s.speedLimit = fields.optionalString("speed_limit", 32);
  // Two rates around a slash, each with its own unit and up to three decimals: "2M/4M" and
  // "512k/1.5M" match, "2M" and "2M / 4M" do not. It is static so that the expression is compiled
  // only once.
  static const std::regex speed(R"(\d{1,6}(\.\d{1,3})?[MmKk]/\d{1,6}(\.\d{1,3})?[MmKk])");
  if (s.speedLimit && !std::regex_match(*s.speedLimit, speed))
    http::refuse(422, "صيغة حد السرعة غير صحيحة (مثال: 2M/4M)");
  s.validityDays =
      fields.integer("validity_days", 1, 100000, "مدة الصلاحية يجب أن تكون رقماً صحيحاً موجباً");
  s.validityUnit = fields.string("validity_unit", 16);
  static const std::set<std::string> units = {"minutes", "hours", "days", "months"};
  if (!units.count(s.validityUnit))
    http::refuse(422, "وحدة الصلاحية غير معروفة");
  s.validityType = fields.string("validity_type", 16);
  static const std::set<std::string> types = {"uptime", "realtime", "continuous"};
  if (!types.count(s.validityType))
    http::refuse(422, "نوع الصلاحية غير معروف");
  const char *priceRange = "السعر يجب أن يكون رقماً موجباً أو صفراً";
  // Called for its range check alone; the returned number is dropped, because it would no longer
  // tell 5 from 5.0.
  fields.number("price", 0, 1e9, priceRange);
  s.price = fields.at("price"); // an integer stays an integer, a real a real
  // Null and 0 stay different: null leaves the limit empty and is stored as NULL, 0 is stored as
  // the number 0.
  if (!fields.isNull("data_limit_mb"))
    s.dataLimitMb = fields.integer("data_limit_mb", 0, 100000000, "حد البيانات غير صالح");
  // Null is taken as an empty list. On an update this removes all links the plan had, since
  // storeService replaces the whole set.
  if (!fields.isNull("router_ids")) {
    const Json &ids = fields.at("router_ids");
    if (!ids.is_array())
      http::Fields::badField("router_ids");
    for (const Json &id : ids) {
      // Takes neither 3.0 nor "3"; the get below then reads a real integer.
      if (!id.is_number_integer())
        http::Fields::badField("router_ids");
      const auto routerId = id.get<std::int64_t>();
      // One router that is not the account's own refuses the whole request. storeService does not
      // check the ids again.
      if (!ownsRouter(call.db, call.accountId, routerId))
        http::refuse(422, "الراوتر المحدد غير موجود في حسابك");
      s.routerIds.push_back(routerId);
    }
  }
  return s;
}

// The type bound to a statement is fixed when the code is compiled, so the price gets a statement
// of its own in two forms. serviceRecord reads the kind back with isInteger.
void bindPrice(store::Connection &db, std::int64_t serviceId, const Json &price) {
  if (price.is_number_integer())
    db.exec("UPDATE services SET price = ? WHERE id = ?", price.get<std::int64_t>(), serviceId);
  else
    db.exec("UPDATE services SET price = ? WHERE id = ?", price.get<double>(), serviceId);
}

// Call it inside a transaction and only for a plan already known to be the account's own: it goes
// by plan id alone, and a failure between the delete and the last insert would otherwise lose
// router links.
void storeService(store::Connection &db, std::int64_t serviceId, const ServiceBody &s) {
  db.exec("UPDATE services SET name = ?, speed_limit = ?, validity_days = ?, validity_unit = ?, "
          "validity_type = ?, data_limit_mb = ? WHERE id = ?",
          s.name, s.speedLimit, s.validityDays, s.validityUnit, s.validityType, s.dataLimitMb,
          serviceId);
  bindPrice(db, serviceId, s.price);
  db.exec("DELETE FROM service_routers WHERE service_id = ?", serviceId);
  // With OR IGNORE a list that repeats a router, such as [3, 3], does not fail on the second
  // entry.
  for (auto routerId : s.routerIds)
    db.exec("INSERT OR IGNORE INTO service_routers (service_id, router_id) VALUES (?, ?)",
            serviceId, routerId);
}

// The query has to stand on a row selected with kServiceColumns, as the fields are read by
// position. Each call runs one more query for the linked routers, so a list of 20 plans costs 21
// queries.
Json serviceRecord(store::Connection &db, const store::Query &q) {
  const std::int64_t id = q.integer(0);
  Json routers = Json::array();
  auto r = db.query("SELECT r.id, r.name FROM service_routers sr JOIN routers r ON r.id = "
                    "sr.router_id WHERE sr.service_id = ? ORDER BY r.id",
                    id);
  while (r.next())
    routers.push_back({{"id", r.integer(0)}, {"name", r.isNull(1) ? Json() : Json(r.text(1))}});
  return {{"id", id},
          {"name", q.text(1)},
          {"price", q.isInteger(2) ? Json(q.integer(2)) : Json(q.real(2))},
          {"validity_days", q.integer(3)},
          {"validity_unit", q.text(4)},
          {"validity_type", q.text(5)},
          {"speed_limit", q.isNull(6) ? Json() : Json(q.text(6))},
          {"data_limit_mb", q.isNull(7) ? Json() : Json(q.integer(7))},
          {"routers", std::move(routers)}};
}

// The column order is what serviceRecord relies on, and the space at the end lets callers append
// their WHERE clause directly.
const char *const kServiceColumns = "SELECT id, name, price, validity_days, validity_unit, "
                                    "validity_type, speed_limit, data_limit_mb FROM services ";

// The plan must exist, as the row is read without asking whether there was one. Both callers have
// just stored it.
Json loadService(store::Connection &db, std::int64_t id) {
  auto q = db.query(std::string(kServiceColumns) + "WHERE id = ?", id);
  q.next();
  return serviceRecord(db, q);
}

void listServices(http::Call &call) {
  Json list = Json::array();
  auto q = call.db.query(std::string(kServiceColumns) + "WHERE account_id = ? ORDER BY id",
                         call.accountId);
  while (q.next())
    list.push_back(serviceRecord(call.db, q));
  http::sendOk(call.res, {{"data", std::move(list)}});
}

// One account's share of the plans; the client lists them all at once.
constexpr std::int64_t kPlansPerAccount = 500;

void createService(http::Call &call) {
  const ServiceBody s = readServiceBody(call);
  store::Transaction tx(call.db);
  {
    // The account may reach 500 plans: with 499 the insert goes ahead, with 500 it is refused. The
    // block ends this query before the writes begin.
    auto q = call.db.query("SELECT COUNT(*) FROM services WHERE account_id = ?", call.accountId);
    q.next();
    if (q.integer(0) >= kPlansPerAccount)
      http::refuse(429, "بلغت الحد الأقصى لعدد الباقات في حسابك (" +
                            std::to_string(kPlansPerAccount) + ")، احذف باقة أو عدّل باقة موجودة");
  }
  // The zeros and empty texts only fill the columns until storeService sets the real values. The
  // commit comes after both, so no other connection sees the half-filled plan.
  call.db.exec("INSERT INTO services (account_id, name, price, validity_days, validity_unit, "
               "validity_type) VALUES (?, ?, 0, 0, '', '')",
               call.accountId, s.name);
  // Must be read before storeService runs, since that inserts link rows and would change the last
  // id.
  const std::int64_t id = call.db.lastInsertId();
  storeService(call.db, id, s);
  tx.commit();
  http::sendOk(call.res, {{"message", "تم إنشاء الباقة بنجاح"}, {"data", loadService(call.db, id)}},
               201);
}

void updateService(http::Call &call) {
  std::int64_t id = 0;
  try {
    // The route lets through 1 to 18 digits, which fit into 64 bits. Should the pattern be
    // widened, a number too large ends as 404 through the catch.
    id = std::stoll(call.pathPart(1));
  } catch (const std::exception &) {
    http::refuse(404, "الباقة غير موجودة");
  }
  // This is the only ownership check on an update, because storeService selects by plan id alone.
  if (!ownsService(call.db, call.accountId, id))
    http::refuse(404, "الباقة غير موجودة");
  const ServiceBody s = readServiceBody(call);
  store::Transaction tx(call.db);
  // Replaces the plan as a whole: optional fields sent as null clear what was stored before.
  storeService(call.db, id, s);
  tx.commit();
  http::sendOk(call.res,
               {{"message", "تم تحديث الباقة بنجاح"}, {"data", loadService(call.db, id)}});
}

void listRouters(http::Call &call) {
  Json list = Json::array();
  auto q = call.db.query("SELECT id, name, sync_status, winbox_port FROM routers "
                         "WHERE account_id = ? ORDER BY id",
                         call.accountId);
  while (q.next())
    list.push_back({{"id", q.integer(0)},
                    {"name", q.isNull(1) ? Json() : Json(q.text(1))},
                    {"sync_status", q.text(2)},
                    {"winbox_port", q.isNull(3) ? Json() : Json(q.integer(3))}});
  http::sendOk(call.res, {{"data", std::move(list)}});
}

} // namespace

void addCatalogRoutes(http::Api &api) {
  api.get(kPrefix + "/services", listServices);
  api.post(kPrefix + "/services", createService);
  api.put(kPrefix + R"(/services/(\d{1,18}))", updateService);
  api.get(kPrefix + "/routers", listRouters);
}

} // namespace halcyte::routes
