#include "app/service.h"
#include "app/settings.h"
#include "render/fonts.h"
#include "seed/demo_seed.h"
#include "seed/simulator.h"
#include "store/secrets.h"

#include <sys/stat.h>

#include <QGuiApplication>
#include <QTimer>

#ifdef HALCYTE_TEST_CLOCK
#include "app/clock.h"

#include <iostream>
#include <thread>
#endif

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<int> g_signal{0};

// A signal handler may do very little, so it just stores the number and leaves the quitting to the
// timer in main.
void onSignal(int signal) {
  g_signal = signal;
}

std::string environment(const char *name, const char *fallback) {
  const char *value = std::getenv(name);
  // A variable that is set but empty counts as missing.
  return value && *value ? value : fallback;
}

} // namespace

int main(int argc, char **argv) {
  const auto parsed = halcyte::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.help) {
    std::fputs(halcyte::usage().c_str(), stdout);
    return 0;
  }
  if (!parsed.settings) {
    std::fprintf(stderr, "halcyte-server: %s\n%s", parsed.error.c_str(), halcyte::usage().c_str());
    return 2;
  }
  const halcyte::ServerSettings &settings = *parsed.settings;
#ifdef HALCYTE_TEST_CLOCK
  halcyte::clock::stop();
#endif
  // Everything this service writes (database, pictures, pages) is for its own user alone.
  ::umask(077);

  // PDF sheets are painted with Qt, which needs a GUI application but no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    halcyte::store::initSecrets();
    if (!settings.fontsDir.empty() &&
        halcyte::render::loadFonts(QString::fromStdString(settings.fontsDir)) == 0)
      std::fprintf(stderr, "no card fonts found in %s; using the platform's fonts\n",
                   settings.fontsDir.c_str());
    else
      std::fprintf(stderr, "card fonts: %s, %s\n", qPrintable(halcyte::render::labelFamily()),
                   qPrintable(halcyte::render::valueFamily()));

    halcyte::Service service(settings);
    if (settings.seedDemo) {
      const std::string user = environment("HALCYTE_DEMO_USER", "demo");
      const std::string password = environment("HALCYTE_DEMO_PASSWORD", "");
      if (password.empty()) {
        std::fprintf(stderr, "halcyte-server: --seed-demo needs HALCYTE_DEMO_PASSWORD\n");
        return 2;
      }
      const auto outcome = halcyte::seedDemo(service.database(), settings, user, password);
      std::fprintf(stderr, "demo account %s: %s\n", user.c_str(),
                   outcome == halcyte::SeedOutcome::Created           ? "created"
                   : outcome == halcyte::SeedOutcome::PasswordUpdated ? "password updated"
                                                                      : "unchanged");
    }

    const int port = service.bind();
    std::printf("listening on %s://%s:%d\n", settings.tls() ? "https" : "http",
                settings.host.c_str(), port);
    std::fflush(stdout);
    service.start();
#ifdef HALCYTE_TEST_CLOCK
    // The test build's clock: each line "advance T" on standard input moves the service's time on
    // by T and is confirmed on standard output. Nothing else reads standard input.
    std::thread([] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::chrono::milliseconds by{};
        if (line.rfind("advance ", 0) == 0 && halcyte::readDuration(line.substr(8), by)) {
          halcyte::clock::advance(by);
          std::printf("advanced %s\n", line.substr(8).c_str());
        } else {
          std::printf("not understood: %s\n", line.c_str());
        }
        std::fflush(stdout);
      }
    }).detach();
#endif

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (g_signal != 0)
        app.quit();
    });
    watch.start(100);

    QTimer traffic;
    if (settings.simulate) {
      QObject::connect(&traffic, &QTimer::timeout, [&] {
        try {
          auto db = service.database().acquire();
          halcyte::simulateTick(*db);
        } catch (const std::exception &error) {
          std::fprintf(stderr, "simulation step skipped: %s\n", error.what());
        }
      });
      traffic.start(3000);
    }

    app.exec();
    service.stop();
    std::fprintf(stderr, "stopped\n");
    return 0;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "halcyte-server: %s\n", error.what());
    return 1;
  }
}
