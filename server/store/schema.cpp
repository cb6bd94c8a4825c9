/*
 * Holds the database's layout as a list of SQL steps and brings a database up to the last of them.
 * The first step creates the tables and the second adds the times that session expiry needs. Most
 * rows hang from an account and are deleted with it where SQLite enforces foreign keys, while a
 * sale only loses its card and a batch its service or router, so the figures outlive them. The
 * version number stored in the database is the sole record of progress.
 */
#include "store/database.h"

#include <array>

namespace halcyte::store {

namespace {

// Each step runs once, in order; the database's user_version counts the steps applied.
// Never edit a step that has shipped: add a new one.
constexpr std::array kSteps = {
    R"sql(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  manager_name TEXT,
  package_expires_at TEXT,
  max_users INTEGER NOT NULL DEFAULT 0,
  country TEXT NOT NULL DEFAULT 'مصر',
  currency TEXT NOT NULL DEFAULT 'EGP',
  counters_reset_at INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE routers (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  name TEXT,
  sync_status TEXT NOT NULL DEFAULT 'pending',
  winbox_port INTEGER,
  login_url TEXT NOT NULL DEFAULT 'http://10.5.50.1/login'
);
CREATE INDEX routers_account ON routers(account_id);
-- price has no declared type so that an integer price stays an integer and a real a real.
CREATE TABLE services (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  price NOT NULL,
  validity_days INTEGER NOT NULL,
  validity_unit TEXT NOT NULL,
  validity_type TEXT NOT NULL,
  speed_limit TEXT,
  data_limit_mb INTEGER
);
CREATE INDEX services_account ON services(account_id);
CREATE TABLE service_routers (
  service_id INTEGER NOT NULL REFERENCES services(id) ON DELETE CASCADE,
  router_id INTEGER NOT NULL REFERENCES routers(id) ON DELETE CASCADE,
  PRIMARY KEY (service_id, router_id)
) WITHOUT ROWID;
CREATE TABLE batches (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  batch_number TEXT NOT NULL UNIQUE,
  service_id INTEGER REFERENCES services(id) ON DELETE SET NULL,
  router_id INTEGER REFERENCES routers(id) ON DELETE SET NULL,
  cards_count INTEGER NOT NULL,
  username_type TEXT NOT NULL,
  is_username_only INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX batches_account ON batches(account_id, id);
CREATE TABLE cards (
  id INTEGER PRIMARY KEY,
  batch_id INTEGER NOT NULL REFERENCES batches(id) ON DELETE CASCADE,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  username TEXT NOT NULL,
  password TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'unused',
  online INTEGER NOT NULL DEFAULT 0,
  is_username_only INTEGER NOT NULL,
  UNIQUE (account_id, username)
);
CREATE INDEX cards_batch ON cards(batch_id, id);
CREATE INDEX cards_status ON cards(account_id, status);
CREATE TABLE sales (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  card_id INTEGER REFERENCES cards(id) ON DELETE SET NULL,
  amount REAL NOT NULL,
  data_mb REAL NOT NULL DEFAULT 0,
  at INTEGER NOT NULL
);
CREATE INDEX sales_account ON sales(account_id, at);
CREATE INDEX sales_card ON sales(card_id);
CREATE TABLE remote_devices (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  router_id INTEGER NOT NULL REFERENCES routers(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  local_ip TEXT NOT NULL,
  local_port INTEGER NOT NULL,
  outside_port INTEGER NOT NULL UNIQUE
);
CREATE INDEX remote_devices_account ON remote_devices(account_id);
CREATE TABLE print_settings (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  settings TEXT NOT NULL,
  background_file TEXT
);
CREATE TABLE hotspot_pages (
  router_id INTEGER PRIMARY KEY REFERENCES routers(id) ON DELETE CASCADE,
  settings TEXT NOT NULL,
  installed_at TEXT NOT NULL
);
-- Accepted generations that have not been written yet; they survive a crash and resume.
CREATE TABLE generation_jobs (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  batch_number TEXT NOT NULL UNIQUE,
  request TEXT NOT NULL,
  created_at TEXT NOT NULL
);
)sql",
    // Sessions expire: unused for too long, or too long after the login.
    R"sql(
ALTER TABLE sessions ADD COLUMN created_unix INTEGER NOT NULL DEFAULT 0;
ALTER TABLE sessions ADD COLUMN used_unix INTEGER NOT NULL DEFAULT 0;
UPDATE sessions SET created_unix = CAST(strftime('%s', created_at) AS INTEGER),
                    used_unix = CAST(strftime('%s', 'now') AS INTEGER);
CREATE INDEX sessions_account ON sessions(account_id);
CREATE INDEX sessions_used ON sessions(used_unix);
)sql",
};

} // namespace

// The stored number is both the count of steps done and the index of the next one. With the two
// steps here, a new database starts at 0, runs both and ends at 2; one at 1 runs only the second;
// one at 2 passes through unchanged.
void migrate(Connection &connection) {
  std::int64_t next = 0;
  {
    // The inner block ends the query's life before the first step, so no read statement is still
    // open while tables are created or altered.
    auto version = connection.query("PRAGMA user_version");
    if (version.next())
      next = version.integer(0);
  }
  // Equal is fine and means nothing is left to do; with two steps, a stored 3 is refused. The
  // check comes before any write, so a database with an unknown layout is left as it was.
  if (next > static_cast<std::int64_t>(kSteps.size()))
    throw DbError(0, "the database was written by a newer version of this server");
  for (; next < static_cast<std::int64_t>(kSteps.size()); ++next) {
    // Each step has its own transaction, so when a later step fails, the earlier ones stay applied
    // and the next start resumes after them.
    Transaction tx(connection);
    connection.script(kSteps[static_cast<size_t>(next)]);
    connection.script(("PRAGMA user_version = " + std::to_string(next + 1)).c_str());
    tx.commit();
  }
}

} // namespace halcyte::store
