// Figures of the stand-in service on this machine, against the real program over HTTPS.
//
//   halcyte-server-bench [--server PATH] [--clients N]
//       a 5,000-card generation (order to listed batch), the PDF sheet of 5,000 cards at 3 x 10
//       with the server's peak memory, GET /batches under N concurrent clients (default 50), and
//       a signed-in client's slowest request while 200 slow or idle connections wait
//   halcyte-server-bench --soak SECONDS [--clients N] [--growth-limit MB]
//       N clients for SECONDS against every read route; requests, errors and the server's memory
//       at the start, after warm-up and at the end
//
// The exit code is 1 when a figure misses its limit or a request fails.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// The soak report cuts this many characters off each route before printing it, so the routes there
// must begin with it.
const std::string kApi = "/api/mobile/v1";

// Limits the figures are held to.
constexpr double kGenerationLimitMs = 500;
// Held against each PDF run by itself, whereas generation is judged by the median of its runs.
constexpr double kPdfLimitMs = 10000;
// Compared with the peak of the whole server process, not with what the PDF adds to it.
constexpr double kPdfMemoryLimitMb = 300;
// Only the 99th percentile is held to this; the slowest requests may take longer.
constexpr double kListP99LimitMs = 20;
// One slow request is enough to miss this, since the maximum is compared.
constexpr double kCrowdSlowestLimitMs = 1000;

// Processor time this program has used so far, in milliseconds.
double ownCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Summed in microseconds first, then divided: 1 s and 500,000 us make 1500 ms. The figure covers
  // all threads of this program, so the load clients are counted in it.
  return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec)) /
         1000.0;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's order alone. The position is rounded down without
// interpolation: for 10,000 values p = 0.99 gives index 9899, for five values p = 0.5 gives the
// third smallest, and p = 1.0 is the maximum. No values give 0.
double percentile(std::vector<double> values, double p) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

double loadAverage() {
  // Stays 0 when the system gives no figure.
  double load[1] = {0};
  getloadavg(load, 1);
  return load[0];
}

const char *verdict(bool ok) {
  return ok ? "within the limit" : "OVER THE LIMIT";
}

// The server process under test with its folder and login. `dir` is declared before `process` so
// that it is destroyed after it: the process is gone before its certificate, key and data are
// removed.
struct Server {
  QTemporaryDir dir;
  QProcess process;
  int port = 0;
  // Empty until start() has logged in; clients made before that carry no usable login.
  std::string token;

  // Makes a new client with a connection of its own, so each load thread calls this for itself.
  // The server's self-signed certificate is its own authority here, which is why it is given as
  // the CA file. The long read timeout lets a slow answer be timed and judged instead of cut off.
  std::unique_ptr<httplib::SSLClient> client() const {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    c->set_ca_cert_path((dir.path() + "/cert.pem").toStdString().c_str());
    c->enable_server_certificate_verification(true);
    c->set_read_timeout(300, 0);
    c->set_keep_alive(true);
    c->set_default_headers({{"Authorization", "Bearer " + token}});
    return c;
  }

  // A line of /proc/PID/status in megabytes: VmRSS now, VmHWM the peak since the last reset.
  double memoryMb(const char *key) const {
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    if (!status.open(QIODevice::ReadOnly))
      return -1;
    // `key` includes the colon, and one more character is skipped for the tab after it. The file
    // counts in kB: a line with 20480 kB gives 20. The answer is -1 when the file cannot be read
    // or has no such line.
    for (const QByteArray &line : status.readAll().split('\n'))
      if (line.startsWith(key))
        return line.mid(static_cast<int>(std::strlen(key)) + 1).trimmed().split(' ')[0].toDouble() /
               1024.0;
    return -1;
  }
  // Processor time the server has used so far (user and system), in milliseconds.
  double cpuMs() const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
      return -1;
    // The command name may itself contain spaces or parentheses, so the split starts after the
    // last closing one.
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses: state is field 3, utime 14.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // State, field 3, is index 0 here, so utime (14) is index 11 and stime (15) is index 12.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2500 ms.
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // Starts the peak (VmHWM) afresh from the current size.
  void resetPeak() const {
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(process.processId()));
    // If the file cannot be opened the old peak stays, so the next reading may include earlier
    // work.
    if (refs.open(QIODevice::WriteOnly))
      refs.write("5");
  }
};

