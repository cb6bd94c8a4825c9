// The client's side of bench/requests.py: ApiService calls as the client makes them, timed, on
// demand (the token kept in the desktop keyring included: run it in a session with one, as
// bench/env.sh gives). The service's address and CA come from HALCYTE_BASE_URL and
// HALCYTE_CA_FILE. Reads the user name and password from the first two lines of standard input,
// then one command a line, and answers each with one line:
//   prepare      open the service's connections ahead, as the sign-in screen may while the
//                operator types, and wait a second          -> "<ms> <ok>"
//   login        sign in                                     -> "<ms> <ok>"
//   tabs         every tab's first fetch, as after sign-in   -> "<ms> <ok>"
//   get          one getBatches                              -> "<ms> <ok>"
//   generate N   a batch of N cards, waited for until listed -> "<batch number>"
#include "core/api_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <qcorotask.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

using json = nlohmann::ordered_json;

namespace {

bool ok(const ApiResult &result) {
  return result.is_object() && result.value("success", false);
}

// The dashboard, cards and services tabs fetch side by side with the remote-devices tab, which
// asks for its routers once its devices are in.
QCoro::Task<bool> everyTab() {
  auto dashboard = ApiService::getDashboardStats();
  auto batches = ApiService::getBatches();
  auto services = ApiService::getServices();
  const json devices = co_await ApiService::getRemoteDevices();
  const bool routers = ok(co_await ApiService::getRouters());
  const bool rest = ok(co_await dashboard) & ok(co_await batches) & ok(co_await services);
  co_return routers &&rest &&devices.is_array();
}

QCoro::Task<std::string> generate(int count) {
  const ApiResult services = co_await ApiService::getServices();
  const ApiResult routers = co_await ApiService::getRouters();
  json order = {{"count", count},
                {"service_id", services["data"][0]["id"]},
                {"router_id", routers["data"][0]["id"]},
                {"username_length", 8},
                {"password_length", 4},
                {"username_type", "numbers"},
                {"is_username_only", false},
                {"prefix", ""}};
  const ApiResult accepted = co_await ApiService::generateCards(order);
  if (!ok(accepted)) {
    std::fprintf(stderr, "generate: %s\n", accepted.dump().c_str());
    co_return std::string("-");
  }
  co_return accepted["data"].value("batch_number", std::string("-"));
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  std::string user;
  std::string password;
  if (!std::getline(std::cin, user) || !std::getline(std::cin, password))
    return 1;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    if (command == "prepare") {
      ApiService::prepareConnections();
      QTimer::singleShot(1000, &app, &QCoreApplication::quit);
      app.exec();
      done = true;
    } else if (command == "login") {
      done = ok(QCoro::waitFor(
          ApiService::login(QString::fromStdString(user), QString::fromStdString(password))));
    } else if (command == "tabs") {
      done = QCoro::waitFor(everyTab());
    } else if (command == "get") {
      done = ok(QCoro::waitFor(ApiService::getBatches()));
    } else if (command == "generate") {
      int count = 0;
      words >> count;
      const std::string batch = QCoro::waitFor(generate(count));
      std::printf("%s\n", batch.c_str());
      std::fflush(stdout);
      continue;
    }
    std::printf("%.3f %d\n", double(clock.nsecsElapsed()) / 1e6, done ? 1 : 0);
    std::fflush(stdout);
  }
  return 0;
}
