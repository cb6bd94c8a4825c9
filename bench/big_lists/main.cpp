// Big lists in the real views, drawn on a real window (run it under a display, e.g. through
// bench/env.sh):
//  - a dashboard of 1,200 routers: time from the answer leaving the server to the first frame
//    that shows it (target: at most 2 frames at 60 Hz), and the router cards alive;
//  - a batch of 5,000 cards loaded in 100 pages: the same time per page, and the card lines
//    alive, which must stay about a screenful.
// Prints a table line per figure: RESULT|figure|value|target|pass.
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/secure_store.h"
#include "screens/cards/cards_rows_model.h"
#include "screens/cards/cards_tab.h"
#include "screens/dashboard/dashboard_screen.h"
#include "support/test_http_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <qcorotask.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

// Pulls in the statically linked QML plugin; without a reference to it the linker may drop it, and
// importing Halcyte would then fail.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
using json = nlohmann::ordered_json;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRouters = 1200;
constexpr int kPageSize = 50;
// 100 pages of 50 make the 5,000 cards that the batch list answer in cardsFigures announces;
// change them together.
constexpr int kPages = 100;

// The monotonic clock does not jump when the wall clock is set, and its readings can be compared
// between the GUI and the render thread.
long long nowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// `serial` shifts the active count and every router's card count, so each timed run brings data
// that differs from what is on screen.
QByteArray dashboard(int routers, int serial) {
  json list = json::array();
  for (int i = 0; i < routers; ++i)
    list.push_back({{"name", "router-" + std::to_string(i)},
                    {"sync_status", i % 3 ? "synced" : "pending"},
                    {"cards_count", i * 7 + serial},
                    {"winbox_port", 8000 + i}});
  json stats = {
      {"hotspot_active", 5 + serial},
      {"total_cards_sold", 10},
      {"active_cards_count", 3},
      {"today_profit", 150},
      {"chart_data", json::parse(R"([{"day":"Mon","profit":40},{"day":"Sun","profit":80}])")}};
  json body = {{"success", true},
               {"data", {{"manager_name", "Bench"}, {"stats", stats}, {"routers", list}}}};
  return QByteArray::fromStdString(body.dump());
}

// Pages count from 1: page 2 holds user51 to user100. Only page kPages has a null next_page_url,
// which marks the end of the batch.
QByteArray cardsPage(int page) {
  json cards = json::array();
  for (int i = 0; i < kPageSize; ++i) {
    const int n = (page - 1) * kPageSize + i + 1;
    cards.push_back({{"username", "user" + std::to_string(n)},
                     {"password", "p" + std::to_string(n)},
                     {"status", "unused"}});
  }
  const json next = page < kPages ? json("more") : json();
  return QByteArray::fromStdString(
      json({{"success", true}, {"data", {{"data", cards}, {"next_page_url", next}}}}).dump());
}

// Walks the visual tree, not the QObject tree, because delegates hang below their view as child
// items. The starting item itself is not counted.
int countNamed(QQuickItem *item, const QString &name) {
  int found = 0;
  for (QQuickItem *child : item->childItems())
    found += (child->objectName() == name ? 1 : 0) + countNamed(child, name);
  return found;
}

// Counts the direct children of the list's contentItem, where a ListView keeps its live delegates.
// Children without a `kind` property, or with another kind of row, are left out. `list` must have
// a contentItem.
int cardLines(QQuickItem *list) {
  int lines = 0;
  const auto content = list->property("contentItem").value<QQuickItem *>();
  for (QQuickItem *child : content->childItems())
    if (child->property("kind").isValid() &&
        child->property("kind").toInt() == BatchRowsModel::Card)
      ++lines;
  return lines;
}

