// Figures of the stand-in service on this machine: a 5,000-card generation, its PDF sheet at
// 3 × 10, and GET /batches under 50 concurrent clients. Run: halcyte-server-bench [server path]
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

struct Server {
  QTemporaryDir dir;
  QProcess process;
  int port = 0;

  std::unique_ptr<httplib::SSLClient> client() const {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    c->set_ca_cert_path((dir.path() + "/cert.pem").toStdString().c_str());
    c->enable_server_certificate_verification(true);
    c->set_read_timeout(300, 0);
    return c;
  }
};

bool start(Server &server, const QString &program) {
  const QString dir = server.dir.path();
  QProcess openssl;
  openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                            dir + "/key.pem", "-out", dir + "/cert.pem", "-days", "1", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
    return false;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("HALCYTE_DEMO_PASSWORD", "bench-password");
  server.process.setProcessEnvironment(env);
  server.process.start(program, {"--listen", "127.0.0.1:0", "--data", dir + "/data", "--tls-cert",
                                 dir + "/cert.pem", "--tls-key", dir + "/key.pem", "--seed-demo",
                                 "--quiet", "--threads", "64"});
  if (!server.process.waitForReadyRead(30000))
    return false;
  const QByteArray line = server.process.readLine().trimmed();
  server.port = line.mid(line.lastIndexOf(':') + 1).toInt();
  return server.port > 0;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QString program =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(HALCYTE_SERVER_EXE);
  Server server;
  if (!start(server, program)) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  auto http = server.client();
  auto login = http->Post("/api/mobile/v1/login",
                          R"({"username":"demo","password":"bench-password"})", "application/json");
  const std::string token = Json::parse(login->body)["data"]["token"];
  const httplib::Headers auth = {{"Authorization", "Bearer " + token}};

  // Generation: from the accepted order until the batch is listed whole.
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
    auto answer =
        http->Post("/api/mobile/v1/cards/generate", auth, order.dump(), "application/json");
    batch = Json::parse(answer->body)["data"]["batch_number"];
    const double accepted = msSince(t0);
    for (;;) {
      auto list = http->Get("/api/mobile/v1/batches", auth);
      if (list->body.find(batch) != std::string::npos)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    generation.push_back(msSince(t0));
    std::printf("generate 5000 cards: accepted in %.1f ms, listed after %.1f ms\n", accepted,
                generation.back());
  }
  std::printf("generate 5000 cards: median %.1f ms\n\n", percentile(generation, 0.5));

  for (int run = 0; run < 3; ++run) {
    const auto t0 = Clock::now();
    auto pdf = http->Get(
        ("/api/mobile/v1/batches/" + batch + "/pdf?token=" + token + "&columns=3&rows=10").c_str());
    std::printf("PDF of 5000 cards at 3 x 10 (167 pages): %.0f ms, %.1f MB, status %d\n",
                msSince(t0), static_cast<double>(pdf->body.size()) / 1e6, pdf->status);
  }

  // 50 clients, each on its own kept-alive connection, asking for the batch list.
  constexpr int clients = 50, perClient = 40;
  std::vector<std::vector<double>> latencies(clients);
  std::atomic<int> failures{0};
  const auto t0 = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      auto own = server.client();
      own->set_keep_alive(true);
      for (int i = 0; i < perClient; ++i) {
        const auto start = Clock::now();
        auto res = own->Get("/api/mobile/v1/batches", auth);
        if (!res || res->status != 200)
          ++failures;
        latencies[static_cast<size_t>(c)].push_back(msSince(start));
      }
    });
  for (auto &t : threads)
    t.join();
  const double total = msSince(t0);
  std::vector<double> all;
  for (const auto &l : latencies)
    all.insert(all.end(), l.begin(), l.end());
  std::printf("\nGET /batches, %d clients x %d requests: %.0f requests/s, p50 %.1f ms, "
              "p95 %.1f ms, p99 %.1f ms, %d failed\n",
              clients, perClient, all.size() / (total / 1000.0), percentile(all, 0.5),
              percentile(all, 0.95), percentile(all, 0.99), failures.load());

  server.process.terminate();
  server.process.waitForFinished(10000);
  return failures == 0 ? 0 : 1;
}
