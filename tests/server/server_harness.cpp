/*
 * Runs the real server as a child process and talks to it over HTTPS, through the database file or
 * through a raw TLS socket. start() makes the certificate once, launches the program and learns
 * the port from its first output line; the request helpers then all funnel into request(), which
 * opens a new client each time. Standard output carries the lines that start() and advanceClock()
 * wait for, while standard error is gathered for failure messages. The data folder and certificate
 * stay put between stop() or crash() and the next start(), but the port may change.
 */
#include "server_harness.h"

#include "store/accounts.h"
#include "store/database.h"
#include "store/secrets.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <httplib.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {

QString serverExecutable(bool testClock) {
  return testClock ? QStringLiteral(HALCYTE_SERVER_TEST_CLOCK_EXE)
                   : QStringLiteral(HALCYTE_SERVER_EXE);
}

bool makeCertificate(const QString &dir) {
  // A certificate from an earlier start is kept, so a restart presents the same one.
  if (QFileInfo::exists(dir + "/cert.pem"))
    return true;
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "/key.pem",
                 "-out", dir + "/cert.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                 "subjectAltName=IP:127.0.0.1,DNS:localhost"});
  return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

} // namespace

ServerProcess::ServerProcess() {
  // Kept apart because start() and advanceClock() parse standard output line by line; log text
  // mixed in would be taken for an answer.
  m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

ServerProcess::~ServerProcess() {
  if (running())
    stop();
}

QByteArray ServerProcess::errorOutput() {
  // Reading drains the process's buffer, so the text is appended to a member and repeated calls
  // still give everything so far.
  m_stderr += m_process.readAllStandardError();
  return m_stderr;
}

bool ServerProcess::start(const QStringList &extra, QString *why) {
  auto fail = [&](const QString &reason) {
    if (why)
      *why = reason + QStringLiteral("\n") + QString::fromUtf8(errorOutput());
    return false;
  };
  if (!makeCertificate(m_dir.path()))
    return fail(QStringLiteral("openssl could not make a certificate"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HALCYTE_DEMO_USER"), QStringLiteral("demo"));
  env.insert(QStringLiteral("HALCYTE_DEMO_PASSWORD"), m_demoPassword);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  m_process.setProcessEnvironment(env);
  // Port 0 lets the system pick a free port, so parallel runs don't collide; the real number comes
  // from the address line below.
  QStringList args = {"--listen",    "127.0.0.1:0",    "--data",     dataDir(),
                      "--tls-cert",  caFile(),         "--tls-key",  m_dir.path() + "/key.pem",
                      "--seed-demo", "--remote-ports", "20000-20009"};
  if (m_quiet)
    args << "--quiet";
  args += extra;
  m_process.start(serverExecutable(m_testClock), args);
  if (!m_process.waitForStarted(10000))
    return fail(QStringLiteral("the server did not start"));
  static const QRegularExpression listening(
      QStringLiteral("^listening on https://127\\.0\\.0\\.1:(\\d+)$"));
  QByteArray line;
  const bool found = QTest::qWaitFor(
      [&] {
        if (m_process.canReadLine())
          line = m_process.readLine().trimmed();
        // Also ends the wait when the process exits, so a server that refuses its options fails at
        // once instead of after 30 seconds. Blank lines are passed over; the first line with text
        // decides.
        return !line.isEmpty() || !running();
      },
      30000);
  const auto match = listening.match(QString::fromUtf8(line));
  if (!found || !match.hasMatch())
    return fail(QStringLiteral("no address line, got: ") + QString::fromUtf8(line));
  m_port = match.captured(1).toInt();
  return true;
}

bool ServerProcess::advanceClock(const QString &duration) {
  if (!m_testClock || !running())
    return false;
  m_process.write(QStringLiteral("advance %1\n").arg(duration).toUtf8());
  const QByteArray expected = QStringLiteral("advanced %1").arg(duration).toUtf8();
  QByteArray line;
  // The wait ends on the expected line or on the exit of the process. The comparison after it
  // tells the two apart, so a server that dies halfway gives false.
  return QTest::qWaitFor(
             [&] {
               // Takes all lines that are ready and drops those that don't match, such as the late
               // answer to an earlier command.
               while (m_process.canReadLine()) {
                 line = m_process.readLine().trimmed();
                 if (line == expected)
                   return true;
               }
               return !running();
             },
             10000) &&
         line == expected;
}

int ServerProcess::stop() {
  // Nothing to signal: the answer is the exit code QProcess kept from the last run.
  if (!running())
    return m_process.exitCode();
  ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
  if (!m_process.waitForFinished(15000)) {
    m_process.kill();
    m_process.waitForFinished(5000);
    return -1;
  }
  // Collects what the server wrote while shutting down, so that later calls to errorOutput()
  // include it.
  errorOutput();
  // After a death by signal exitCode() has no meaning, so that case is reported as -1, like a
  // forced kill.
  return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ServerProcess::crash() {
  ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
  // Waits until QProcess has noticed the death; until then running() would still be true and a new
  // start would be refused.
  m_process.waitForFinished(5000);
}

Answer ServerProcess::request(const std::string &method, const std::string &path,
                              const std::string &body, const std::string &token) {
  // A new client for each call picks up the current port and never reuses a connection from before
  // a restart.
  httplib::SSLClient client("127.0.0.1", m_port);
  client.set_ca_cert_path(caFile().toStdString().c_str());
  client.enable_server_certificate_verification(true);
  client.set_read_timeout(120, 0);
  httplib::Headers headers = {{"Accept", "application/json"}};
  if (!token.empty())
    headers.emplace("Authorization", "Bearer " + token);
  if (!m_language.empty())
    headers.emplace("Accept-Language", m_language);
  // Any method name not listed here falls through to DELETE. GET, OPTIONS and DELETE ignore
  // `body`.
  httplib::Result result = [&] {
    if (method == "GET")
      return client.Get(path, headers);
    if (method == "POST")
      return client.Post(path, headers, body, "application/json");
    if (method == "PUT")
      return client.Put(path, headers, body, "application/json");
    if (method == "PATCH")
      return client.Patch(path, headers, body, "application/json");
    if (method == "OPTIONS")
      return client.Options(path, headers);
    return client.Delete(path, headers);
  }();
  Answer answer;
  // Without a response, for example on a refused connection or a failed certificate check, the
  // status stays 0.
  if (!result)
    return answer;
  answer.status = result->status;
  answer.body = result->body;
  answer.contentType = result->get_header_value("Content-Type");
  for (const auto &[name, value] : result->headers)
    answer.headers.emplace(name, value);
  // The false turns exceptions off: a body that isn't JSON gives a discarded value, on which
  // is_object() is false and success() and message() still work.
  answer.json = Json::parse(answer.body, nullptr, false);
  return answer;
}

Answer ServerProcess::get(const std::string &path, const std::string &token) {
  return request("GET", path, {}, token);
}
Answer ServerProcess::post(const std::string &path, const Json &body, const std::string &token) {
  return request("POST", path, body.dump(), token);
}
Answer ServerProcess::postRaw(const std::string &path, const std::string &body,
                              const std::string &token) {
  return request("POST", path, body, token);
}
Answer ServerProcess::put(const std::string &path, const Json &body, const std::string &token) {
  return request("PUT", path, body.dump(), token);
}
Answer ServerProcess::del(const std::string &path, const std::string &token) {
  return request("DELETE", path, {}, token);
}

std::string ServerProcess::login(const std::string &user, const std::string &password) {
  const Answer answer = post(kApi + "/login", {{"username", user}, {"password", password}});
  if (!answer.success())
    return {};
  return answer.json["data"]["token"].get<std::string>();
}

Json ServerProcess::waitForBatch(const std::string &token, const std::string &batchNumber,
                                 int seconds) {
  // Starts as null, and that null is both the signal to keep polling and the result after a
  // timeout. A refused request counts as "not there yet", so a bad token also uses up the full
  // time.
  Json found;
  [[maybe_unused]] const bool appeared = QTest::qWaitFor(
      [&] {
        const Answer answer = get(kApi + "/batches", token);
        if (answer.success())
          for (const auto &batch : answer.json["data"])
            if (batch["batch_number"] == batchNumber)
              found = batch;
        return !found.is_null();
      },
      seconds * 1000);
  return found;
}

Json allCards(ServerProcess &server, const std::string &token, const std::string &batchNumber) {
  Json cards = Json::array();
  // The bound ends the loop even if next_page_url never becomes null.
  for (int page = 1; page < 1000; ++page) {
    const Answer answer =
        server.get(kApi + "/batches/" + batchNumber + "/cards?page=" + std::to_string(page), token);
    // One failed page gives null instead of the cards so far, so a partial list can't pass for a
    // whole batch.
    if (!answer.success())
      return nullptr;
    for (const auto &card : answer.json["data"]["data"])
      cards.push_back(card);
    if (answer.json["data"]["next_page_url"].is_null())
      break;
  }
  return cards;
}

OtherAccount addOtherAccount(const QString &databasePath, const std::string &username,
                             const std::string &password) {
  using namespace halcyte::store;
  initSecrets();
  // The test process opens the database file itself, without going through the server, so the file
  // and its tables must already exist.
  Database database(databasePath.toStdString());
  auto db = database.acquire();
  OtherAccount other;
  other.account = createAccount(*db, {username, password, "Other", "2030-01-01", 0});
  db->exec("INSERT INTO routers (account_id, name, sync_status) VALUES (?, 'foreign', 'synced')",
           other.account);
  // Must be read before the next INSERT on this connection, which replaces the value.
  other.router = db->lastInsertId();
  db->exec("INSERT INTO services (account_id, name, price, validity_days, validity_unit, "
           "validity_type) VALUES (?, 'foreign plan', 1, 1, 'days', 'uptime')",
           other.account);
  other.service = db->lastInsertId();
  return other;
}

namespace {

// Reads one memory line of /proc/<pid>/status. For "VmRSS:   204800 kB" stol skips the blanks,
// stops at the unit and gives 204800, which divided by 1024 is 200 MiB. A missing process or field
// gives -1.
long statusField(qint64 pid, const char *field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0)
      return std::stol(line.substr(prefix.size())) / 1024;
  return -1;
}

} // namespace

long ServerProcess::residentMiB() const {
  return statusField(pid(), "VmRSS");
}

long ServerProcess::peakResidentMiB() const {
  return statusField(pid(), "VmHWM");
}

RawTls::RawTls(int port, int timeoutMs) {
  m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Splits milliseconds into seconds and microseconds: 2500 becomes 2 s and 500000 µs. The limits
  // are set before connecting, so a silent peer can't block the handshake forever either.
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
    return;
  m_ctx = SSL_CTX_new(TLS_client_method());
  SSL *ssl = SSL_new(m_ctx);
  SSL_set_fd(ssl, m_fd);
  // m_ssl is set only after a complete handshake, which is what connected(), send() and the
  // readers rely on. On failure the session is freed here, while the context and socket are left
  // to the destructor.
  if (SSL_connect(ssl) != 1) {
    SSL_free(ssl);
    return;
  }
  m_ssl = ssl;
}

RawTls::~RawTls() {
  if (m_ssl)
    SSL_free(m_ssl);
  // Accepts null, which is the case when the TCP connection failed. No TLS shutdown is sent first,
  // so the peer just sees the connection close.
  SSL_CTX_free(m_ctx);
  if (m_fd >= 0)
    ::close(m_fd);
}

bool RawTls::send(const std::string &bytes) {
  if (!m_ssl)
    return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ERR_clear_error();
    const int n = SSL_write(m_ssl, bytes.data() + done, static_cast<int>(bytes.size() - done));
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string RawTls::readAll(int timeoutMs) {
  std::string answer;
  if (!m_ssl)
    return answer;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[16384];
  while (std::chrono::steady_clock::now() < until) {
    // Bytes that OpenSSL has already decrypted no longer make the socket readable, so polling
    // while some are pending could wait for data that is already here.
    if (SSL_pending(m_ssl) == 0) {
      pollfd entry{m_fd, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            until - std::chrono::steady_clock::now())
                            .count();
      // The deadline may pass between the loop's check and this line. A negative timeout would
      // make poll() wait without end, hence the floor of 0.
      if (::poll(&entry, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0)
        break;
    }
    ERR_clear_error();
    const int n = SSL_read(m_ssl, buffer, sizeof buffer);
    // A close, an error and a receive timeout all end the loop, and whatever arrived before is
    // still returned.
    if (n <= 0)
      break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  return answer;
}

std::string RawTls::readAnswer(int timeoutMs) {
  if (!m_ssl)
    return {};
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[16384];
  for (;;) {
    // The leftover is looked at before the socket: when two answers arrive in one read, the second
    // call gets its answer without waiting.
    if (const auto headEnd = m_pending.find("\r\n\r\n"); headEnd != std::string::npos) {
      static const QRegularExpression length(QStringLiteral("(?i)\r\ncontent-length: *(\\d+)"));
      // The +2 keeps the line break after the last header and leaves out the body, so text in the
      // body can't match.
      const auto match =
          length.match(QString::fromLatin1(m_pending.substr(0, headEnd + 2).c_str()));
      // The 4 is the blank line's "\r\n\r\n". With headEnd at 90 and a length of 25 the answer is
      // 119 bytes. Without the header the body counts as empty.
      const std::size_t total = headEnd + 4 + (match.hasMatch() ? match.captured(1).toULong() : 0);
      if (m_pending.size() >= total) {
        std::string answer = m_pending.substr(0, total);
        m_pending.erase(0, total);
        return answer;
      }
    }
    if (SSL_pending(m_ssl) == 0) {
      pollfd entry{m_fd, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            until - std::chrono::steady_clock::now())
                            .count();
      // On a timeout the incomplete bytes stay in m_pending, so a later call can still complete
      // that answer.
      if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) <= 0)
        return {};
    }
    ERR_clear_error();
    const int n = SSL_read(m_ssl, buffer, sizeof buffer);
    if (n <= 0)
      return {};
    m_pending.append(buffer, static_cast<size_t>(n));
  }
}

int RawTls::statusOf(const std::string &answer) {
  // "HTTP/1.1 " is 9 characters and the code fills positions 9 to 11, so at least 12 are needed.
  // "HTTP/1.1 404 Not Found" gives 404.
  if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12)
    return 0;
  return std::atoi(answer.substr(9, 3).c_str());
}

bool sanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__) || defined(HALCYTE_SANITIZED)
  return true;
#else
  return false;
#endif
}
