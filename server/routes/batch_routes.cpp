/*
 * Lists an account's card batches, pages through the cards of one, orders new batches and deletes
 * them. Ordering only checks the request and hands it to the generation queue, which gives back a
 * batch number; the answer says "pending", and a job may still be waiting when the batch is
 * deleted, so deletion covers both tables. Clients name a batch by its number, and that number is
 * looked up together with the account id, so the batch of another account looks the same as a
 * missing one.
 */
#include "gen/generation_queue.h"
#include "routes/json_writer.h"
#include "routes/routes.h"

#include <charconv>

namespace halcyte::routes {

namespace {

constexpr std::int64_t kPageSize = 50;
// Group 1 is what batchCards reads with pathPart(1). The allowed characters need no URL escaping,
// which lets batchCards put the number back into its page links as it is.
const std::string kBatchPattern = "([A-Za-z0-9_-]{1,64})";

// {"id", "name"} of a plan or router, or null when the batch has none.
void namedOrNull(http::JsonWriter &out, const store::Query &q, int idColumn, int nameColumn) {
  // The left joins in listBatches give a null id both when the batch names no plan or router and
  // when the named row no longer exists.
  if (q.isNull(idColumn)) {
    out.null();
    return;
  }
  out.beginObject().key("id").integer(q.integer(idColumn)).key("name");
  // A row can exist without a name; it then comes out as its id with a null name, not as null
  // altogether.
  if (q.isNull(nameColumn))
    out.null();
  else
    out.string(q.view(nameColumn));
  out.endObject();
}

// The most asked-for answer (every client reloads it after each change): written straight into
// its text instead of through a tree of JSON values.
void listBatches(http::Call &call) {
  http::JsonWriter out;
  out.beginObject().key("success").boolean(true).key("data").beginArray();
  // Left joins keep batches that have no plan or router, which inner joins would drop from the
  // list. The loop below reads columns by position, with the plan in 6 and 7 and the router in 8
  // and 9, so a change to this column list has to be carried over there.
  auto q = call.db.query(
      "SELECT b.id, b.batch_number, b.created_at, b.cards_count, b.is_username_only, "
      "b.username_type, s.id, s.name, r.id, r.name FROM batches b "
      "LEFT JOIN services s ON s.id = b.service_id LEFT JOIN routers r ON r.id = b.router_id "
      "WHERE b.account_id = ? ORDER BY b.id DESC",
      call.accountId);
  while (q.next()) {
    out.beginObject()
        .key("id")
        .integer(q.integer(0))
        .key("batch_number")
        .string(q.view(1))
        .key("created_at")
        .string(q.view(2))
        .key("cards_count")
        .integer(q.integer(3))
        .key("is_username_only")
        .integer(q.integer(4))
        .key("username_type")
        .string(q.view(5))
        .key("service");
    namedOrNull(out, q, 6, 7);
    out.key("router");
    namedOrNull(out, q, 8, 9);
    out.endObject();
  }
  out.endArray().endObject();
  call.res.status = 200;
  call.res.set_content(out.take(), "application/json; charset=utf-8");
}

// A missing parameter means page 1, while a present one must be a number to its last character:
// "2x" stops short of the end and "" fails to parse, and both are refused. The upper bound also
// keeps the offset small, at most 99999999 * 50, far from overflowing 64 bits.
std::int64_t pageParameter(const httplib::Request &req) {
  if (!req.has_param("page"))
    return 1;
  const std::string text = req.get_param_value("page");
  std::int64_t page = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
  if (ec != std::errc() || end != text.data() + text.size() || page < 1 || page > 100000000)
    http::refuse(422, "رقم الصفحة غير صالح");
  return page;
}

void batchCards(http::Call &call) {
  const std::string batchNumber = call.pathPart(1);
  const std::int64_t page = pageParameter(call.req);
  std::int64_t batchId = 0;
  {
    // This lookup carries the ownership check. The card queries below go by batch id alone and
    // must not run before it.
    auto q = call.db.query("SELECT id FROM batches WHERE batch_number = ? AND account_id = ?",
                           batchNumber, call.accountId);
    if (!q.next())
      http::refuse(404, "المجموعة غير موجودة");
    batchId = q.integer(0);
  }
  std::int64_t total = 0;
  {
    auto q = call.db.query("SELECT COUNT(*) FROM cards WHERE batch_id = ?", batchId);
    q.next();
    total = q.integer(0);
  }
  Json cards = Json::array();
  // The fixed order by id keeps a card from turning up on two pages or on none. Page 3 skips (3 -
  // 1) * 50 = 100 rows.
  auto q = call.db.query("SELECT id, username, password, status, is_username_only FROM cards "
                         "WHERE batch_id = ? ORDER BY id LIMIT ? OFFSET ?",
                         batchId, kPageSize, (page - 1) * kPageSize);
  while (q.next())
    cards.push_back({{"id", q.integer(0)},
                     {"username", q.text(1)},
                     {"password", q.text(2)},
                     {"status", q.text(3)},
                     {"is_username_only", q.integer(4)}});

  // Rounds up, with at least one page even for an empty batch: 100 cards give 149 / 50 = 2, 101
  // give 150 / 50 = 3, and 0 gives 1.
  const std::int64_t lastPage = std::max<std::int64_t>(1, (total + kPageSize - 1) / kPageSize);
  const std::string path =
      call.services.publicBase + kPrefix + "/batches/" + batchNumber + "/cards";
  auto pageUrl = [&](std::int64_t p) { return path + "?page=" + std::to_string(p); };
  // Has to be taken before the cards are moved into the page object, since "from" and "to" are
  // worked out after that move.
  const bool hasRows = !cards.empty();
  const std::int64_t from = (page - 1) * kPageSize + 1;
  // For 120 cards, page 3 reports from 101 to min(120, 150) = 120. A page past the end is no
  // error: its data is empty, "from" and "to" are null, and the previous link leads to the last
  // real page, so page 9 of 3 points back to page 3.
  Json pageObject = {
      {"current_page", page},
      {"data", std::move(cards)},
      {"first_page_url", pageUrl(1)},
      {"from", hasRows ? Json(from) : Json()},
      {"last_page", lastPage},
      {"last_page_url", pageUrl(lastPage)},
      {"next_page_url", page < lastPage ? Json(pageUrl(page + 1)) : Json()},
      {"path", path},
      {"per_page", kPageSize},
      {"prev_page_url", page > 1 ? Json(pageUrl(std::min(page - 1, lastPage))) : Json()},
      {"to", hasRows ? Json(std::min(total, page * kPageSize)) : Json()},
      {"total", total},
  };
  http::sendOk(call.res, {{"data", std::move(pageObject)}});
}

// An empty prefix passes. The loop variable is unsigned because std::isalnum is undefined for
// negative values, and the limit of 16 counts bytes.
bool validPrefix(const std::string &prefix) {
  if (prefix.size() > 16)
    return false;
  for (unsigned char c : prefix)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.')
      return false;
  return true;
}

void generate(http::Call &call) {
  const Json body = call.body();
  http::Fields fields(body);
  GenerationOrder order;
  order.accountId = call.accountId;
  CardRules &rules = order.rules;
  rules.count =
      static_cast<int>(fields.integer("count", 1, 5000, "عدد الكروت يجب أن يكون بين 1 و 5000"));
  // Cards are sold on a router under a plan: an order naming neither makes cards of nothing.
  order.routerId = fields.optionalInteger("router_id");
  if (!order.routerId)
    http::refuse(422, "اختر الراوتر الذي ستعمل عليه الكروت");
  // Ownership is settled here, before submit; the same holds for the plan below. An id from
  // another account is answered like an unknown one.
  if (!ownsRouter(call.db, call.accountId, *order.routerId))
    http::refuse(422, "الراوتر المحدد غير موجود في حسابك");
  order.serviceId = fields.optionalInteger("service_id");
  if (!order.serviceId)
    http::refuse(422, "اختر باقة الكروت");
  if (!ownsService(call.db, call.accountId, *order.serviceId))
    http::refuse(422, "الباقة المحددة غير موجودة في حسابك");
  rules.usernameLength = static_cast<int>(
      fields.integer("username_length", 3, 32, "طول اسم المستخدم يجب أن يكون بين 3 و 32"));
  const auto type = usernameTypeFromName(fields.string("username_type", 32));
  if (!type)
    http::refuse(422, "نوع اسم المستخدم غير معروف");
  rules.usernameType = *type;
  // Read before the password length because it decides how that is judged: 3 to 32 and required
  // for cards with a password, optional and any integer for the others.
  rules.usernameOnly = fields.boolean("is_username_only");
  // Sent even for user-name-only cards, where it means nothing and is not judged.
  if (!rules.usernameOnly || fields.has("password_length"))
    rules.passwordLength = static_cast<int>(fields.integer(
        "password_length", rules.usernameOnly ? INT64_MIN : 3, rules.usernameOnly ? INT64_MAX : 32,
        "طول كلمة المرور يجب أن يكون بين 3 و 32"));
  // Drops whatever length was sent, so an order for user-name-only cards carries 0 in every case.
  if (rules.usernameOnly)
    rules.passwordLength = 0;
  // The limit of 64 is wider than the 16 of validPrefix, so surrounding spaces can be trimmed off
  // before the real limit is applied.
  rules.prefix = http::trim(fields.optionalString("prefix", 64).value_or(""));
  if (!validPrefix(rules.prefix))
    http::refuse(422, "البادئة تقبل الحروف الإنجليزية والأرقام و - _ . فقط، حتى 16 حرفاً");

  // The result holds either the batch number or a SubmitError. The two errors named below get
  // their own answers; whatever else comes back is reported as too few unique names for this
  // length, so a new error value would need a branch of its own.
  const auto submitted = call.services.generation.submit(call.db, order);
  if (const auto *error = std::get_if<SubmitError>(&submitted)) {
    if (*error == SubmitError::CardLimitReached)
      http::refuse(422, "تجاوزت الحد المسموح من الكروت في باقتك");
    if (*error == SubmitError::TooManyPending)
      http::refuseFor(429, "لديك مجموعات كثيرة قيد الإنشاء، انتظر حتى تكتمل ثم حاول مرة أخرى", 5);
    http::refuse(422, "لا يمكن توليد هذا العدد من الأسماء الفريدة بهذا الطول، زد طول اسم المستخدم");
  }
  http::sendOk(call.res, {{"message", "تم البدء في إنشاء المجموعات بنجاح.."},
                          {"data",
                           {{"batch_number", std::get<std::string>(submitted)},
                            {"count", rules.count},
                            {"status", "pending"}}}});
}

void deleteBatch(http::Call &call) {
  const Json body = call.body();
  const std::string batchNumber = http::Fields(body).string("batch_number", 64, false);
  // One transaction for both deletes, so a failure in the second cannot leave the batch gone and
  // its job still there to run.
  store::Transaction tx(call.db);
  call.db.exec("DELETE FROM batches WHERE batch_number = ? AND account_id = ?", batchNumber,
               call.accountId);
  // Has to be read before the next DELETE, because the count speaks of the latest statement only.
  int removed = call.db.changes();
  // A batch still being generated is called off.
  call.db.exec("DELETE FROM generation_jobs WHERE batch_number = ? AND account_id = ?", batchNumber,
               call.accountId);
  removed += call.db.changes();
  tx.commit();
  // One hit in either table is enough for success; 404 means that neither a batch nor a job of
  // this account had the number.
  if (removed == 0)
    http::refuse(404, "المجموعة غير موجودة");
  http::sendOk(call.res, {{"message", "تم حذف المجموعة بنجاح"}});
}

} // namespace

void addBatchRoutes(http::Api &api) {
  api.get(kPrefix + "/batches", listBatches);
  api.get(kPrefix + "/batches/" + kBatchPattern + "/cards", batchCards);
  api.post(kPrefix + "/cards/generate", generate);
  api.post(kPrefix + "/batches/delete", deleteBatch);
}

} // namespace halcyte::routes
