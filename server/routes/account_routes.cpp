/*
 * Signs accounts in, changes their passwords, and tells other routes whether a router or a plan
 * belongs to an account. Both password handlers take the same path: the throttle first, then a
 * hashing pass, then the password check, and last the throttle is told of the success. That order
 * lets a throttled caller be turned away before any hashing is spent on it. The code counts on
 * http::refuse and http::refuseFor not returning, so whatever follows a failed check runs only
 * when the check held.
 */
#include "app/hash_gate.h"
#include "app/login_throttle.h"
#include "routes/routes.h"
#include "store/accounts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace halcyte::routes {

namespace {

const char *const kBusy = "الخادم مشغول حالياً، حاول مرة أخرى بعد قليل";

// The caller has to keep the returned pass in a variable for as long as it hashes. When the gate
// gives none, the request ends here with 503 and a wait of 2 seconds.
HashGate::Pass passForHashing(http::Call &call) {
  auto pass = call.services.hashes.enter();
  if (!pass)
    http::refuseFor(503, kBusy, 2);
  return pass;
}

// Seconds below two minutes, whole minutes from there on, rounded up so the stated wait is not too
// short: 119 stays 119 seconds, 121 becomes (121 + 59) / 60 = 3 minutes.
std::string waitText(int seconds) {
  if (seconds < 120)
    return std::to_string(seconds) + " ثانية";
  return std::to_string((seconds + 59) / 60) + " دقيقة";
}

void admitOrRefuse(http::Call &call, const std::string &account, const std::string &address) {
  if (const auto wait = call.services.loginThrottle.admit(account, address)) {
    // Milliseconds to seconds, rounded up: 1200 gives 2. The floor of 1 keeps a wait of zero from
    // being announced as no wait at all.
    const int seconds = static_cast<int>(std::max<std::int64_t>(1, (wait->count() + 999) / 1000));
    http::refuseFor(429, "محاولات دخول كثيرة، حاول مرة أخرى بعد " + waitText(seconds), seconds);
  }
}

// The throttle counts guesses at a name, whether or not it exists, and guesses from an address.
std::string throttleName(const std::string &username) {
  std::string name = username;
  // Lower case makes "Ali" and "ALI" share one count. The unsigned char parameter matters, because
  // std::tolower is undefined for negative values, which the bytes of Arabic names can be.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The prefix keeps these keys apart from the "id:" keys of changePassword, so an account named
  // "7" does not share a count with account number 7.
  return "name:" + name;
}

// SQLite keeps the primary result code in the low byte, so the mask also matches when an extended
// code is reported.
bool storageFull(const store::DbError &error) {
  return (error.code() & 0xff) == 13 /* SQLITE_FULL */;
}

void login(http::Call &call) {
  const Json body = call.body();
  http::Fields fields(body);
  const std::string username = http::trim(fields.string("username", 128));
  const std::string password = fields.string("password", 1024);
  if (username.empty() || password.empty())
    http::refuse(422, "يرجى إدخال اسم المستخدم وكلمة المرور");
  const std::string name = throttleName(username);
  const std::string address = call.clientAddress();
  admitOrRefuse(call, name, address);
  std::optional<std::int64_t> account;
  {
    // The pass lives only in this block, so it is given back before the session is written and the
    // answer built.
    const auto pass = passForHashing(call);
    account = store::authenticate(call.db, username, password);
  }
  if (!account)
    http::refuse(401, "اسم المستخدم أو كلمة المرور غير صحيحة");
  call.services.loginThrottle.succeeded(name, address);
  std::string token;
  try {
    token = store::openSession(call.db, *account, call.services.sessions);
  } catch (const store::DbError &error) {
    // Only a full disk gets its own answer, 507; other database errors go on to the caller
    // unchanged.
    if (!storageFull(error))
      throw;
    std::fprintf(stderr, "login: cannot store the session: %s\n", error.what());
    http::refuse(507, "تعذر حفظ جلسة الدخول: مساحة التخزين في الخادم ممتلئة، أبلغ مدير الخدمة");
  }
  auto q = call.db.query("SELECT username, manager_name FROM accounts WHERE id = ?", *account);
  q.next();
  http::sendOk(call.res, {{"message", "تم تسجيل الدخول بنجاح"},
                          {"data",
                           {{"token", token},
                            {"user", {{"username", q.text(0)}, {"manager_name", q.text(1)}}}}}});
}

void changePassword(http::Call &call) {
  const Json body = call.body();
  http::Fields fields(body);
  const std::string oldPassword = fields.string("old_password", 1024);
  const std::string newPassword = fields.string("new_password", 1024);
  const std::string confirmation = fields.string("new_password_confirmation", 1024);
  // A stolen session must not serve for guessing the password either.
  const std::string account = "id:" + std::to_string(call.accountId);
  // Counted by account alone, with an empty address, so attempts from different addresses add up
  // in one count.
  admitOrRefuse(call, account, {});
  const auto pass = passForHashing(call);
  if (!store::checkPassword(call.db, call.accountId, oldPassword))
    http::refuse(422, "كلمة المرور القديمة غير صحيحة");
  // The old password was right, so the count is cleared even if the new one is refused below: a
  // mistyped confirmation does not use up attempts.
  call.services.loginThrottle.succeeded(account, {});
  if (newPassword != confirmation)
    http::refuse(422, "كلمات المرور الجديدة غير متطابقة");
  // Counts characters, not bytes: six Arabic letters take 12 bytes in UTF-8 and just pass, while
  // three take 6 bytes and are refused.
  if (http::utf8Length(newPassword) < 6)
    http::refuse(422, "كلمة المرور الجديدة يجب أن تكون 6 أحرف على الأقل");
  // Whoever else held a session with the old password holds nothing now.
  store::changePassword(call.db, call.accountId, newPassword, call.sessionDigest);
  http::sendOk(call.res, {{"message", "تم تغيير كلمة المرور بنجاح"}});
}

} // namespace

// False both for an id that does not exist and for a router of another account, so callers give
// one answer for the two cases.
bool ownsRouter(store::Connection &db, std::int64_t accountId, std::int64_t routerId) {
  return db.query("SELECT 1 FROM routers WHERE id = ? AND account_id = ?", routerId, accountId)
      .next();
}

bool ownsService(store::Connection &db, std::int64_t accountId, std::int64_t serviceId) {
  return db.query("SELECT 1 FROM services WHERE id = ? AND account_id = ?", serviceId, accountId)
      .next();
}

void addAccountRoutes(http::Api &api) {
  api.post(kPrefix + "/login", login, http::Access::Public);
  api.post(kPrefix + "/change-password", changePassword);
}

} // namespace halcyte::routes
