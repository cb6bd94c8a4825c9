// The client's side of bench/desk.py: the cards tab's search and CSV export as the client runs
// them, timed, on demand. The service's address and CA come from HALCYTE_BASE_URL and
// HALCYTE_CA_FILE; the token is kept in the desktop keyring (run it in bench/env.sh). Reads the
// user name and password from the first two lines of standard input, then one command a line:
//   login             sign in and read the batch list         -> "<ms> <ok>"
//   search NAME       find NAME across every batch             -> "<first result ms> <end ms>
//   <results>" floor             every page of every batch, one after another -> "<ms> <pages>" csv
//   BATCH PATH    write the batch's cards to PATH           -> "<ms> <peak RSS growth KiB> <ok>"
#include "core/api_service.h"
#include "core/platform/platform_services.h"
#include "core/records/batch_record.h"
#include "core/records/card_page.h"
#include "screens/cards/cards_tab.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <qcorotask.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The save dialog answers the path given with the command.
class ProbeDesktop : public PlatformServices {
public:
  QString savePath;
  void copyToClipboard(const QString &) override {}
  bool openUrl(const QUrl &) override { return false; }
  bool openFile(const QString &) override { return false; }
  QCoro::Task<std::optional<QString>> chooseSaveFile(QString, QString, QString) override {
    std::optional<QString> path = savePath;
    co_return path;
  }
  QCoro::Task<std::optional<QString>> chooseImageFile() override { co_return std::nullopt; }
};

long statusKiB(const char *field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
  return -1;
}

// Starts the peak resident size afresh from what is resident now.
void resetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly))
    refs.write("5");
}

bool spinUntil(const std::function<bool()> &done, int timeoutMs = 600000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done();
}

QCoro::Task<int> everyPageInTurn(QList<BatchRecord> batches) {
  int pages = 0;
  for (const BatchRecord &batch : batches) {
    for (qint64 page = 1;; ++page) {
      const ApiResult result = co_await ApiService::getBatchCards(batch.batchNumber, page);
      ++pages;
      if (!Results::isSuccess(result) || !CardPage::fromResult(result).hasNextPage)
        break;
    }
  }
  co_return pages;
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  ProbeDesktop desktop;
  PlatformServices::install(&desktop);
  std::string user;
  std::string password;
  if (!std::getline(std::cin, user) || !std::getline(std::cin, password))
    return 1;
  CardsTab tab;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    QElapsedTimer clock;
    clock.start();
    if (command == "login") {
      const ApiResult login = QCoro::waitFor(
          ApiService::login(QString::fromStdString(user), QString::fromStdString(password)));
      bool done = Results::isSuccess(login);
      if (done)
        QCoro::waitFor(ApiService::saveToken(
            QString::fromStdString(login["data"].value("token", std::string()))));
      QCoro::waitFor(tab._fetchBatches());
      done = done && tab.batchCount() > 0;
      std::printf("%.3f %d\n", double(clock.nsecsElapsed()) / 1e6, done ? 1 : 0);
    } else if (command == "search") {
      std::string name;
      words >> name;
      CardSearch *search = tab.search();
      double first = -1;
      QMetaObject::Connection found =
          QObject::connect(search, &CardSearch::resultCountChanged, search, [&] {
            if (first < 0 && search->resultCount() > 0)
              first = double(clock.nsecsElapsed()) / 1e6;
          });
      clock.restart();
      search->search(QString::fromStdString(name));
      spinUntil([&] { return !search->running(); });
      const double end = double(clock.nsecsElapsed()) / 1e6;
      QObject::disconnect(found);
      std::printf("%.3f %.3f %d\n", first, end, search->resultCount());
    } else if (command == "floor") {
      QList<BatchRecord> batches;
      for (int i = 0; i < tab.batchCount(); ++i)
        batches << tab.tileAt(i)->batch();
      clock.restart();
      const int pages = QCoro::waitFor(everyPageInTurn(batches));
      std::printf("%.3f %d\n", double(clock.nsecsElapsed()) / 1e6, pages);
    } else if (command == "csv") {
      std::string batchNumber;
      std::string path;
      words >> batchNumber >> path;
      BatchExpansionTile *tile = nullptr;
      for (int i = 0; i < tab.batchCount(); ++i)
        if (tab.tileAt(i)->batchNumber() == QString::fromStdString(batchNumber))
          tile = tab.tileAt(i);
      desktop.savePath = QString::fromStdString(path);
      bool saved = false;
      QObject::connect(tab.csvExport(), &CardsCsvExport::saved, &tab, [&] { saved = true; });
      resetPeak();
      const long before = statusKiB("VmRSS:");
      clock.restart();
      if (tile)
        QCoro::waitFor(tab.csvExport()->_exportBatch(tile->batch()));
      const double ms = double(clock.nsecsElapsed()) / 1e6;
      std::printf("%.3f %ld %d\n", ms, statusKiB("VmHWM:") - before, saved ? 1 : 0);
    } else {
      std::printf("unknown\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
