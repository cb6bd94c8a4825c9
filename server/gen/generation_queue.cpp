/*
 * Takes orders for card batches, keeps them as rows in generation_jobs and turns them into batches
 * and cards on a background thread. submit checks an order against the account's limits, stores it
 * and wakes the worker, which takes the lowest job id first and continues until no row is left.
 * The table is the real queue; m_pending merely tells the worker that it should look there, and
 * m_mutex guards that flag and m_stopping. A job row disappears when its cards are committed or
 * when the order is dropped as impossible to write, while other storage errors leave it in place
 * for a retry.
 */
#include "gen/generation_queue.h"

#include "store/accounts.h"
#include "store/secrets.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace halcyte {

namespace {

using Json = nlohmann::json;

// These keys are read back by orderFromJson, and submit reads count, prefix and username_length
// from the stored text with json_extract, so a renamed key must change in all three places. The
// account id is left out because it has its own column.
Json orderToJson(const GenerationOrder &order) {
  return {{"router_id", order.routerId ? Json(*order.routerId) : Json()},
          {"service_id", order.serviceId ? Json(*order.serviceId) : Json()},
          {"count", order.rules.count},
          {"username_length", order.rules.usernameLength},
          {"password_length", order.rules.passwordLength},
          {"username_type", usernameTypeName(order.rules.usernameType)},
          {"is_username_only", order.rules.usernameOnly},
          {"prefix", order.rules.prefix}};
}

// A missing key or a value of the wrong type throws a JSON exception, on which writeNextBatch
// drops the order. An unknown style name is tolerated and becomes Numbers.
GenerationOrder orderFromJson(std::int64_t accountId, const std::string &text) {
  const Json j = Json::parse(text);
  GenerationOrder order;
  order.accountId = accountId;
  if (!j.at("router_id").is_null())
    order.routerId = j.at("router_id").get<std::int64_t>();
  if (!j.at("service_id").is_null())
    order.serviceId = j.at("service_id").get<std::int64_t>();
  order.rules.count = j.at("count").get<int>();
  order.rules.usernameLength = j.at("username_length").get<int>();
  order.rules.passwordLength = j.at("password_length").get<int>();
  order.rules.usernameType = usernameTypeFromName(j.at("username_type").get<std::string>())
                                 .value_or(UsernameType::Numbers);
  order.rules.usernameOnly = j.at("is_username_only").get<bool>();
  order.rules.prefix = j.at("prefix").get<std::string>();
  return order;
}

std::string newBatchNumber() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[16];
  std::strftime(date, sizeof date, "%y%m%d", &tm);
  char number[32];
  // The random part is padded to five digits, so a draw of 42 ends the number in -00042. Nothing
  // here makes it unique; submit checks that.
  std::snprintf(number, sizeof number, "%s-%05u", date, store::randomBelow(100000));
  return number;
}

// SUM over no rows yields NULL, which counts as 0 here so that callers can add the results
// directly.
std::int64_t scalar(store::Query q) {
  q.next();
  return q.isNull(0) ? 0 : q.integer(0);
}

} // namespace

GenerationQueue::~GenerationQueue() {
  stop();
}

void GenerationQueue::start() {
  std::lock_guard lock(m_mutex);
  if (m_worker.joinable())
    return;
  m_stopping = false;
  // Makes the worker look at the table once without waiting for a submit, which picks up orders
  // stored before this start.
  m_pending = true;
  m_worker = std::thread([this] { run(); });
}

