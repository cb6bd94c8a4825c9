#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

using Json = nlohmann::ordered_json;

inline const std::string kApi = "/api/mobile/v1";
inline const char *const kDemoPassword = "demo-pass-42";

struct Answer {
  int status = 0; // 0: no answer at all
  std::string body;
  std::string contentType;
  std::multimap<std::string, std::string> headers;
  Json json; // discarded when the body is not JSON

  std::string header(const std::string &name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
  bool success() const {
    return json.is_object() && json.contains("success") && json["success"] == true;
  }
  std::string message() const {
    return json.is_object() && json.contains("message") && json["message"].is_string()
               ? json["message"].get<std::string>()
               : std::string();
  }
};

// The server program on a free loopback port over HTTPS, with its data in a scratch folder that
// outlives restarts of the process.
class ServerProcess {
public:
  ServerProcess();
  ~ServerProcess();

  // Starts the program with --seed-demo (and `extra` options); false with a reason if it fails.
  bool start(const QStringList &extra = {}, QString *why = nullptr);
  // SIGTERM, then waits; answers the exit code (-1 when it had to be killed).
  int stop();
  // SIGKILL: no chance to tidy up.
  void crash();
  bool running() const { return m_process.state() != QProcess::NotRunning; }
  // The demo password handed to the next start.
  void setDemoPassword(const QString &password) { m_demoPassword = password; }
  // The next start runs the test build, whose clock advanceClock() moves on.
  void useTestClock() { m_testClock = true; }
  // Moves the service's clock on by `duration` ("30d", "15m", "999ms") and waits until it says
  // so; false if it did not.
  bool advanceClock(const QString &duration);
  // The next start logs its request lines (to errorOutput()).
  void logRequests() { m_quiet = false; }

  QString dataDir() const { return m_dir.path() + QStringLiteral("/data"); }
  QString databasePath() const { return dataDir() + QStringLiteral("/halcyte.db"); }
  QString caFile() const { return m_dir.path() + QStringLiteral("/cert.pem"); }
  QString keyFile() const { return m_dir.path() + QStringLiteral("/key.pem"); }
  QString scratchDir() const { return m_dir.path(); }
  qint64 pid() const { return m_process.processId(); }
  // The process's resident memory now and at its peak so far, in MiB (from /proc).
  long residentMiB() const;
  long peakResidentMiB() const;
  int port() const { return m_port; }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(m_port); }
  QByteArray errorOutput();

  // The Accept-Language of the requests that follow; empty: none.
  void setLanguage(const std::string &acceptLanguage) { m_language = acceptLanguage; }

  // Requests over verified HTTPS. `token` empty: no Authorization header.
  Answer get(const std::string &path, const std::string &token = {});
  Answer post(const std::string &path, const Json &body, const std::string &token = {});
  Answer postRaw(const std::string &path, const std::string &body, const std::string &token = {});
  Answer put(const std::string &path, const Json &body, const std::string &token = {});
  Answer del(const std::string &path, const std::string &token = {});
  Answer request(const std::string &method, const std::string &path, const std::string &body,
                 const std::string &token);

  // A session token of the demo account (or another), empty when refused.
  std::string login(const std::string &user = "demo", const std::string &password = kDemoPassword);

  // Polls the batch list until `batchNumber` shows up; its record, or null after `seconds`.
  Json waitForBatch(const std::string &token, const std::string &batchNumber, int seconds = 30);

private:
  QTemporaryDir m_dir;
  QProcess m_process;
  int m_port = 0;
  QByteArray m_stderr;
  QString m_demoPassword = QString::fromLatin1(kDemoPassword);
  bool m_testClock = false;
  bool m_quiet = true;
  std::string m_language;
};

// A TLS connection to a loopback port that sends exactly the bytes it is given, for requests no
// ordinary client would send.
class RawTls {
public:
  RawTls(int port, int timeoutMs = 10000);
  ~RawTls();
  RawTls(const RawTls &) = delete;
  RawTls &operator=(const RawTls &) = delete;

  bool connected() const { return m_ssl != nullptr; }
  // False once the peer has closed or the write failed.
  bool send(const std::string &bytes);
  // Everything until the peer closes or `timeoutMs` passes.
  std::string readAll(int timeoutMs);
  // One answer (head and a body of Content-Length), on a connection that stays open; empty when
  // none came whole within `timeoutMs`.
  std::string readAnswer(int timeoutMs);
  // The status of an answer read by readAll, 0 if none.
  static int statusOf(const std::string &answer);

private:
  int m_fd = -1;
  struct ssl_st *m_ssl = nullptr;
  struct ssl_ctx_st *m_ctx = nullptr;
  std::string m_pending; // read past the last answer readAnswer() gave
};

// True in builds with the address or undefined-behaviour sanitizer, where memory figures and
// timings mean little.
bool sanitizedBuild();

// Every card of a batch, read page by page through the API.
Json allCards(ServerProcess &server, const std::string &token, const std::string &batchNumber);

// A second account straight in the database, with one router and one plan; answers their ids.
struct OtherAccount {
  std::int64_t account = 0;
  std::int64_t router = 0;
  std::int64_t service = 0;
};
OtherAccount addOtherAccount(const QString &databasePath, const std::string &username,
                             const std::string &password);
