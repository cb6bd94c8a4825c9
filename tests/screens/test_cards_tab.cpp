// The cards tab against a scripted server: the batch list, deleting a batch, and what follows an
// accepted generation.
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/secure_store.h"
#include "screens/cards/cards_rows_model.h"
#include "screens/cards/cards_tab.h"
#include "support/test_http_server.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QByteArray kBatchesPath = "/api/mobile/v1/batches";
const QByteArray kDeletePath = "/api/mobile/v1/batches/delete";
const QByteArray kTwoBatches =
    R"({"success":true,"data":[{"batch_number":"B-1","created_at":"2024-05-01T08:30:00Z",)"
    R"("cards_count":50,"service":{"name":"ساعة"},"router":{"name":"R1"}},)"
    R"({"batch_number":"B-2","created_at":null,"cards_count":7,"service":null,"router":null}]})";
} // namespace

class CardsTabTest : public QObject {
  Q_OBJECT
  TestHttpServer m_server;
  NoticeCenter m_notices;

  std::unique_ptr<CardsTab> makeTab() {
    auto tab = std::make_unique<CardsTab>();
    tab->setNotices(&m_notices);
    return tab;
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QVERIFY(m_server.listen());
    ApiConfig::overrideBaseUrl(m_server.baseUrl());
  }
  void init() {
    awaitTask(ApiService::saveToken(QStringLiteral("t")));
    m_server.clear();
    m_notices.clearHistory();
  }

  void listShowsBatchesInServerOrder() {
    m_server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    auto tab = makeTab();
    QVERIFY(tab->loading()); // the first view is the progress indicator
    QCOMPARE(tab->batchCount(), 0);
    awaitTask(tab->_fetchBatches());
    QVERIFY(!tab->loading());
    QCOMPARE(tab->batchCount(), 2);
    QCOMPARE(tab->rows()->rowCount(), 2);
    QCOMPARE(tab->tileAt(0)->title(), QStringLiteral("ساعة [R1]"));
    QCOMPARE(tab->tileAt(0)->subtitle(), QStringLiteral("2024-05-01 08:30 | 50 كرت | روتر: R1"));
    QCOMPARE(tab->tileAt(1)->title(), QStringLiteral("باقة [روتر]"));
    QVERIFY(tab->tileAt(1)->subtitle().endsWith(QStringLiteral(" | 7 كرت | روتر: N/A")));
    QVERIFY(m_notices.history().isEmpty());
  }

  // A failed fetch shows the previous list again, its rows made anew and closed.
  void failedFetchKeepsPreviousList() {
    m_server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    auto tab = makeTab();
    awaitTask(tab->_fetchBatches());
    QPointer<BatchExpansionTile> first = tab->tileAt(0);
    m_server.enqueue(ScriptedResponse::json(200, R"({"success":true,"data":{"data":[]}})"));
    first->toggleExpanded();
    QTRY_VERIFY(!first->loading());

    m_server.route("GET", kBatchesPath, ScriptedResponse::text(500, "boom"));
    awaitTask(tab->_fetchBatches());
    QCOMPARE(tab->batchCount(), 2);
    QVERIFY(!tab->tileAt(0)->expanded());
    QTRY_VERIFY(!first);
    QCOMPARE(m_notices.history().size(), 1);
    QCOMPARE(m_notices.history()[0].text, QStringLiteral("فشل في جلب المجموعات: HTTP 500: boom"));
    QVERIFY(!m_notices.history()[0].color.isValid());
  }

