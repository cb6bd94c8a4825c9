// The cost of one printed card: its fourteen commands encoded as ESC/POS, with the Arabic label
// lines drawn into raster images. Targets: at most 5 ms and 8 KiB per card, so that a card
// crosses a 20 KB/s serial link in under half a second.
#include "core/build_settings.h"
#include "core/printer/escpos_encoder.h"
#include "core/printer_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void reportBytes(benchmark::State &state, qsizetype bytes) {
  state.counters["bytes_per_card"] = double(bytes);
}

// The usual card: a Latin plan name, a user name and a password; the two Arabic labels are
// drawn once and then reused.
void BM_CardLatinPlan(benchmark::State &state) {
  qsizetype bytes = 0;
  for (auto _ : state) {
    const QByteArray card = EscPos::encode(
        PrinterService::cardLayout(QStringLiteral("Gold 1GB 30 days"), QStringLiteral("u8462913"),
                                   QStringLiteral("p5517"), false),
        BuildSettings::printerDots);
    bytes = card.size();
    benchmark::DoNotOptimize(card.constData());
  }
  reportBytes(state, bytes);
}
BENCHMARK(BM_CardLatinPlan)->Unit(benchmark::kMillisecond);

// An Arabic plan name, drawn afresh every time at the largest size: one line, or a name too
// long for one line at double width.
void BM_CardArabicPlanUncached(benchmark::State &state) {
  const QString pattern =
      state.range(0) == 1 ? QStringLiteral("باقة %1 جيجا") : QStringLiteral("باقة شهرية %1 جيجا");
  qsizetype bytes = 0;
  int serial = 0;
  for (auto _ : state) {
    const QString plan = pattern.arg(++serial % 90 + 10);
    const QByteArray card =
        EscPos::encode(PrinterService::cardLayout(plan, QStringLiteral("u8462913"),
                                                  QStringLiteral("p5517"), false),
                       BuildSettings::printerDots);
    bytes = card.size();
    benchmark::DoNotOptimize(card.constData());
  }
  reportBytes(state, bytes);
}
BENCHMARK(BM_CardArabicPlanUncached)
    ->ArgName("lines")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// A user-name-only card on 80 mm paper.
void BM_CardWidePaperUsernameOnly(benchmark::State &state) {
  qsizetype bytes = 0;
  for (auto _ : state) {
    const QByteArray card =
        EscPos::encode(PrinterService::cardLayout(QStringLiteral("باقة يومية"),
                                                  QStringLiteral("u8462913"), QString(), true),
                       576);
    bytes = card.size();
    benchmark::DoNotOptimize(card.constData());
  }
  reportBytes(state, bytes);
}
BENCHMARK(BM_CardWidePaperUsernameOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  // Drawing text needs the font database of a GUI application, never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // The application prints with Cairo; so does the benchmark (fonts from the source tree).
  const QString fonts =
      QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../assets/fonts/cairo"));
  QDirIterator it(fonts, {QStringLiteral("*.woff")}, QDir::Files);
  while (it.hasNext())
    QFontDatabase::addApplicationFont(it.next());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