// Times from a request reaching the server (whose answer goes out at once, on this thread) to
// the end of the first frame drawn after `changed` fired.
class AnswerToFrame {
public:
  AnswerToFrame(QQuickWindow *window, TestHttpServer *server) {
    QObject::connect(server, &TestHttpServer::requestReceived, window,
                     [this] { m_requestNs = nowNs(); });
    // Synchronisation runs while the GUI thread waits, so a change seen here is in this frame.
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [this] {
          if (m_changed)
            m_inFrame = true;
        },
        Qt::DirectConnection);
    // With the threaded render loop this signal comes from the render thread, so the direct
    // connection takes the time at the swap itself, not when the GUI thread gets round to it.
    // Frames synchronised before the change are passed over, and only the first matching one is
    // kept.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
          if (m_inFrame && m_frameNs == 0)
            m_frameNs = nowNs();
        },
        Qt::DirectConnection);
  }
  // Before each request.
  void arm() {
    // m_inFrame is cleared before m_frameNs, so a swap that falls between the two cannot record an
    // old frame as the new one.
    m_requestNs = 0;
    m_changed = false;
    m_inFrame = false;
    m_frameNs = 0;
  }
  void changed() {
    // A change signalled before the request has reached the server cannot come from its answer, so
    // it is ignored.
    if (m_requestNs != 0)
      m_changed = true;
  }
  // Milliseconds, or a negative number when no frame came within `timeoutMs`.
  double wait(int timeoutMs = 5000) {
    // The server and the client both live on this thread, so the event loop has to be run here for
    // the answer to arrive at all. The 5 ms limit does not blur the figure, since both times are
    // taken in the signal handlers.
    QElapsedTimer clock;
    clock.start();
    while (m_frameNs == 0 && clock.elapsed() < timeoutMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return m_frameNs == 0 ? -1 : double(m_frameNs - m_requestNs) / 1e6;
  }

private:
  // Zero means "not yet" for both times. All four are atomic because the handlers connected
  // directly may run on the render thread while arm(), changed() and wait() run on the GUI thread.
  std::atomic<long long> m_requestNs{0};
  std::atomic<bool> m_changed{false};
  std::atomic<bool> m_inFrame{false};
  std::atomic<long long> m_frameNs{0};
};

// Sorts its own copy, so callers can still print the times in run order. Nine values give the one
// at index 4; an even count gives the upper of the middle two.
double median(QList<double> values) {
  std::sort(values.begin(), values.end());
  return values.isEmpty() ? -1 : values[values.size() / 2];
}

// A FAIL is only printed: it does not change the exit code, which reports whether the figures
// could be taken.
void result(const char *figure, const QString &value, const char *target, bool pass) {
  std::printf("RESULT|%s|%s|%s|%s\n", figure, qPrintable(value), target, pass ? "pass" : "FAIL");
  std::fflush(stdout);
}

bool dashboardFigures(TestHttpServer &server) {
  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/"));
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(460, 880);
  // The three-router answer has to be in place before the view loads, because the wait below
  // expects a first load that nobody here calls for. It also keeps building the screen out of the
  // timed runs.
  server.route("GET", "/api/mobile/v1/dashboard", ScriptedResponse::json(200, dashboard(3, 0)));
  view.setSource(QUrl(QStringLiteral("qrc:/Halcyte/screens/dashboard/DashboardScreenView.qml")));
  if (view.status() != QQuickView::Ready) {
    std::fprintf(stderr, "dashboard view: %s\n", qPrintable(view.errors().value(0).toString()));
    return false;
  }
  view.show();
  if (!QTest::qWaitForWindowExposed(&view))
    return false;
  auto *backend =
      view.rootObject()->findChild<DashboardScreen *>(QStringLiteral("dashboardBackend"));
  if (!backend || !QTest::qWaitFor([&] { return !backend->loading(); }, 10000))
    return false;
  QTest::qWait(1500); // the entrance animations

  AnswerToFrame timer(&view, &server);
  QObject::connect(backend, &DashboardScreen::dataChanged, &view, [&timer] { timer.changed(); });
  QList<double> times;
  for (int run = 0; run < 9; ++run) {
    server.route("GET", "/api/mobile/v1/dashboard",
                 ScriptedResponse::json(200, dashboard(kRouters, run + 1)));
    // Arming comes before fetch(), or the previous run's frame time would end the wait at once.
    timer.arm();
    backend->fetch();
    const double ms = timer.wait();
    if (ms < 0)
      return false;
    times.append(ms);
    QTest::qWait(300);
  }
  const double ms = median(times);
  std::printf("dashboard, %d routers, answer to frame (ms):", kRouters);
  for (double t : times)
    std::printf(" %.1f", t);
  std::printf("\n");
  result("dashboard 1,200 routers: answer to frame", QString::number(ms, 'f', 1) + " ms",
         "<= 33.3 ms (2 frames)", ms <= 2 * kFrameMs);
  // A count of zero fails as well: it would mean that no item carries the name, not that few cards
  // are alive.
  const int cards = countNamed(view.rootObject(), QStringLiteral("routerCard"));
  result("dashboard 1,200 routers: router cards alive", QString::number(cards), "< 30",
         cards > 0 && cards < 30);
  return true;
}

