#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace halcyte::store {

class DbError : public std::runtime_error {
public:
  DbError(int code, const std::string &what) : std::runtime_error(what), m_code(code) {}
  int code() const { return m_code; }
  bool isConstraint() const;

private:
  int m_code;
};

class Connection;

// One use of a cached prepared statement; resets and unbinds it when it goes out of scope.
class Query {
public:
  Query(Query &&other) noexcept;
  Query &operator=(Query &&) = delete;
  Query(const Query &) = delete;
  ~Query();

  Query &bind(int index, std::int64_t value);
  Query &bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Query &bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value)); }
  Query &bind(int index, double value);
  Query &bind(int index, std::string_view value);
  Query &bind(int index, const std::string &value) { return bind(index, std::string_view(value)); }
  Query &bind(int index, const char *value) { return bind(index, std::string_view(value)); }
  Query &bind(int index, std::nullptr_t);
  template <typename T> Query &bind(int index, const std::optional<T> &value) {
    return value ? bind(index, *value) : bind(index, nullptr);
  }

  // Advances to the next row; false when the statement is done.
  bool next();
  // Runs a statement that yields no rows.
  void run();

  bool isNull(int column) const;
  bool isInteger(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  // The same text without a copy; valid until the next step or the end of the query.
  std::string_view view(int column) const;
  std::optional<std::int64_t> optInteger(int column) const;
  std::optional<std::string> optText(int column) const;

private:
  friend class Connection;
  Query(Connection *connection, sqlite3_stmt *statement, bool *busy);
  Connection *m_connection;
  sqlite3_stmt *m_statement;
  bool *m_busy;
};

class Connection {
public:
  explicit Connection(const std::string &path);
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  // Binds the arguments in order, starting at 1.
  template <typename... Args> Query query(std::string_view sql, const Args &...args) {
    Query q = prepare(sql);
    int index = 1;
    (q.bind(index++, args), ...);
    return q;
  }
  template <typename... Args> void exec(std::string_view sql, const Args &...args) {
    query(sql, args...).run();
  }
  // Runs several statements without parameters (schema scripts only).
  void script(const char *sql);

  std::int64_t lastInsertId() const;
  int changes() const;
  sqlite3 *handle() const { return m_db; }
  bool inTransaction() const;
  [[noreturn]] void fail(int code, std::string_view context) const;

private:
  Query prepare(std::string_view sql);

  struct Cached {
    sqlite3_stmt *statement = nullptr;
    bool busy = false;
  };
  sqlite3 *m_db = nullptr;
  std::unordered_map<std::string, std::vector<std::unique_ptr<Cached>>> m_cache;
};

// Writes take the database lock at BEGIN so that two writers never deadlock on an upgrade.
class Transaction {
public:
  explicit Transaction(Connection &connection);
  ~Transaction();
  Transaction(const Transaction &) = delete;
  Transaction &operator=(const Transaction &) = delete;
  void commit();

private:
  Connection &m_connection;
  bool m_done = false;
};

class Database;

class Lease {
public:
  Lease(Database *owner, std::unique_ptr<Connection> connection)
      : m_owner(owner), m_connection(std::move(connection)) {}
  Lease(Lease &&) = default;
  ~Lease();
  Connection &operator*() const { return *m_connection; }
  Connection *operator->() const { return m_connection.get(); }

private:
  Database *m_owner;
  std::unique_ptr<Connection> m_connection;
};

// A pool of connections to one database file; any thread may take one for a while. Up to
// `maxIdle` connections are kept open between uses, each with its prepared statements: a request
// thread that finds none idle pays for opening a connection and preparing its statements again.
class Database {
public:
  // Opens (creating if needed) and brings the schema up to date.
  explicit Database(std::string path, std::size_t maxIdle = 16);
  Lease acquire();
  const std::string &path() const { return m_path; }

private:
  friend class Lease;
  void release(std::unique_ptr<Connection> connection);
  std::string m_path;
  std::size_t m_maxIdle;
  std::mutex m_mutex;
  std::vector<std::unique_ptr<Connection>> m_idle;
};

void migrate(Connection &connection);

} // namespace halcyte::store