void GenerationQueue::stop() {
  {
    // Setting the flag under the lock means the worker cannot miss the wake-up between testing its
    // condition and going to sleep. The lock is released before the join because the worker needs
    // it to see the flag and leave.
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  if (m_worker.joinable())
    m_worker.join();
}

std::variant<std::string, SubmitError> GenerationQueue::submit(store::Connection &db,
                                                               const GenerationOrder &order) {
  const CardRules &rules = order.rules;
  const auto fullLength = static_cast<std::int64_t>(rules.prefix.size()) + rules.usernameLength;
  std::string batchNumber;
  {
    store::Transaction tx(db);
    if (scalar(db.query("SELECT COUNT(*) FROM generation_jobs WHERE account_id = ?",
                        order.accountId)) >= m_pendingPerAccount)
      return SubmitError::TooManyPending;
    // Cards already written and cards still waiting in orders both take names from the same space,
    // so both are counted for this prefix and length.
    const std::int64_t sameShape =
        scalar(db.query("SELECT COUNT(*) FROM cards WHERE account_id = ? AND length(username) = ? "
                        "AND substr(username, 1, ?) = ?",
                        order.accountId, fullLength, static_cast<std::int64_t>(rules.prefix.size()),
                        rules.prefix)) +
        scalar(db.query("SELECT SUM(json_extract(request, '$.count')) FROM generation_jobs "
                        "WHERE account_id = ? AND json_extract(request, '$.prefix') = ? AND "
                        "json_extract(request, '$.username_length') = ?",
                        order.accountId, rules.prefix, std::int64_t{rules.usernameLength}));
    // Names already used count against the space whatever their style; keeping the demand under
    // half the space keeps random drawing fast.
    const auto wanted = static_cast<std::uint64_t>(sameShape + rules.count);
    // Four-digit names give a space of 10000, so with 4900 used or ordered, another 100 are
    // accepted and 101 are refused.
    if (wanted > nameSpace(rules) / 2)
      return SubmitError::NamesExhausted;

    const std::int64_t limit =
        scalar(db.query("SELECT max_users FROM accounts WHERE id = ?", order.accountId));
    // A limit of zero or NULL means no limit. Waiting orders count as held, otherwise several
    // orders could each fit alone and exceed the limit together.
    if (limit > 0) {
      const std::int64_t held =
          scalar(db.query("SELECT COUNT(*) FROM cards WHERE account_id = ?", order.accountId)) +
          scalar(db.query("SELECT SUM(json_extract(request, '$.count')) FROM generation_jobs "
                          "WHERE account_id = ?",
                          order.accountId));
      if (held + rules.count > limit)
        return SubmitError::CardLimitReached;
    }

    for (int attempt = 0;; ++attempt) {
      batchNumber = newBatchNumber();
      // A waiting order has no row in batches yet, so its number must be looked up in both tables.
      const bool used =
          scalar(db.query("SELECT (SELECT COUNT(*) FROM batches WHERE batch_number = ?1) + "
                          "(SELECT COUNT(*) FROM generation_jobs WHERE batch_number = ?1)",
                          batchNumber)) > 0;
      if (!used)
        break;
      if (attempt > 50)
        throw store::DbError(0, "no free batch number");
    }
    db.exec("INSERT INTO generation_jobs (account_id, batch_number, request, created_at) "
            "VALUES (?, ?, ?, ?)",
            order.accountId, batchNumber, orderToJson(order).dump(), store::isoNow());
    tx.commit();
  }
  {
    // The flag is raised after the commit, so the woken worker can find the new row. Raised
    // earlier, it could be used up by a look at a table that does not show the order yet.
    std::lock_guard lock(m_mutex);
    m_pending = true;
  }
  m_wake.notify_one();
  return batchNumber;
}

void GenerationQueue::run() {
  auto lease = m_database.acquire();
  for (;;) {
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || m_pending; });
      if (m_stopping)
        return;
      // Cleared before the table is read, so an order submitted during the pass raises it again
      // and gets another pass.
      m_pending = false;
    }
    try {
      while (writeNextBatch(*lease)) {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
          return;
      }
    } catch (const std::exception &error) {
      std::fprintf(stderr, "card generation paused: %s\n", error.what());
      std::unique_lock lock(m_mutex);
      // The failed order is still stored, so the flag is raised again to retry it. The pause of up
      // to a second avoids a tight loop of failures, and stop cuts it short.
      m_pending = true;
      m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; });
    }
  }
}

// Returns false when no order is waiting. True means one order was dealt with, whether written or
// dropped, and the caller should ask again.
bool GenerationQueue::writeNextBatch(store::Connection &db) {
  std::int64_t jobId = 0;
  std::string batchNumber;
  bool written = false;
  {
    // The order is read inside the transaction, so that a batch deleted while it waited stays
    // deleted.
    store::Transaction tx(db);
    std::int64_t accountId = 0;
    std::string request;
    {
      auto q = db.query("SELECT id, account_id, batch_number, request FROM generation_jobs "
                        "ORDER BY id LIMIT 1");
      if (!q.next())
        return false;
      jobId = q.integer(0);
      accountId = q.integer(1);
      batchNumber = q.text(2);
      request = q.text(3);
    }
    GenerationOrder order;
    std::optional<std::vector<GeneratedCard>> cards;
    try {
      order = orderFromJson(accountId, request);
      // Names with another length or prefix cannot equal a new one, so loading this shape alone is
      // enough to prevent duplicates within the account.
      std::unordered_set<std::string> taken;
      const auto prefixLength = static_cast<std::int64_t>(order.rules.prefix.size());
      auto q = db.query("SELECT username FROM cards WHERE account_id = ? AND length(username) = ? "
                        "AND substr(username, 1, ?) = ?",
                        accountId, prefixLength + order.rules.usernameLength, prefixLength,
                        order.rules.prefix);
      while (q.next())
        taken.insert(q.text(0));
      cards = generateCards(order.rules, taken);
    } catch (const nlohmann::json::exception &error) {
      std::fprintf(stderr, "unreadable generation order %s: %s\n", batchNumber.c_str(),
                   error.what());
    }
    // There are no cards when the order was unreadable or the free names ran out; both cases fall
    // through to the removal below.
    if (cards) {
      try {
        db.exec("INSERT INTO batches (account_id, batch_number, service_id, router_id, "
                "cards_count, username_type, is_username_only, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                accountId, batchNumber, order.serviceId, order.routerId,
                static_cast<std::int64_t>(cards->size()),
                usernameTypeName(order.rules.usernameType), order.rules.usernameOnly,
                store::isoNow());
        // Must be read before the card inserts, which would replace it with their own row ids.
        const std::int64_t batchId = db.lastInsertId();
        for (const auto &card : *cards)
          db.exec("INSERT INTO cards (batch_id, account_id, username, password, is_username_only) "
                  "VALUES (?, ?, ?, ?, ?)",
                  batchId, accountId, card.username, card.password, order.rules.usernameOnly);
        // Removing the order in the same transaction as its cards keeps a restart from writing it
        // a second time.
        db.exec("DELETE FROM generation_jobs WHERE id = ?", jobId);
        tx.commit();
        written = true;
      } catch (const store::DbError &error) {
        // A plan or router removed since the order was taken; anything else is retried.
        if (!error.isConstraint())
          throw;
        std::fprintf(stderr, "generation order %s refused by storage: %s\n", batchNumber.c_str(),
                     error.what());
      }
    }
  }
  // The order must go even though nothing was written: as the lowest id it would be picked again
  // on the next call and block those behind it.
  if (!written) {
    std::fprintf(stderr, "generation order %s was dropped\n", batchNumber.c_str());
    db.exec("DELETE FROM generation_jobs WHERE id = ?", jobId);
  }
  return true;
}

} // namespace halcyte