// Makes a certificate, runs the server, learns its port and logs in, in that order, since each
// step needs the one before. False means a step failed; a process already started is then left to
// the destructor of Server.
bool start(Server &server, const QString &program) {
  const QString dir = server.dir.path();
  QProcess openssl;
  openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                            dir + "/key.pem", "-out", dir + "/cert.pem", "-days", "1", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
    return false;
  auto env = QProcessEnvironment::systemEnvironment();
  // These must match the login request below; --seed-demo creates the account from them.
  env.insert("HALCYTE_DEMO_USER", "demo");
  env.insert("HALCYTE_DEMO_PASSWORD", "bench-password");
  server.process.setProcessEnvironment(env);
  // Server errors appear on this program's own error output, while standard output stays readable
  // here for the line that names the port.
  server.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.process.start(program, {"--listen", "127.0.0.1:0", "--data", dir + "/data", "--tls-cert",
                                 dir + "/cert.pem", "--tls-key", dir + "/key.pem", "--seed-demo",
                                 "--quiet"});
  if (!server.process.waitForReadyRead(30000))
    return false;
  const QByteArray line = server.process.readLine().trimmed();
  // The server picks the port itself (port 0 above) and its first line ends in ":PORT". Text that
  // is no number turns into 0 and fails the check that follows.
  server.port = line.mid(line.lastIndexOf(':') + 1).toInt();
  if (server.port <= 0)
    return false;
  httplib::SSLClient login("127.0.0.1", server.port);
  login.set_ca_cert_path((dir + "/cert.pem").toStdString().c_str());
  auto answer = login.Post(kApi + "/login", R"({"username":"demo","password":"bench-password"})",
                           "application/json");
  if (!answer || answer->status != 200)
    return false;
  server.token = Json::parse(answer->body)["data"]["token"];
  return true;
}

// `clients` threads, each on its own kept-alive connection, calling `work` until it answers
// false. Each client's first request (connection and TLS handshake) is made before the start.
struct LoadResult {
  // Milliseconds of each counted call, failed ones included, grouped by client in the order the
  // threads finished.
  std::vector<double> latencies;
  // One per client, kept apart so that handshakes do not distort the latencies.
  std::vector<double> firstRequests;
  // Calls of `work` only; the first requests are not in it.
  long long requests = 0;
  // Failed calls plus failed first requests, so it can exceed `requests`.
  long long errors = 0;
  // From the common start to the end of the last client, without the handshakes.
  double seconds = 0;
};

using Work = std::function<bool(httplib::SSLClient &, int client, long long n, bool &ok)>;

// Runs in two stages: every thread connects and reports ready, then all are released together.
// `work` is called from all threads at once, so whatever it shares must be atomic or locked. Its
// return value says whether to go on; `ok` says whether the request succeeded, and a failure does
// not stop the client.
LoadResult runClients(const Server &server, int clients, const std::string &warmPath,
                      const Work &work) {
  LoadResult result;
  std::mutex mutex;
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      auto own = server.client();
      const auto first = Clock::now();
      auto warm = own->Get(warmPath);
      const double firstMs = msSince(first);
      // Counted even when the first request failed; otherwise the wait for all clients would never
      // end.
      ++ready;
      while (!go)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Kept per thread, so that no lock is taken between timed requests.
      std::vector<double> mine;
      long long errors = (!warm || warm->status != 200) ? 1 : 0;
      for (long long n = 0;; ++n) {
        bool ok = true;
        const auto start = Clock::now();
        // The call that answers false made no request and is neither timed nor counted.
        if (!work(*own, c, n, ok))
          break;
        mine.push_back(msSince(start));
        if (!ok)
          ++errors;
      }
      // Each thread merges its figures once, at its end. The caller reads `result` only after
      // joining all of them.
      std::lock_guard lock(mutex);
      result.firstRequests.push_back(firstMs);
      result.latencies.insert(result.latencies.end(), mine.begin(), mine.end());
      result.requests += static_cast<long long>(mine.size());
      result.errors += errors;
    });
  while (ready < clients)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Taken before the release, so no request falls outside the measured time.
  const auto t0 = Clock::now();
  go = true;
  for (auto &t : threads)
    t.join();
  result.seconds = msSince(t0) / 1000.0;
  return result;
}

