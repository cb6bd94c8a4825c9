/*
 * Plays one step of hotspot traffic for up to 50 accounts in a single transaction. For each
 * account it first sells random unused cards and then lets random online ones leave, so a card
 * moves from unused to active to used. Both moves add a sales row.
 */
#include "seed/simulator.h"

#include "store/accounts.h"
#include "store/secrets.h"

#include <vector>

namespace halcyte {

void simulateTick(store::Connection &db) {
  // Opens its own transaction, so the caller must not already be inside one on this connection. An
  // error in any account undoes the whole tick.
  store::Transaction tx(db);
  std::vector<std::int64_t> accounts;
  {
    auto q = db.query("SELECT id FROM accounts ORDER BY id LIMIT 50");
    while (q.next())
      accounts.push_back(q.integer(0));
  }
  const std::int64_t now = store::unixNow();
  for (const auto account : accounts) {
    // The added 1 asks for a sale even when the draw is 0; an account with no unused cards still
    // sells nothing.
    const std::int64_t sold = 1 + store::randomBelow(3);
    // Rows are gathered first and changed afterwards, so no SELECT on cards is still stepping
    // while its rows are updated.
    std::vector<std::pair<std::int64_t, double>> buyers;
    {
      auto q = db.query("SELECT c.id, COALESCE(s.price, 0) FROM cards c "
                        "JOIN batches b ON b.id = c.batch_id "
                        "LEFT JOIN services s ON s.id = b.service_id "
                        "WHERE c.account_id = ? AND c.status = 'unused' "
                        "ORDER BY random() LIMIT ?",
                        account, sold);
      while (q.next())
        buyers.emplace_back(q.integer(0), q.real(1));
    }
    for (const auto &[card, price] : buyers) {
      db.exec("UPDATE cards SET status = 'active', online = 1 WHERE id = ?", card);
      db.exec("INSERT INTO sales (account_id, card_id, amount, data_mb, at) VALUES (?, ?, ?, ?, ?)",
              account, card, price, static_cast<double>(5 + store::randomBelow(60)), now);
    }
    // Chosen after the sales, so a card sold in this tick can leave in it too. A draw of 0 means
    // LIMIT 0 and nobody leaves.
    std::vector<std::int64_t> leaving;
    {
      auto q = db.query("SELECT id FROM cards WHERE account_id = ? AND online = 1 "
                        "ORDER BY random() LIMIT ?",
                        account, std::int64_t{store::randomBelow(3)});
      while (q.next())
        leaving.push_back(q.integer(0));
    }
    for (const auto card : leaving) {
      db.exec("UPDATE cards SET status = 'used', online = 0 WHERE id = ?", card);
      // The amount is 0 because the card was paid for when it was sold; this row only adds data
      // volume.
      db.exec("INSERT INTO sales (account_id, card_id, amount, data_mb, at) VALUES (?, ?, 0, ?, ?)",
              account, card, static_cast<double>(20 + store::randomBelow(400)), now);
    }
  }
  tx.commit();
}

} // namespace halcyte
