/*
 * Wraps SQLite in connections, cached statements, transactions and a pool. Database lends a
 * Connection through a Lease, whose destructor gives it back. On the connection, query() takes a
 * prepared statement from the cache, binds the arguments and returns a Query, whose destructor
 * makes the statement free for the next use. SQLite errors are thrown as DbError. A connection is
 * opened without SQLite's own mutex, so it must stay with one thread at a time, and no Query may
 * outlive its connection.
 */
#include "store/database.h"

#include <sqlite3.h>

namespace halcyte::store {

// Connections report extended codes, which carry the basic code in their low byte: a unique
// violation is 2067, or 0x813, and 0x13 is 19, SQLITE_CONSTRAINT.
bool DbError::isConstraint() const {
  return (m_code & 0xff) == SQLITE_CONSTRAINT;
}

Query::Query(Connection *connection, sqlite3_stmt *statement, bool *busy)
    : m_connection(connection), m_statement(statement), m_busy(busy) {}

Query::Query(Query &&other) noexcept
    : m_connection(other.m_connection), m_statement(other.m_statement), m_busy(other.m_busy) {
  // Without this the moved-from object's destructor would reset the statement and mark it free
  // while the new Query still uses it.
  other.m_statement = nullptr;
  other.m_busy = nullptr;
}

Query::~Query() {
  if (m_statement) {
    // A reset alone keeps the bound values, so they are cleared too before the slot is marked
    // free.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
  }
  if (m_busy)
    *m_busy = false;
}

Query &Query::bind(int index, std::int64_t value) {
  if (int rc = sqlite3_bind_int64(m_statement, index, value); rc != SQLITE_OK)
    m_connection->fail(rc, "bind");
  return *this;
}

Query &Query::bind(int index, double value) {
  if (int rc = sqlite3_bind_double(m_statement, index, value); rc != SQLITE_OK)
    m_connection->fail(rc, "bind");
  return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before the first
// step.
Query &Query::bind(int index, std::string_view value) {
  if (int rc = sqlite3_bind_text64(m_statement, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
      rc != SQLITE_OK)
    m_connection->fail(rc, "bind");
  return *this;
}

Query &Query::bind(int index, std::nullptr_t) {
  if (int rc = sqlite3_bind_null(m_statement, index); rc != SQLITE_OK)
    m_connection->fail(rc, "bind");
  return *this;
}

bool Query::next() {
  int rc = sqlite3_step(m_statement);
  if (rc == SQLITE_ROW)
    return true;
  if (rc == SQLITE_DONE)
    return false;
  m_connection->fail(rc, sqlite3_sql(m_statement));
}

void Query::run() {
  while (next()) {
  }
}

bool Query::isNull(int column) const {
  return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}
bool Query::isInteger(int column) const {
  return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}
// NULL reads as 0 here; optInteger keeps the two apart.
std::int64_t Query::integer(int column) const {
  return sqlite3_column_int64(m_statement, column);
}
double Query::real(int column) const {
  return sqlite3_column_double(m_statement, column);
}

// The text is fetched before its size, because fetching may convert the value and change its
// length. NULL gives an empty string.
std::string Query::text(int column) const {
  auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
  if (!data)
    return {};
  return std::string(data, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

std::string_view Query::view(int column) const {
  auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
  if (!data)
    return {};
  return std::string_view(data, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

std::optional<std::int64_t> Query::optInteger(int column) const {
  if (isNull(column))
    return std::nullopt;
  return integer(column);
}

std::optional<std::string> Query::optText(int column) const {
  if (isNull(column))
    return std::nullopt;
  return text(column);
}

Connection::Connection(const std::string &path) {
  int rc =
      sqlite3_open_v2(path.c_str(), &m_db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails. It holds the message, so that is
    // copied before the close.
    std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
    sqlite3_close(m_db);
    throw DbError(rc, "cannot open database: " + message);
  }
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_busy_timeout(m_db, 30000);
  // A small page cache each: there is one connection per request thread, and the operating
  // system's file cache already holds the hot pages for all of them.
  script("PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -1024;");
}

// Statements are finalized first, since sqlite3_close refuses to close a connection that still has
// any.
Connection::~Connection() {
  for (auto &[sql, slots] : m_cache)
    for (auto &cached : slots)
      sqlite3_finalize(cached->statement);
  sqlite3_close(m_db);
}

// Must follow the failed call directly: sqlite3_errmsg describes the connection's latest call.
void Connection::fail(int code, std::string_view context) const {
  throw DbError(code, std::string(context) + ": " + sqlite3_errmsg(m_db));
}

void Connection::script(const char *sql) {
  char *error = nullptr;
  int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DbError(rc, message);
  }
}

// The cache is keyed by the SQL text and does not shrink, so values belong in bound parameters,
// not in the text. Slots are held by pointer because a Query keeps the address of its busy flag,
// which must not move when the vector grows. Only the first statement of the text is prepared.
Query Connection::prepare(std::string_view sql) {
  // The same text may already be running further up the stack: then use a second statement.
  auto &slots = m_cache[std::string(sql)];
  Cached *cached = nullptr;
  for (auto &slot : slots)
    if (!slot->busy) {
      cached = slot.get();
      break;
    }
  if (!cached) {
    slots.push_back(std::make_unique<Cached>());
    cached = slots.back().get();
    int rc = sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &cached->statement, nullptr);
    if (rc != SQLITE_OK) {
      // Removes the slot, which would otherwise be reused later with no statement in it.
      slots.pop_back();
      fail(rc, sql);
    }
  }
  cached->busy = true;
  return Query(this, cached->statement, &cached->busy);
}

std::int64_t Connection::lastInsertId() const {
  return sqlite3_last_insert_rowid(m_db);
}
int Connection::changes() const {
  return sqlite3_changes(m_db);
}

bool Connection::inTransaction() const {
  return sqlite3_get_autocommit(m_db) == 0;
}

Transaction::Transaction(Connection &connection) : m_connection(connection) {
  m_connection.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!m_done) {
    // Destructors are noexcept, so an exception leaving this one would end the program.
    try {
      m_connection.exec("ROLLBACK");
    } catch (const DbError &) {
      // The transaction may already have been rolled back by SQLite after an I/O error.
    }
  }
}

void Transaction::commit() {
  m_connection.exec("COMMIT");
  // Set only after COMMIT succeeds, so a failed commit is still rolled back by the destructor.
  m_done = true;
}

// A moved-from lease has no connection left and returns nothing. The Database must outlive its
// leases.
Lease::~Lease() {
  if (m_owner && m_connection)
    m_owner->release(std::move(m_connection));
}

Database::Database(std::string path, std::size_t maxIdle)
    : m_path(std::move(path)), m_maxIdle(maxIdle) {
  Connection first(m_path);
  // WAL mode is stored in the database file, so setting it once here serves the connections opened
  // later.
  first.script("PRAGMA journal_mode = WAL;");
  migrate(first);
}

Lease Database::acquire() {
  {
    std::lock_guard lock(m_mutex);
    if (!m_idle.empty()) {
      auto connection = std::move(m_idle.back());
      m_idle.pop_back();
      return Lease(this, std::move(connection));
    }
  }
  // Opened after the mutex is released, so a slow open does not hold up other threads.
  return Lease(this, std::make_unique<Connection>(m_path));
}

void Database::release(std::unique_ptr<Connection> connection) {
  // Dropping the connection closes it, and SQLite then rolls back the unfinished transaction.
  if (!sqlite3_get_autocommit(connection->handle()))
    return; // a connection left inside a transaction is not reused
  std::lock_guard lock(m_mutex);
  if (m_idle.size() < m_maxIdle)
    m_idle.push_back(std::move(connection));
}

} // namespace halcyte::store
