/*
 * Serves an account's remote devices: list, add and delete, each behind the session check that
 * fills in the account id used in the SQL. Input is read through typed field readers that refuse
 * by throwing, so code after a check may rely on it. Listing and adding build their records from
 * the same column list, read by position. Adding also reserves an outside port from a pool shared
 * by all accounts, inside one transaction.
 */
#include "app/settings.h"
#include "routes/routes.h"

#include <charconv>

namespace halcyte::routes {

namespace {

bool isIpv4(const std::string &text) {
  int parts = 0;
  const char *p = text.data();
  const char *end = p + text.size();
  while (p < end) {
    int value = -1;
    auto [next, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || value < 0 || value > 255 || next - p > 3 ||
        (next - p > 1 && *p == '0'))
      return false;
    ++parts;
    p = next;
    if (p == end)
      break;
    // Stepping past the dot here also refuses a trailing one, as in "1.2.3.4.".
    if (*p != '.' || ++p == end)
      return false;
  }
  return parts == 4;
}

std::int64_t readRouterId(const http::Fields &fields) {
  // The client sends the id as a JSON string; a number is taken too.
  const Json &value = fields.at("router_id");
  if (value.is_number_integer())
    return value.get<std::int64_t>();
  if (!value.is_string())
    http::Fields::badField("router_id");
  const auto &text = value.get_ref<const std::string &>();
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be digits of one number: "12a" stops early and an empty string parses
  // nothing, so both are refused.
  if (ec != std::errc() || end != text.data() + text.size())
    http::Fields::badField("router_id");
  return id;
}

// Needs a query standing on a row of kDeviceColumns, since the indexes follow that SELECT order.
// Column 4, the outside port, goes only into the url, and a NULL router name becomes JSON null.
Json deviceRecord(const http::Call &call, const store::Query &q) {
  const auto &settings = call.services.settings;
  return {{"id", q.integer(0)},
          {"name", q.text(1)},
          {"local_ip", q.text(2)},
          {"local_port", q.integer(3)},
          {"router", {{"id", q.integer(5)}, {"name", q.isNull(6) ? Json() : Json(q.text(6))}}},
          {"url", "http://" + settings.remoteHost + ":" + std::to_string(q.integer(4))}};
}

// The trailing space lets callers append their WHERE clause. Reordering columns here means
// changing the indexes in deviceRecord too.
const char *const kDeviceColumns =
    "SELECT d.id, d.name, d.local_ip, d.local_port, d.outside_port, r.id, r.name "
    "FROM remote_devices d JOIN routers r ON r.id = d.router_id ";

void listDevices(http::Call &call) {
  // Starting as an array makes an account with no devices answer [] and not null.
  Json list = Json::array();
  auto q = call.db.query(std::string(kDeviceColumns) + "WHERE d.account_id = ? ORDER BY d.id",
                         call.accountId);
  while (q.next())
    list.push_back(deviceRecord(call, q));
  // A bare list, not wrapped in an object: that is what the client reads here.
  http::sendJson(call.res, 200, list);
}

// The checks that need only the request and router ownership come first, so the transaction opens
// only for input that can be stored.
void addDevice(http::Call &call) {
  const Json body = call.body();
  http::Fields fields(body);
  const std::int64_t routerId = readRouterId(fields);
  if (!ownsRouter(call.db, call.accountId, routerId))
    http::refuse(422, "الراوتر المحدد غير موجود في حسابك");
  const std::string name = http::trim(fields.string("name", 100));
  if (name.empty())
    http::refuse(422, "اسم الجهاز مطلوب");
  const std::string ip = http::trim(fields.string("local_ip", 64));
  if (!isIpv4(ip))
    http::refuse(422, "عنوان الآي بي المحلي غير صالح");
  const std::int64_t port =
      fields.integer("local_port", 1, 65535, "البورت يجب أن يكون بين 1 و 65535");

  const auto &settings = call.services.settings;
  store::Transaction tx(call.db);
  // The pool is shared by all accounts: no one account may take more than its share.
  {
    auto q =
        call.db.query("SELECT COUNT(*) FROM remote_devices WHERE account_id = ?", call.accountId);
    q.next();
    // The new device is not counted yet, hence >=: with a limit of 5, four existing devices pass
    // and five are refused.
    if (q.integer(0) >= settings.devicesPerAccount)
      http::refuse(422, "بلغت الحد الأقصى لعدد الأجهزة البعيدة في حسابك (" +
                            std::to_string(settings.devicesPerAccount) + ")");
  }
  // The lowest free outside port of the pool, shared by all accounts.
  std::int64_t outside = settings.remotePortFirst;
  {
    auto q = call.db.query("SELECT outside_port FROM remote_devices WHERE outside_port "
                           "BETWEEN ? AND ? ORDER BY outside_port",
                           std::int64_t{settings.remotePortFirst},
                           std::int64_t{settings.remotePortLast});
    // Walks the used ports in rising order while they match the candidate. With a pool from 100
    // and ports 100, 101 and 103 used, the candidate moves to 102 and stops at 103. The ORDER BY
    // is essential, as an unsorted row would end the walk too soon.
    while (q.next() && q.integer(0) == outside)
      ++outside;
  }
  // A full pool leaves the candidate one past the last port.
  if (outside > settings.remotePortLast)
    http::refuse(422, "لا توجد منافذ وصول خارجي متاحة حالياً");
  call.db.exec("INSERT INTO remote_devices (account_id, router_id, name, local_ip, local_port, "
               "outside_port) VALUES (?, ?, ?, ?, ?, ?)",
               call.accountId, routerId, name, ip, port, outside);
  const std::int64_t id = call.db.lastInsertId();
  tx.commit();
  // Read back through the join so that the answer carries the router's name and has the same shape
  // as a list entry.
  auto q = call.db.query(std::string(kDeviceColumns) + "WHERE d.id = ?", id);
  q.next();
  http::sendOk(call.res, {{"message", "تمت إضافة الجهاز بنجاح"}, {"data", deviceRecord(call, q)}},
               201);
}

void deleteDevice(http::Call &call) {
  std::int64_t id = 0;
  try {
    id = std::stoll(call.pathPart(1));
  } catch (const std::exception &) {
    http::refuse(404, "الجهاز غير موجود");
  }
  // Matching the account too means another account's device deletes nothing and gets the same 404
  // as an unknown id.
  call.db.exec("DELETE FROM remote_devices WHERE id = ? AND account_id = ?", id, call.accountId);
  if (call.db.changes() == 0)
    http::refuse(404, "الجهاز غير موجود");
  http::sendOk(call.res, {{"message", "تم حذف الجهاز بنجاح"}});
}

} // namespace

void addDeviceRoutes(http::Api &api) {
  api.get(kPrefix + "/remote-devices", listDevices);
  api.post(kPrefix + "/remote-devices", addDevice);
  // At most 18 digits always fit a signed 64-bit id, so std::stoll cannot overflow on a matched
  // path. The parentheses make the id path part 1; part 0 is the whole match.
  api.del(kPrefix + R"(/remote-devices/(\d{1,18}))", deleteDevice);
}

} // namespace halcyte::routes