// A TLS connection that sends what it is told, for the crowd of waiting clients.
class RawClient {
public:
  // Connects and shakes hands at once. It does not throw: a failure shows in connected(), and
  // send() then answers false.
  explicit RawClient(int port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Limits each blocking read or write to five seconds, the handshake included, so a server that
    // stops answering shows up as a failure and not as a hang.
    timeval timeout{5, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // The OpenSSL pointers stay null on this path, which their free functions accept.
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
      return;
    m_ctx = SSL_CTX_new(TLS_client_method());
    m_ssl = SSL_new(m_ctx);
    SSL_set_fd(m_ssl, m_fd);
    m_connected = SSL_connect(m_ssl) == 1;
  }
  ~RawClient() {
    // SSL_free does not close a socket given with SSL_set_fd, so the socket is closed separately.
    SSL_free(m_ssl);
    SSL_CTX_free(m_ctx);
    ::close(m_fd);
  }
  // A copy would free the same connection twice; the crowd therefore holds its clients by pointer.
  RawClient(const RawClient &) = delete;
  RawClient &operator=(const RawClient &) = delete;

  bool connected() const { return m_connected; }
  bool send(const std::string &bytes) {
    // The error queue belongs to the thread, and one thread serves many of these connections, so
    // errors left by another one are dropped first.
    ERR_clear_error();
    return m_connected && SSL_write(m_ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
  }
  // Reads one answer whose body has a Content-Length; false when none came whole.
  bool readAnswer() {
    char buffer[16384];
    // Looks at what is already buffered before reading, since an earlier read may have brought the
    // answer along. Call it only after a send() that succeeded, because it does not check for a
    // connection itself.
    for (;;) {
      const auto headEnd = m_pending.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const auto at = m_pending.find("Content-Length: ");
        // 16 is the length of "Content-Length: ". A match behind the head belongs to the body and
        // is ignored, and a missing header counts as length 0.
        const std::size_t length =
            at < headEnd ? std::strtoul(m_pending.c_str() + at + 16, nullptr, 10) : 0;
        // The 4 is the blank line's "\r\n\r\n": a head ending at 120 with a length of 300 needs
        // 424 bytes.
        if (m_pending.size() >= headEnd + 4 + length) {
          // Removes this answer only; bytes after it stay for the next call.
          m_pending.erase(0, headEnd + 4 + length);
          return true;
        }
      }
      ERR_clear_error();
      const int n = SSL_read(m_ssl, buffer, sizeof buffer);
      if (n <= 0)
        return false;
      m_pending.append(buffer, static_cast<std::size_t>(n));
    }
  }

private:
  int m_fd = -1;
  SSL_CTX *m_ctx = nullptr;
  SSL *m_ssl = nullptr;
  bool m_connected = false;
  std::string m_pending;
};

// 200 connections that wait (100 idle between polite requests every 3 s, 50 sending a head a
// line a second, 50 sending nothing), straight to the service as ./run starts it, and a signed-in
// client's requests meanwhile.
bool crowdFigure(Server &server) {
  // HTTP/1.1 keeps the connection open by default, so the same bytes can be sent again on it
  // later.
  const std::string polite = "GET /api/mobile/v1/routers HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Authorization: Bearer " +
                             server.token + "\r\n\r\n";
  std::vector<std::unique_ptr<RawClient>> idle, dripping, silent;
  // A plain int is enough: this thread counts before the crowd thread starts and reads it again
  // only after the join.
  int refused = 0;
  for (int i = 0; i < 100; ++i) {
    idle.push_back(std::make_unique<RawClient>(server.port));
    if (!idle.back()->send(polite) || !idle.back()->readAnswer())
      ++refused;
  }
  for (int i = 0; i < 50; ++i) {
    dripping.push_back(std::make_unique<RawClient>(server.port));
    // The blank line that ends a head is missing on purpose, so the server goes on waiting for
    // more header lines.
    if (!dripping.back()->send("GET /api/mobile/v1/routers HTTP/1.1\r\nHost: x\r\n"))
      ++refused;
  }
  for (int i = 0; i < 50; ++i) {
    silent.push_back(std::make_unique<RawClient>(server.port));
    // The handshake is all these clients do; nothing is sent on them afterwards.
    if (!silent.back()->connected())
      ++refused;
  }
  std::atomic<bool> done{false};
  std::thread crowd([&] {
    auto next = Clock::now();
    for (int line = 0; !done; ++line) {
      // Steps from the planned time and not from now, so slow rounds do not add up. Round 0 runs
      // at once, round 1 after a second, and the idle clients take their turn in rounds 2 and 5.
      next += std::chrono::seconds(1);
      if (line % 3 == 2)
        for (auto &client : idle)
          if (!client->send(polite) || !client->readAnswer())
            ++refused;
      // A further header line each second, never the blank line, so these heads stay unfinished.
      for (auto &client : dripping)
        if (!client->send("X-Drip-" + std::to_string(line) + ": a\r\n"))
          ++refused;
      // Sleeps in short naps so that the end of the measurement is noticed quickly.
      while (!done && Clock::now() < next)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  // Within the 10 s a head may take, so that every connection of the crowd stays open.
  std::vector<double> latencies;
  int failed = 0;
  const auto start = Clock::now();
  auto http = server.client();
  for (int n = 0; msSince(start) < 6000; ++n) {
    // The client connects on its first request, so the handshake is part of that request's latency
    // and counts towards the slowest.
    if (n % 10 == 0)
      http = server.client(); // a new connection and TLS handshake now and then
    const auto t0 = Clock::now();
    auto answer = http->Get(kApi + "/routers");
    latencies.push_back(msSince(t0));
    if (!answer || answer->status != 200)
      ++failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The crowd must be joined before `refused` is read and before its connections are destroyed.
  done = true;
  crowd.join();
  const double slowest = percentile(latencies, 1.0);
  const bool ok = failed == 0 && refused == 0 && slowest < kCrowdSlowestLimitMs;
  std::printf("\nwith 200 waiting connections (100 idle between requests, 50 slow heads, 50 "
              "silent), straight to the service on its 64 request threads: %zu requests of a "
              "signed-in client, %d failed, p50 %.1f ms, slowest %.1f ms (limit %.0f ms: %s); "
              "the crowd's own failures: %d\n",
              latencies.size(), failed, percentile(latencies, 0.5), slowest, kCrowdSlowestLimitMs,
              verdict(ok), refused);
  return ok;
}

// Prints each figure in turn and keeps going when one misses its limit, so that a run shows all of
// them. Only a refused generation ends it early, since the PDF needs the batch.
bool figures(Server &server, int clients) {
  bool allWithin = true;
  auto http = server.client();

  // Generation: from sending the order until the batch is listed whole.
  std::vector<double> generation;
  std::string batch;
  for (int run = 0; run < 5; ++run) {
    const Json order = {{"count", 5000},
                        {"router_id", 1},
                        {"service_id", 3},
                        {"username_length", 8},
                        {"password_length", 8},
                        {"username_type", "mixed"},
                        {"is_username_only", false},
                        {"prefix", "b" + std::to_string(run)}};
    const auto t0 = Clock::now();
    auto answer = http->Post(kApi + "/cards/generate", order.dump(), "application/json");
    if (!answer || answer->status != 200) {
      std::printf("generation refused: %s\n", answer ? answer->body.c_str() : "no answer");
      return false;
    }
    // After the loop this is the batch of the last run, which the PDF runs below print.
    batch = Json::parse(answer->body)["data"]["batch_number"];
    const double accepted = msSince(t0);
    // The list is searched as text for the batch number. The pause between looks and the list
    // request itself are part of the figure.
    for (;;) {
      auto list = http->Get(kApi + "/batches");
      if (list && list->body.find(batch) != std::string::npos)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    generation.push_back(msSince(t0));
    std::printf("generate 5000 cards: accepted in %.1f ms, listed after %.1f ms\n", accepted,
                generation.back());
  }
  // With five runs this is the third fastest, so one or two slow runs do not decide it.
  const double medianGeneration = percentile(generation, 0.5);
  allWithin &= medianGeneration <= kGenerationLimitMs;
  std::printf("generate 5000 cards: median %.1f ms (limit %.0f ms: %s)\n\n", medianGeneration,
              kGenerationLimitMs, verdict(medianGeneration <= kGenerationLimitMs));

  for (int run = 0; run < 3; ++run) {
    // Without this, the peak would still show the generation or the PDF run before it.
    server.resetPeak();
    const double before = server.memoryMb("VmRSS:");
    const auto t0 = Clock::now();
    auto pdf = http->Get(kApi + "/batches/" + batch + "/pdf?columns=3&rows=10");
    const double ms = msSince(t0);
    const double peak = server.memoryMb("VmHWM:");
    // A missing answer is tested first, as `pdf` holds no status then. The page count printed
    // below comes from 5000 cards at 30 a page: 166.7, so 167.
    const bool ok = pdf && pdf->status == 200 && ms <= kPdfLimitMs && peak <= kPdfMemoryLimitMb;
    allWithin &= ok;
    std::printf("PDF of 5000 cards at 3 x 10 (167 pages): %.0f ms, %.1f MB, status %d; server "
                "memory %.0f MB before, peak %.0f MB (limits %.0f ms, %.0f MB: %s)\n",
                ms, pdf ? static_cast<double>(pdf->body.size()) / 1e6 : 0.0, pdf ? pdf->status : 0,
                before, peak, kPdfLimitMs, kPdfMemoryLimitMb, verdict(ok));
  }

  // With the default 50 clients this makes 10,000 requests, of which about 100 may lie above the
  // 99th percentile.
  constexpr int perClient = 200;
  const std::string path = kApi + "/batches";
  // Read before the clients connect, so the processor time per request below includes their
  // handshakes, although the first requests are not in the divisor.
  const double serverCpu = server.cpuMs(), clientCpu = ownCpuMs();
  const LoadResult load =
      runClients(server, clients, path, [&](httplib::SSLClient &c, int, long long n, bool &ok) {
        // `n` counts from 0 for each client, so it stops after exactly `perClient` requests.
        if (n >= perClient)
          return false;
        auto res = c.Get(path);
        ok = res && res->status == 200;
        return true;
      });
  const double p99 = percentile(load.latencies, 0.99);
  const bool ok = load.errors == 0 && p99 <= kListP99LimitMs;
  allWithin &= ok;
  std::printf("\nGET /batches (%zu batches), %d clients x %d requests on open connections: "
              "%.0f requests/s, p50 %.1f ms, p95 %.1f ms, p99 %.1f ms, max %.1f ms, %lld failed "
              "(limit p99 %.0f ms: %s)\n",
              Json::parse(http->Get(path)->body)["data"].size(), clients, perClient,
              static_cast<double>(load.requests) / load.seconds, percentile(load.latencies, 0.5),
              percentile(load.latencies, 0.95), p99, percentile(load.latencies, 1.0), load.errors,
              kListP99LimitMs, verdict(ok));
  // Little's law: with every client waiting for its answer, latency = clients / throughput, so
  // the processor time per request decides the figure on a busy machine.
  std::printf("processor time per request (handshakes included): server %.0f us, clients %.0f "
              "us; machine load average now %.1f\n",
              (server.cpuMs() - serverCpu) * 1000.0 / static_cast<double>(load.requests),
              (ownCpuMs() - clientCpu) * 1000.0 / static_cast<double>(load.requests),
              loadAverage());
  std::printf("first request of each client (connection and TLS handshake, all at once): "
              "p50 %.1f ms, max %.1f ms\n",
              percentile(load.firstRequests, 0.5), percentile(load.firstRequests, 1.0));
  // The call stands first so that it runs even when an earlier figure has already missed its
  // limit.
  allWithin = crowdFigure(server) && allWithin;
  return allWithin;
}

// Keeps the clients busy on the read routes until the time is up, while a sampler thread watches
// the server's memory. It passes when no request failed and memory grew no more than the limit
// after the warm-up.
bool soak(Server &server, int clients, int seconds, double growthLimitMb) {
  auto http = server.client();
  // The account needs at least one batch: the card pages built from this list are later picked by
  // a remainder of their number.
  const Json batches = Json::parse(http->Get(kApi + "/batches")->body)["data"];
  std::vector<std::string> cardPages;
  for (const auto &b : batches)
    for (int page = 1; page <= 3; ++page)
      cardPages.push_back(kApi + "/batches/" + b["batch_number"].get<std::string>() +
                          "/cards?page=" + std::to_string(page));
  // The last entry is a marker and not a path; the clients replace it with one of the card pages.
  const std::vector<std::string> routes = {kApi + "/dashboard",
                                           kApi + "/batches",
                                           kApi + "/services",
                                           kApi + "/routers",
                                           kApi + "/remote-devices",
                                           kApi + "/print-settings",
                                           "cards"};

  const double atStart = server.memoryMb("VmRSS:");
  // A fifth of the run, at least one second: 60 s gives 12 s. Growth is measured from there, so
  // memory the server takes up while it settles is not held against it.
  const auto warmUp = std::chrono::seconds(std::max(1, seconds / 5));
  // Fixed before the clients connect, so their handshakes use up part of the time.
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  std::atomic<bool> warmSampled{false};
  // Only the sampler thread writes these once it runs, and they are read after it is joined, so
  // they need no lock.
  double afterWarmUp = 0, highest = atStart;
  std::thread sampler([&] {
    const auto t0 = Clock::now();
    while (Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      const double now = server.memoryMb("VmRSS:");
      highest = std::max(highest, now);
      // The first sample at or after the end of the warm-up becomes the baseline, and later ones
      // leave it alone.
      if (!warmSampled && Clock::now() - t0 >= warmUp) {
        afterWarmUp = now;
        warmSampled = true;
      }
    }
  });
  // Atomic because all clients count here at once.
  std::vector<std::atomic<long long>> perRoute(routes.size());
  const LoadResult load = runClients(
      server, clients, kApi + "/batches",
      [&](httplib::SSLClient &c, int client, long long n, bool &ok) {
        if (Clock::now() >= end)
          return false;
        // Clients start on different routes and each goes through all seven in turn: client 0
        // begins with the dashboard, client 6 with the cards.
        const size_t which = static_cast<size_t>(client + n) % routes.size();
        // Spreads the clients over the card pages: client 1 reaches the cards at n = 5 and, with
        // 30 pages, takes page index 12.
        const std::string &path =
            routes[which] == "cards"
                ? cardPages[static_cast<size_t>(client * 7 + n) % cardPages.size()]
                : routes[which];
        auto res = c.Get(path);
        ok = res && res->status == 200 && !res->body.empty();
        // The other routes must also begin with the success marker, as an error could arrive with
        // status 200; rfind from position 0 tests the start only.
        if (ok && routes[which] != kApi + "/remote-devices")
          ok = res->body.rfind("{\"success\":true", 0) == 0;
        if (!ok)
          std::fprintf(stderr, "failed: %s -> %d\n", path.c_str(), res ? res->status : 0);
        ++perRoute[which];
        return true;
      });
  // The sampler stops by itself at `end`; the join makes its last values readable here.
  sampler.join();
  // A very short run may end before the baseline was taken; growth then counts from the start.
  if (!warmSampled)
    afterWarmUp = atStart;
  const double atEnd = server.memoryMb("VmRSS:");
  // Negative when memory shrank, which passes, as only the upper limit is tested.
  const double growth = atEnd - afterWarmUp;
  const bool ok = load.errors == 0 && growth <= growthLimitMb;
  std::printf("soak: %d clients for %d s against 7 read routes: %lld requests (%.0f/s), "
              "%lld errors; p50 %.1f ms, p99 %.1f ms\n",
              clients, seconds, load.requests, static_cast<double>(load.requests) / load.seconds,
              load.errors, percentile(load.latencies, 0.5), percentile(load.latencies, 0.99));
  std::printf("soak: requests by route:");
  // The marker has no API prefix to cut off, so it is given a name of its own.
  for (size_t i = 0; i < routes.size(); ++i)
    std::printf(" %s %lld%s",
                routes[i] == "cards" ? "cards pages" : routes[i].c_str() + kApi.size(),
                perRoute[i].load(), i + 1 < routes.size() ? "," : "\n");
  std::printf("soak: server memory (RSS) %.1f MB at start, %.1f MB after %lld s of warm-up, "
              "%.1f MB at the end, %.1f MB at most; growth after warm-up %.1f MB (limit %.0f MB: "
              "%s)\n",
              atStart, afterWarmUp, static_cast<long long>(warmUp.count()), atEnd, highest, growth,
              growthLimitMb, verdict(ok));
  return ok;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QString program = QStringLiteral(HALCYTE_SERVER_EXE);
  int clients = 50, soakSeconds = 0;
  double growthLimitMb = 16;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but stands last matches no branch and ends in the usage text.
    // Exit code 2 marks a wrong command line, 1 a failed run.
    const bool hasValue = i + 1 < argc;
    if (arg == "--server" && hasValue)
      program = QString::fromLocal8Bit(argv[++i]);
    else if (arg == "--soak" && hasValue)
      soakSeconds = std::atoi(argv[++i]);
    else if (arg == "--clients" && hasValue)
      clients = std::atoi(argv[++i]);
    else if (arg == "--growth-limit" && hasValue)
      growthLimitMb = std::atof(argv[++i]);
    else {
      std::fprintf(stderr, "usage: halcyte-server-bench [--server PATH] [--clients N] "
                           "[--soak SECONDS] [--growth-limit MB]\n");
      return 2;
    }
  }
  // Text that is no number reads as 0, so a mistyped --clients is caught here.
  if (clients < 1 || clients > 500 || soakSeconds < 0) {
    std::fprintf(stderr, "--clients takes 1 to 500, --soak a number of seconds\n");
    return 2;
  }
  // Declared after the application object, so the process is also destroyed before it.
  Server server;
  if (!start(server, program)) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  // Without --soak, or with 0 seconds, the single figures are measured.
  const bool ok = soakSeconds > 0 ? soak(server, clients, soakSeconds, growthLimitMb)
                                  : figures(server, clients);
  server.process.terminate();
  // Gives the server ten seconds to end by itself; if it is still running then, the QProcess
  // destructor kills it.
  server.process.waitForFinished(10000);
  return ok ? 0 : 1;
}
