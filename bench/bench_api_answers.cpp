// The cost of turning the two biggest answers into what a screen shows: the dashboard of a large
// account and a full page of cards.
#include "core/api/decoding.h"
#include "core/records/card_page.h"
#include "core/records/dashboard_stats.h"

#include <benchmark/benchmark.h>

namespace {

using json = nlohmann::ordered_json;

// A dashboard answer of an account with `routers` routers and `points` chart points.
QByteArray dashboardAnswer(int routers, int points) {
  json data = json::object();
  data["manager_name"] = "مدير الشبكة";
  data["package_expires_at"] = "2025-12-31 23:59:00";
  data["max_users"] = 0;
  json stats = json::object();
  stats["hotspot_active"] = 1534;
  stats["total_cards_sold"] = 982341;
  stats["active_cards_count"] = 20311;
  stats["today_profit"] = 12500.5;
  stats["month_profit"] = 385000.0;
  stats["today_data_gb"] = 312.75;
  stats["month_data_gb"] = 9821.125;
  stats["currency"] = "ج.س";
  json chart = json::array();
  // Profit climbs by 37.5 a point from 1000, so with 30 points the last one is day 2025-06-30 with
  // a profit of 2087.5.
  for (int i = 0; i < points; ++i)
    chart.push_back({{"day", "2025-06-" + std::to_string(i + 1)}, {"profit", 1000.0 + i * 37.5}});
  stats["chart_data"] = chart;
  data["stats"] = stats;
  json list = json::array();
  // Every seventh router, from the first on, is marked failed. The address splits the index by 250
  // so that its last part stays below 250: index 1199 gives 10.8.4.199.
  for (int i = 0; i < routers; ++i)
    list.push_back({{"id", i + 1},
                    {"name", "راوتر الفرع " + std::to_string(i + 1)},
                    {"sync_status", i % 7 == 0 ? "failed" : "synced"},
                    {"cards_count", 250 + i},
                    {"winbox_port", 20000 + i},
                    {"ip", "10.8." + std::to_string(i / 250) + "." + std::to_string(i % 250)}});
  data["routers"] = list;
  return QByteArray::fromStdString(json{{"success", true}, {"data", data}}.dump());
}

// A batch cards answer holding `cards` cards.
QByteArray cardPageAnswer(int cards) {
  json list = json::array();
  // Card 0, 3, 6 and so on are used, the others active. is_username_only is the number 0 or 1
  // here, not a JSON boolean.
  for (int i = 0; i < cards; ++i)
    list.push_back({{"id", 100000 + i},
                    {"username", "u" + std::to_string(48213000 + i)},
                    {"password", std::to_string(7300 + i)},
                    {"status", i % 3 ? "active" : "used"},
                    {"is_username_only", i % 2},
                    {"created_at", "2025-06-01T10:00:00.000000Z"}});
  // The envelope describes the first of ten pages: 500 cards give a total of 5000, and
  // next_page_url is set because more would follow.
  json page = {{"current_page", 1},
               {"data", list},
               {"next_page_url", "https://api.example/api/mobile/v1/batches/B-1/cards?page=2"},
               {"per_page", cards},
               {"total", cards * 10}};
  return QByteArray::fromStdString(json{{"success", true}, {"data", page}}.dump());
}

void BM_DashboardDecodeAndParse(benchmark::State &state) {
  // The answer is built once, before the loop, so making it is not part of the measured time.
  const QByteArray body = dashboardAnswer(1200, 30);
  for (auto _ : state) {
    ApiResult result = Decoding::parseObject(Decoding::charsetDecode("application/json", body));
    benchmark::DoNotOptimize(result);
  }
  // The product is the bytes decoded over the whole run, from which the library works out a
  // throughput.
  state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
  state.counters["answer_kB"] = double(body.size()) / 1024.0;
}
BENCHMARK(BM_DashboardDecodeAndParse)->Unit(benchmark::kMillisecond);

void BM_DashboardToRecord(benchmark::State &state) {
  const QByteArray body = dashboardAnswer(1200, 30);
  // Decoding and parsing are repeated inside the loop, so the cost of building the record alone is
  // roughly this figure less that of BM_DashboardDecodeAndParse.
  for (auto _ : state) {
    const ApiResult result =
        Decoding::parseObject(Decoding::charsetDecode("application/json", body));
    auto stats = DashboardStats::fromData(result.at("data"));
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK(BM_DashboardToRecord)->Unit(benchmark::kMillisecond);

void BM_CardPageDecodeAndParse(benchmark::State &state) {
  const QByteArray body = cardPageAnswer(500);
  for (auto _ : state) {
    ApiResult result = Decoding::parseObject(Decoding::charsetDecode("application/json", body));
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
  state.counters["answer_kB"] = double(body.size()) / 1024.0;
}
BENCHMARK(BM_CardPageDecodeAndParse)->Unit(benchmark::kMillisecond);

void BM_CardPageToRecords(benchmark::State &state) {
  const QByteArray body = cardPageAnswer(500);
  for (auto _ : state) {
    const ApiResult result =
        Decoding::parseObject(Decoding::charsetDecode("application/json", body));
    // fromResult takes the whole answer, envelope included, whereas DashboardStats::fromData is
    // handed only the value under "data".
    CardPage page = CardPage::fromResult(result);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_CardPageToRecords)->Unit(benchmark::kMillisecond);

} // namespace

// The generated main creates no Qt application object, so nothing measured here may depend on one.
BENCHMARK_MAIN();
