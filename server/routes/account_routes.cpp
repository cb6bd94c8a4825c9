#include "routes/routes.h"
#include "store/accounts.h"

namespace halcyte::routes {

namespace {

void login(http::Call &call) {
  const Json body = call.body();
  http::Fields fields(body);
  const std::string username = http::trim(fields.string("username", 128));
  const std::string password = fields.string("password", 1024);
  if (username.empty() || password.empty())
    http::refuse(422, "يرجى إدخال اسم المستخدم وكلمة المرور");
  const auto account = store::authenticate(call.db, username, password);
  if (!account)
    http::refuse(401, "اسم المستخدم أو كلمة المرور غير صحيحة");
  const std::string token = store::openSession(call.db, *account);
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
  if (!store::checkPassword(call.db, call.accountId, oldPassword))
    http::refuse(422, "كلمة المرور القديمة غير صحيحة");
  if (newPassword != confirmation)
    http::refuse(422, "كلمات المرور الجديدة غير متطابقة");
  if (http::utf8Length(newPassword) < 6)
    http::refuse(422, "كلمة المرور الجديدة يجب أن تكون 6 أحرف على الأقل");
  store::setPassword(call.db, call.accountId, newPassword);
  http::sendOk(call.res, {{"message", "تم تغيير كلمة المرور بنجاح"}});
}

} // namespace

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