  void emptyListAndMissingData_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("empty array") << QByteArray(R"({"success":true,"data":[]})");
    QTest::newRow("data null") << QByteArray(R"({"success":true,"data":null})");
    QTest::newRow("no data") << QByteArray(R"({"success":true})");
  }
  void emptyListAndMissingData() {
    QFETCH(QByteArray, answer);
    m_server.route("GET", kBatchesPath, ScriptedResponse::json(200, answer));
    auto tab = makeTab();
    awaitTask(tab->_fetchBatches());
    QCOMPARE(tab->batchCount(), 0);
    QCOMPARE(tab->rows()->rowCount(), 0);
    QVERIFY(m_notices.history().isEmpty());
  }

  void deleteConfirmedReloads() {
    m_server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    m_server.route("POST", kDeletePath, ScriptedResponse::json(200, R"({"success":true})"));
    auto tab = makeTab();
    awaitTask(tab->_fetchBatches());
    QSignalSpy asked(tab.get(), &CardsTab::deleteConfirmationRequested);
    tab->tileAt(1)->requestDelete();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toString(), "B-2");
    m_server.clear();
    m_server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    m_server.route("POST", kDeletePath, ScriptedResponse::json(200, R"({"success":true})"));

    tab->confirmDelete(QStringLiteral("B-2"), true);
    QVERIFY(m_server.waitForRequests(2));
    QCOMPARE(m_server.requests()[0].body, R"({"batch_number":"B-2"})");
    QCOMPARE(m_server.requests()[1].path, kBatchesPath);
    QCOMPARE(m_notices.history().size(), 1);
    QCOMPARE(m_notices.history()[0].text, QStringLiteral("تم الحذف بنجاح"));
    QCOMPARE(m_notices.history()[0].color, QColor("#69F0AE"));
    QTRY_VERIFY(!tab->loading());
  }

  void deleteCancelledSendsNothing() {
    auto tab = makeTab();
    tab->confirmDelete(QStringLiteral("B-1"), false);
    QTest::qWait(100);
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(m_notices.history().isEmpty());
  }

  void deleteRefusedKeepsRows() {
    m_server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    auto tab = makeTab();
    awaitTask(tab->_fetchBatches());
    BatchExpansionTile *row = tab->tileAt(0);
    m_server.clear();
    m_server.route("POST", kDeletePath, ScriptedResponse::text(500, "nope"));
    awaitTask(tab->_deleteBatch(QStringLiteral("B-1")));
    QTest::qWait(50);
    QCOMPARE(m_server.requests().size(), 1); // no reload
    QCOMPARE(tab->tileAt(0), row);
    QCOMPARE(m_notices.history().size(), 1);
    QCOMPARE(m_notices.history()[0].text, QStringLiteral("فشل الحذف: HTTP 500: nope"));
    QCOMPARE(m_notices.history()[0].color, QColor("#FF5252"));
  }

  // The sheet closes at once with the green notice; the list reloads 1.5 s later, although the
  // form and its sheet are long gone by then.
  void acceptedGenerationReloadsLater() {
    m_server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    m_server.route("GET", "/api/mobile/v1/services",
                   ScriptedResponse::json(200, R"({"success":true,"data":[{"id":3,"name":"s"}]})"));
    m_server.route("GET", "/api/mobile/v1/routers",
                   ScriptedResponse::json(200, R"({"success":true,"data":[{"id":4,"name":"r"}]})"));
    m_server.route("POST", "/api/mobile/v1/cards/generate",
                   ScriptedResponse::json(200, R"({"success":true,"message":"ok"})"));
    auto tab = makeTab();
    awaitTask(tab->_fetchBatches());
    QPointer<GenerateCardsForm> form = tab->_showGenerateCardsSheet();
    QTRY_VERIFY(!form->loading());
    QSignalSpy closed(form.data(), &GenerateCardsForm::closeRequested);
    m_server.clear();
    m_server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    m_server.route("POST", "/api/mobile/v1/cards/generate",
                   ScriptedResponse::json(200, R"({"success":true,"message":"ok"})"));

    QElapsedTimer clock;
    clock.start();
    awaitTask(form->_generate());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed[0][0].toBool(), true);
    QCOMPARE(m_notices.history().size(), 1);
    QCOMPARE(m_notices.history()[0].text, QStringLiteral("تم البدء في إنشاء المجموعات بنجاح.."));
    QCOMPARE(m_notices.history()[0].color, QColor("#69F0AE"));
    tab->releaseGenerateCardsForm(form);
    QTRY_VERIFY(!form);

    QVERIFY(m_server.waitForRequests(2, 4000));
    QVERIFY2(clock.elapsed() >= 1450, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_server.requests()[1].path, kBatchesPath);
  }

  // A sheet closed without an answer, or whose plans could not be loaded, says nothing.
  void sheetClosedWithoutAnswerIsSilent() {
    m_server.route("GET", "/api/mobile/v1/services", ScriptedResponse::text(500, "x"));
    m_server.route("GET", "/api/mobile/v1/routers",
                   ScriptedResponse::json(200, R"({"success":true,"data":[]})"));
    auto tab = makeTab();
    GenerateCardsForm *form = tab->_showGenerateCardsSheet();
    QSignalSpy closed(form, &GenerateCardsForm::closeRequested);
    QVERIFY(closed.wait(3000));
    QCOMPARE(closed[0][0].toBool(), false);
    QTest::qWait(1700);
    QVERIFY(m_notices.history().isEmpty());
    for (const RecordedRequest &request : m_server.requests())
      QVERIFY(request.path != kBatchesPath);
  }

  // A tab that goes away before its answer arrives drops it quietly.
  void answerAfterTabIsGoneIsDropped() {
    ScriptedResponse slow = ScriptedResponse::json(200, kTwoBatches);
    slow.delayMs = 200;
    m_server.route("GET", kBatchesPath, slow);
    auto tab = makeTab();
    tab->fetchBatches();
    QVERIFY(m_server.waitForRequests(1));
    tab.reset();
    QTest::qWait(400);
    QVERIFY(m_notices.history().isEmpty());
  }
};

QTEST_MAIN(CardsTabTest)
#include "test_cards_tab.moc"
