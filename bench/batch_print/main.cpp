// The client's side of the batch printing figures (bench/printing.py drives it):
//
//   halcyte-batch-print-probe --encode N
//       encodes N distinct cards as the batch printer does and prints "encode cards N seconds S"
//   halcyte-batch-print-probe --printer HOST:PORT --cards N [--per-page P]
//       prints a batch of N cards, fetched from a loopback server a page at a time, on the
//       network printer at HOST:PORT, and prints "rss start-kib K peak-kib P" where start is the
//       resident size once the first page is printed and peak the highest seen after it.
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/build_settings.h"
#include "core/printer/escpos_encoder.h"
#include "core/printer/network_printers.h"
#include "core/printer/thermal_printer.h"
#include "core/printer_service.h"
#include "core/secure_store.h"
#include "screens/cards/cards_batch_printer.h"
#include "support/test_http_server.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

namespace {
long rssKib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return 0;
}

QByteArray page(int number, int perPage, int cards) {
  QByteArray body = R"({"success":true,"data":{"data":[)";
  const int first = (number - 1) * perPage + 1;
  for (int card = first; card < first + perPage && card <= cards; ++card) {
    if (card > first)
      body += ',';
    body += QStringLiteral(R"({"username":"u%1","password":"p%2","status":"new"})")
                .arg(card, 7, 10, QLatin1Char('0'))
                .arg(card * 7919 % 100000)
                .toUtf8();
  }
  body += number * perPage < cards ? R"(],"next_page_url":"x"}})" : R"(],"next_page_url":null}})";
  return body;
}

int encode(int count) {
  QElapsedTimer clock;
  clock.start();
  qsizetype bytes = 0;
  for (int card = 1; card <= count; ++card)
    bytes += EscPos::encode(PrinterService::cardLayout(
                                QStringLiteral("Gold 1GB 30 days"),
                                QStringLiteral("u%1").arg(card, 7, 10, QLatin1Char('0')),
                                QStringLiteral("p%1").arg(card), false),
                            BuildSettings::printerDots)
                 .size();
  std::printf("encode cards %d seconds %.6f bytes %lld\n", count, clock.nsecsElapsed() / 1e9,
              static_cast<long long>(bytes));
  return 0;
}
} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  QCommandLineOption encodeOption(QStringLiteral("encode"), QStringLiteral("Cards to encode."),
                                  QStringLiteral("N"));
  QCommandLineOption printerOption(QStringLiteral("printer"), QStringLiteral("host:port"),
                                   QStringLiteral("ADDRESS"));
  QCommandLineOption cardsOption(QStringLiteral("cards"), QStringLiteral("Cards in the batch."),
                                 QStringLiteral("N"), QStringLiteral("5000"));
  QCommandLineOption perPageOption(QStringLiteral("per-page"), QStringLiteral("Cards a page."),
                                   QStringLiteral("N"), QStringLiteral("50"));
  parser.addOptions({encodeOption, printerOption, cardsOption, perPageOption});
  parser.process(app);
  if (parser.isSet(encodeOption))
    return encode(parser.value(encodeOption).toInt());

  const int cards = parser.value(cardsOption).toInt();
  const int perPage = parser.value(perPageOption).toInt();
  SecureStore::useMemoryBackend();
  TestHttpServer server;
  if (!server.listen())
    return 1;
  ApiConfig::overrideBaseUrl(server.baseUrl());
  int served = 0;
  // Pages are made as they are asked for, so the server holds none ahead of the client.
  QObject::connect(&server, &TestHttpServer::requestReceived, &server, [&] {
    server.enqueue(ScriptedResponse::json(200, page(++served + 1, perPage, cards)));
  });
  server.enqueue(ScriptedResponse::json(200, page(1, perPage, cards)));

  long start = 0;
  long peak = 0;
  int exitCode = 2;
  auto run = [&]() -> QCoro::Task<> {
    co_await ApiService::saveToken(QStringLiteral("t"));
    co_await PrinterService::connect(NetworkPrinters::fromAddress(parser.value(printerOption)));
    auto *batch = new CardsBatchPrinter(&app);
    batch->setBatch(QStringLiteral("B"), QStringLiteral("Gold 1GB 30 days"), cards);
    QObject::connect(batch, &CardsBatchPrinter::progressChanged, &app, [&, batch] {
      const long rss = rssKib();
      if (batch->printed() == perPage)
        start = rss;
      if (batch->printed() > perPage)
        peak = std::max(peak, rss);
    });
    QObject::connect(batch, &CardsBatchPrinter::stateChanged, &app, [&, batch] {
      if (batch->busy() || batch->state() == CardsBatchPrinter::State::Idle)
        return;
      exitCode =
          batch->state() == CardsBatchPrinter::State::Finished && batch->printed() == cards ? 0 : 3;
      std::printf("rss start-kib %ld peak-kib %ld printed %d\n", start, peak, batch->printed());
      app.exit(exitCode);
    });
    batch->start(QStringLiteral("1"), QString::number(cards));
  };
  QTimer::singleShot(0, &app, [&] {
    auto t = run();
    (void)t;
  });
  app.exec();
  return exitCode;
}