bool cardsFigures(TestHttpServer &server, QQmlEngine &engine) {
  server.clear();
  server.route("GET", "/api/mobile/v1/batches",
               ScriptedResponse::json(200, R"({"success":true,"data":[{"batch_number":"BIG",)"
                                           R"("cards_count":5000}]})"));
  // The answers are queued in page order and carry no path, so the pages must be asked for one
  // after another.
  for (int page = 1; page <= kPages; ++page)
    server.enqueue(ScriptedResponse::json(200, cardsPage(page)));
  QQuickWindow window;
  window.resize(460, 880);
  QQmlComponent component(&engine);
  component.setData("import Halcyte\nCardsTabView {}", QUrl(QStringLiteral("qrc:/cards.qml")));
  auto *view = qobject_cast<QQuickItem *>(component.create());
  if (!view) {
    std::fprintf(stderr, "cards view: %s\n", qPrintable(component.errorString()));
    return false;
  }
  // The parent item puts the view into the window's scene; the QObject parent set below makes the
  // window delete it.
  view->setParentItem(window.contentItem());
  view->setSize(QSizeF(460, 880));
  view->setParent(&window);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window))
    return false;
  auto *tab = view->property("backend").value<CardsTab *>();
  auto *list = view->findChild<QQuickItem *>(QStringLiteral("batchList"));
  if (!tab || !list || !QTest::qWaitFor([&] { return tab->batchCount() == 1; }, 10000))
    return false;
  BatchExpansionTile *tile = tab->tileAt(0);
  // Expanding the tile fetches page 1, which uses up the first queued answer and is not timed.
  tile->toggleExpanded();
  if (!QTest::qWaitFor([&] { return !tile->loading() && tile->cardCount() == kPageSize; }, 10000))
    return false;
  QTest::qWait(500);

  AnswerToFrame timer(&window, &server);
  QObject::connect(tile, &BatchExpansionTile::cardsAppended, &window,
                   [&timer] { timer.changed(); });
  QList<double> times;
  // Pages 2 to 100 give 99 timings. Each round also waits for loading to end, since the frame may
  // be drawn before the tile is ready for another fetch.
  for (int page = 2; page <= kPages; ++page) {
    timer.arm();
    tile->fetchCards();
    const double ms = timer.wait();
    if (ms < 0 || !QTest::qWaitFor([&] { return !tile->loading(); }, 5000))
      return false;
    times.append(ms);
  }
  const bool all = tile->cardCount() == kPages * kPageSize;
  const double ms = median(times);
  // The list cannot be empty here, as a failed page has already returned, so the iterator may be
  // dereferenced.
  const double worst = *std::max_element(times.cbegin(), times.cend());
  // There is no time limit for this figure; it passes when all 5,000 cards have arrived.
  result("batch 5,000 cards: page answer to frame, median", QString::number(ms, 'f', 1) + " ms",
         "report", all);
  std::printf("batch pages, answer to frame: median %.1f ms, slowest %.1f ms\n", ms, worst);
  const int atTop = cardLines(list);
  // positionViewAtEnd is a method of the QML ListView, so it is called by name. The pause after it
  // lets delegates be made and released before the second count.
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  QTest::qWait(500);
  const int atEnd = cardLines(list);
  result("batch 5,000 cards: card lines alive (top / end)",
         QStringLiteral("%1 / %2").arg(atTop).arg(atEnd), "< 60",
         all && atTop > 0 && atTop < 60 && atEnd > 0 && atEnd < 60);
  return true;
}
} // namespace

int main(int argc, char *argv[]) {
  // Qt Charts draws with the widgets' painting code, as in the client.
  QApplication app(argc, argv);
  // The style must be chosen before any QML that imports Qt Quick Controls is loaded.
  QQuickStyle::setStyle(QStringLiteral("Material"));
  // The memory store comes before saveToken, so the bench token stays out of the real store. The
  // base address can only be set once the server is listening.
  SecureStore::useMemoryBackend();
  TestHttpServer server;
  if (!server.listen())
    return 1;
  ApiConfig::overrideBaseUrl(server.baseUrl());
  QCoro::waitFor(ApiService::saveToken(QStringLiteral("bench")));
  if (!dashboardFigures(server)) {
    std::fprintf(stderr, "the dashboard figures could not be taken\n");
    return 1;
  }
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  if (!cardsFigures(server, engine)) {
    std::fprintf(stderr, "the batch figures could not be taken\n");
    return 1;
  }
  return 0;
}
