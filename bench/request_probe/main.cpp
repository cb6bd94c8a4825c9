// One side of the request-overhead figure: ApiService::getBatches as the client makes it, on
// demand, the token kept in the desktop keyring included (run it in a session with one, as
// bench/env.sh gives). Signs in with the user name and password on the first two lines of
// standard input (the service's address and CA come from HALCYTE_BASE_URL and HALCYTE_CA_FILE),
// then, for each further line, makes two getBatches straight after each other and prints
// "<first ms> <second ms> <success>": the first comes after a pause (caches cold), the second
// is measured the way curl measures its second transfer on a kept connection.
#include "core/api_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <qcorotask.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  std::string user;
  std::string password;
  if (!std::getline(std::cin, user) || !std::getline(std::cin, password))
    return 1;
  const ApiResult login = QCoro::waitFor(
      ApiService::login(QString::fromStdString(user), QString::fromStdString(password)));
  if (!login.value("success", false)) {
    std::fprintf(stderr, "sign-in failed\n");
    return 1;
  }
  std::string line;
  const auto timed = [](bool &ok) {
    QElapsedTimer clock;
    clock.start();
    const ApiResult result = QCoro::waitFor(ApiService::getBatches());
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    ok = result.value("success", false);
    if (!ok)
      std::fprintf(stderr, "getBatches: %s\n", result.value("message", std::string()).c_str());
    return ms;
  };
  while (std::getline(std::cin, line)) {
    bool firstOk = false;
    bool secondOk = false;
    const double first = timed(firstOk);
    const double second = timed(secondOk);
    std::printf("%.3f %.3f %d\n", first, second, firstOk && secondOk ? 1 : 0);
    std::fflush(stdout);
  }
  return 0;
}
