/*
 * Fills a database with one demo account, or brings the password of an existing one up to date.
 * seedDemo decides which inside a single transaction, and createDemo then builds the data from the
 * top down: account, routers, services, batches with their cards, sales, remote devices. Each step
 * needs ids returned by the ones before it, so the order of the calls matters. The add helpers
 * open no transaction of their own and rely on the one seedDemo holds.
 */
#include "seed/demo_seed.h"

#include "gen/card_generator.h"
#include "store/accounts.h"
#include "store/secrets.h"

#include <array>
#include <ctime>

namespace halcyte {

namespace {

// Local calendar date `days` from now. The cast comes before the multiplication so that the
// product is computed as time_t and not as int.
std::string dateIn(int days) {
  std::time_t t = std::time(nullptr) + static_cast<std::time_t>(days) * 86400;
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

std::int64_t addRouter(store::Connection &db, std::int64_t account, const char *name,
                       const char *status, std::optional<std::int64_t> winbox,
                       const char *loginUrl) {
  db.exec("INSERT INTO routers (account_id, name, sync_status, winbox_port, login_url) "
          "VALUES (?, ?, ?, ?, ?)",
          account, name, status, winbox, loginUrl);
  return db.lastInsertId();
}

// Price is a template parameter so that the argument's own type picks the bind overload:
// std::int64_t{3} is bound as an integer, 5.0 as a double. An empty speed or dataMb is bound as
// NULL.
template <typename Price>
std::int64_t addService(store::Connection &db, std::int64_t account, const char *name, Price price,
                        std::int64_t validity, const char *unit, const char *type,
                        std::optional<std::string> speed, std::optional<std::int64_t> dataMb,
                        std::initializer_list<std::int64_t> routers) {
  db.exec("INSERT INTO services (account_id, name, price, validity_days, validity_unit, "
          "validity_type, speed_limit, data_limit_mb) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          account, name, price, validity, unit, type, speed, dataMb);
  // Read before the loop, because each insert into service_routers changes what lastInsertId
  // answers.
  const std::int64_t id = db.lastInsertId();
  for (auto router : routers)
    db.exec("INSERT INTO service_routers (service_id, router_id) VALUES (?, ?)", id, router);
  return id;
}

// Answers the new cards' ids in order.
std::vector<std::int64_t> addBatch(store::Connection &db, std::int64_t account,
                                   const std::string &number, std::int64_t service,
                                   std::int64_t router, const CardRules &rules, int daysAgo) {
  // The usernames of the whole account are collected, not just those of one batch, so
  // generateCards is told about the cards of earlier addBatch calls too.
  std::unordered_set<std::string> taken;
  {
    auto q = db.query("SELECT username FROM cards WHERE account_id = ?", account);
    while (q.next())
      taken.insert(q.text(0));
  }
  const auto cards = generateCards(rules, taken).value();
  // The batch row goes in first because every card row carries its id. Its creation time lies one
  // extra hour back, so even a batch with daysAgo 0 is dated before the present.
  db.exec("INSERT INTO batches (account_id, batch_number, service_id, router_id, cards_count, "
          "username_type, is_username_only, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          account, number, service, router, std::int64_t{rules.count},
          usernameTypeName(rules.usernameType), rules.usernameOnly,
          store::isoTime(store::unixNow() - daysAgo * 86400 - 3600));
  const std::int64_t batch = db.lastInsertId();
  std::vector<std::int64_t> ids;
  for (const auto &card : cards) {
    db.exec("INSERT INTO cards (batch_id, account_id, username, password, is_username_only) "
            "VALUES (?, ?, ?, ?, ?)",
            batch, account, card.username, card.password, rules.usernameOnly);
    ids.push_back(db.lastInsertId());
  }
  return ids;
}

// Finds the lowest unused outside port from remotePortFirst upwards, across all accounts. The rows
// come in ascending order, so the first one that differs from the running port marks a gap: with
// 40000 as the first port and 40000, 40001 and 40003 taken, the answer is 40002. With no rows it
// is the first port itself.
std::int64_t freeOutsidePort(store::Connection &db, const ServerSettings &settings) {
  std::int64_t port = settings.remotePortFirst;
  auto q = db.query("SELECT outside_port FROM remote_devices WHERE outside_port >= ? "
                    "ORDER BY outside_port",
                    port);
  while (q.next() && q.integer(0) == port)
    ++port;
  return port;
}

// The port is looked up and stored in two steps. The write lock of the surrounding transaction
// keeps another connection from taking it in between, and a second call sees the first device's
// row and moves on.
void addDevice(store::Connection &db, const ServerSettings &settings, std::int64_t account,
               std::int64_t router, const char *name, const char *ip, std::int64_t port) {
  const std::int64_t outside = freeOutsidePort(db, settings);
  db.exec("INSERT INTO remote_devices (account_id, router_id, name, local_ip, local_port, "
          "outside_port) VALUES (?, ?, ?, ?, ?, ?)",
          account, router, name, ip, port, outside);
}

void createDemo(store::Connection &db, const ServerSettings &settings, const std::string &username,
                const std::string &password) {
  const std::int64_t account =
      store::createAccount(db, {username, password, "محمد عبد الرحمن", dateIn(180), 50000});

  const auto office =
      addRouter(db, account, "راوتر المكتب الرئيسي", "synced", 30001, "http://10.5.50.1/login");
  const auto tower =
      addRouter(db, account, "Tower-North", "synced", 30002, "http://10.10.0.1/login");
  const auto branch =
      addRouter(db, account, "فرع المعادي", "synced", std::nullopt, "http://172.16.0.1/login");
  // Nothing below refers to this router, so its id is dropped.
  addRouter(db, account, "Cafe-Router", "not_synced", 30004, "http://192.168.90.1/login");

  addService(db, account, "نصف ساعة", std::int64_t{3}, 30, "minutes", "uptime",
             std::string("1M/2M"), std::nullopt, {office});
  const auto hour = addService(db, account, "ساعة واحدة", 5.0, 1, "hours", "uptime",
                               std::string("2M/4M"), 500, {office, tower});
  const auto day = addService(db, account, "يوم كامل", 15.0, 1, "days", "realtime",
                              std::string("4M/8M"), 2048, {office});
  addService(db, account, "أسبوع", std::int64_t{50}, 7, "days", "realtime", std::string("4M/8M"),
             10240, {tower});
  const auto month = addService(db, account, "شهر كامل", 150.0, 1, "months", "continuous",
                                std::string("10M/20M"), 51200, {branch});

  // The account id is part of the batch number, so demo accounts in one database get different
  // numbers: account 7 has D7-0001 to D7-0003.
  const std::string tag = "D" + std::to_string(account) + "-";
  const auto dayCards = addBatch(db, account, tag + "0001", day, office,
                                 {120, 8, 6, UsernameType::Numbers, false, ""}, 2);
  const auto hourCards = addBatch(db, account, tag + "0002", hour, tower,
                                  {40, 6, 8, UsernameType::Mixed, true, "hc"}, 1);
  addBatch(db, account, tag + "0003", month, branch, {25, 7, 8, UsernameType::Letters, false, ""},
           0);

  // A week of sales with an uneven shape; today's buyers are still online.
  constexpr std::array<int, 7> perDay = {6, 9, 4, 12, 8, 15, 10}; // six days ago .. today
  const std::int64_t now = store::unixNow();
  size_t nextDay = 0, nextHour = 0;
  for (int i = 0; i < 7; ++i) {
    const int daysAgo = 6 - i;
    for (int n = 0; n < perDay[static_cast<size_t>(i)]; ++n) {
      // Every third sale of a day, starting with its first, is an hourly card while those last;
      // the rest are day cards. The 64 sales in perDay split into 23 hourly and 41 day cards.
      // dayCards has no such size check, so raising perDay must go together with a large enough
      // day batch.
      const bool hourly = n % 3 == 0 && nextHour < hourCards.size();
      const std::int64_t card = hourly ? hourCards[nextHour++] : dayCards[nextDay++];
      const double amount = hourly ? 5.0 : 15.0;
      // Today's sales run backwards from now, one minute apart, so none lies in the future.
      // Earlier days start at this same time of day and step forward seven minutes: the fifteenth
      // sale (n = 14) falls 98 minutes after the first.
      const std::int64_t at =
          daysAgo == 0 ? now - 60 * (n + 1) : now - daysAgo * 86400 + 60 * (n * 7);
      // Today's cards become active and every second one is online, which makes five of ten; cards
      // of earlier days are used and offline.
      db.exec("UPDATE cards SET status = ?, online = ? WHERE id = ?",
              daysAgo == 0 ? "active" : "used", std::int64_t{daysAgo == 0 && n % 2 == 0}, card);
      db.exec("INSERT INTO sales (account_id, card_id, amount, data_mb, at) VALUES (?, ?, ?, ?, ?)",
              account, card, amount, static_cast<double>(80 + store::randomBelow(900)), at);
    }
  }

  addDevice(db, settings, account, office, "كاميرا المدخل", "192.168.88.10", 80);
  addDevice(db, settings, account, tower, "جهاز التسجيل NVR", "192.168.88.20", 8000);
}

} // namespace

SeedOutcome seedDemo(store::Database &database, const ServerSettings &settings,
                     const std::string &username, const std::string &password) {
  auto db = database.acquire();
  // The write lock is taken before the lookup, so two seeders cannot both find the name missing.
  // tx is declared after the lease and is therefore destroyed first, which ends the transaction
  // before the connection returns to the pool.
  store::Transaction tx(*db);
  if (const auto existing = store::findAccount(*db, username)) {
    // Returning without commit rolls back a transaction that has written nothing.
    if (store::checkPassword(*db, *existing, password))
      return SeedOutcome::Unchanged;
    store::setPassword(*db, *existing, password);
    tx.commit();
    return SeedOutcome::PasswordUpdated;
  }
  createDemo(*db, settings, username, password);
  tx.commit();
  return SeedOutcome::Created;
}

} // namespace halcyte
