// The cards tab against a scripted server: the batch list, deleting a batch, and what follows an
// accepted generation.
#include "core/api_service.h"
#include "screens/cards/batch_expansion_tile.h"
#include "screens/cards/cards_rows_model.h"
#include "screens/cards/cards_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Used both to script the answer and to recognise a reload among the recorded requests.
const QByteArray kBatchesPath = "/api/mobile/v1/batches";
const QByteArray kDeletePath = "/api/mobile/v1/batches/delete";
// B-1 with its plan and router, B-2 with neither.
const QByteArray kTwoBatches = fixture(QStringLiteral("batches.json"));
} // namespace

// The tests mostly await the methods with a leading underscore, which return tasks, so the outcome
// can be checked on the next line. The plain versions only start the work, and the tests using
// those wait for a request or a state instead. Answers set with route() serve a path repeatedly,
// while enqueue() lines up single answers for requests such as a batch's cards. The fixture is
// reset before each test, so notices and requests are counted from zero.
class CardsTabTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() { m_fixture.reset(); }

  void listShowsBatchesInServerOrder() {
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    auto tab = m_fixture.make<CardsTab>();
    // Loading is already true before any fetch is started, so the view does not open on an empty
    // list.
    QVERIFY(tab->loading()); // the first view is the progress indicator
    QCOMPARE(tab->batchCount(), 0);
    awaitTask(tab->_fetchBatches());
    QVERIFY(!tab->loading());
    QCOMPARE(tab->batchCount(), 2);
    QCOMPARE(tab->rows()->rowCount(), 2);
    QCOMPARE(tab->tileAt(0)->title(), QStringLiteral("ساعة [R1]"));
    QCOMPARE(tab->tileAt(0)->subtitle(), QStringLiteral("2024-05-01 08:30 | 50 كرت | روتر: R1"));
    // The missing plan and router have their own words in the title, while the subtitle below
    // shows the missing router as N/A.
    QCOMPARE(tab->tileAt(1)->title(), QStringLiteral("باقة [روتر]"));
    QVERIFY(tab->tileAt(1)->subtitle().endsWith(QStringLiteral(" | 7 كرت | روتر: N/A")));
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // A wide window lists the batches as headers beside the batch opened last: closing that one
  // shows the one opened before it, and a reload starts with none chosen.
  void chosenBatchIsTheOneOpenedLast() {
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    const QByteArray oneCard = R"({"success":true,"data":{"data":[{"username":"u1",)"
                               R"("password":"p1","status":"new"}],"next_page_url":null}})";
    // One answer for each of the two tiles opened below. They are identical, so it does not matter
    // which tile's request arrives first.
    m_fixture.server.enqueue(ScriptedResponse::json(200, oneCard));
    m_fixture.server.enqueue(ScriptedResponse::json(200, oneCard));
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    BatchExpansionTile *first = tab->tileAt(0);
    BatchExpansionTile *second = tab->tileAt(1);
    QCOMPARE(tab->chosen(), nullptr);
    QCOMPARE(tab->chosenRows()->rowCount(), 0);

    QSignalSpy chosenChanged(tab.get(), &CardsTab::chosenChanged);
    first->toggleExpanded();
    QCOMPARE(tab->chosen(), first);
    second->toggleExpanded();
    QCOMPARE(tab->chosen(), second);
    // One signal per opened tile; the arrival of their cards must not add another.
    QCOMPARE(chosenChanged.size(), 2);
    // Both tiles load at the same time, so the row counts below hold only when both have their
    // card: two headers and two cards make the four rows of the full list.
    QTRY_VERIFY(first->cardCount() == 1 && second->cardCount() == 1);
    // Both open: the full list holds both bodies, the header list none, the chosen list the
    // second batch's header and card only.
    QCOMPARE(tab->rows()->rowCount(), 4);
    QCOMPARE(tab->headerRows()->rowCount(), 2);
    QCOMPARE(tab->chosenRows()->rowCount(), 2);
    // Asks the model anew on each call, so the same helper shows the tile before and after the
    // choice changes.
    const auto tileOf = [&](int row) {
      return tab->chosenRows()
          ->data(tab->chosenRows()->index(row), BatchRowsModel::TileRole)
          .value<BatchExpansionTile *>();
    };
    QCOMPARE(tileOf(0), second);
    QCOMPARE(tab->chosenRows()
                 ->data(tab->chosenRows()->index(1), BatchRowsModel::UsernameRole)
                 .toString(),
             QStringLiteral("u1"));
    for (int row = 0; row < 2; ++row)
      QCOMPARE(
          tab->headerRows()->data(tab->headerRows()->index(row), BatchRowsModel::KindRole).toInt(),
          int(BatchRowsModel::Header));

    // The first tile is still open, so the choice falls back to it; closing that one as well
    // leaves nothing chosen and the list empty.
    second->toggleExpanded();
    QCOMPARE(tab->chosen(), first);
    QCOMPARE(tileOf(0), first);
    first->toggleExpanded();
    QCOMPARE(tab->chosen(), nullptr);
    QCOMPARE(tab->chosenRows()->rowCount(), 0);

    first->toggleExpanded();
    QCOMPARE(tab->chosen(), first);
    // The reload happens while the first tile is open and chosen. Its rows are made anew, so the
    // choice must be dropped rather than point at the old tile.
    awaitTask(tab->_fetchBatches());
    QCOMPARE(tab->chosen(), nullptr);
    QCOMPARE(tab->chosenRows()->rowCount(), 0);
    QCOMPARE(tab->headerRows()->rowCount(), 2);
  }

  // A failed fetch shows the previous list again, its rows made anew and closed.
  void failedFetchKeepsPreviousList() {
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    // Guarded, because the next fetch replaces the tile; the pointer turning null shows that the
    // old one was really destroyed.
    QPointer<BatchExpansionTile> first = tab->tileAt(0);
    // Answers the card request that opening the tile sends, so that it is not left to the batch
    // route.
    m_fixture.server.enqueue(ScriptedResponse::json(200, R"({"success":true,"data":{"data":[]}})"));
    first->toggleExpanded();
    // The tile's own request must be over before the list route is changed, so that the only
    // failure left is that of the list.
    QTRY_VERIFY(!first->loading());

    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::text(500, "boom"));
    awaitTask(tab->_fetchBatches());
    QCOMPARE(tab->batchCount(), 2);
    // The old tile was open, so a closed one in its place shows that the row was rebuilt.
    QVERIFY(!tab->tileAt(0)->expanded());
    // Retried, as the old tile may only be deleted in a later turn of the event loop.
    QTRY_VERIFY(!first);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history()[0].text,
             QStringLiteral("فشل في جلب المجموعات: HTTP 500: boom"));
    // A failed fetch is told as plain information, unlike a refused delete, which is told as a
    // failure.
    QCOMPARE(m_fixture.notices.history()[0].kind, NoticeCenter::Kind::Info);
  }

  // An empty list, a null and a missing key must all end the same way: no rows and no notice.
  void emptyListAndMissingData_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("empty array") << QByteArray(R"({"success":true,"data":[]})");
    QTest::newRow("data null") << QByteArray(R"({"success":true,"data":null})");
    QTest::newRow("no data") << QByteArray(R"({"success":true})");
  }
  void emptyListAndMissingData() {
    QFETCH(QByteArray, answer);
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, answer));
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    QCOMPARE(tab->batchCount(), 0);
    QCOMPARE(tab->rows()->rowCount(), 0);
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  void deleteConfirmedReloads() {
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    m_fixture.server.route("POST", kDeletePath, ScriptedResponse::json(200, R"({"success":true})"));
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    tab->tileAt(1)->requestDelete();
    QVERIFY(tab->deleteQuestion()->isOpen());
    // Drops the requests recorded so far, so that index 0 below is the delete and index 1 the
    // reload. The routes are set again right after it and before the answer that triggers both
    // requests.
    m_fixture.server.clear();
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    m_fixture.server.route("POST", kDeletePath, ScriptedResponse::json(200, R"({"success":true})"));

    tab->deleteQuestion()->answer(true);
    // Two requests are expected from one confirmation: the delete, then the new list.
    QVERIFY(m_fixture.server.waitForRequests(2));
    // Row 1 of the list is B-2, so the body also shows that the question kept the batch it was
    // opened for.
    QCOMPARE(m_fixture.server.requests()[0].body, R"({"batch_number":"B-2"})");
    QCOMPARE(m_fixture.server.requests()[1].path, kBatchesPath);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history()[0].text, QStringLiteral("تم الحذف بنجاح"));
    QCOMPARE(m_fixture.notices.history()[0].kind, NoticeCenter::Kind::Success);
    // Lets the reload finish before the tab goes out of scope.
    QTRY_VERIFY(!tab->loading());
  }

  void deleteCancelledSendsNothing() {
    auto tab = m_fixture.make<CardsTab>();
    // Only opens the question; nothing is sent until it is answered, and a refusal must close it
    // without a request.
    tab->deleteBatch(QStringLiteral("B-1"));
    tab->deleteQuestion()->answer(false);
    QVERIFY(!tab->deleteQuestion()->isOpen());
    QVERIFY(m_fixture.afterEarlierRequests());
    QVERIFY(m_fixture.server.requests().isEmpty());
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  void deleteRefusedKeepsRows() {
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    BatchExpansionTile *row = tab->tileAt(0);
    // From here the request count covers the delete alone, and no list route remains to answer a
    // reload.
    m_fixture.server.clear();
    m_fixture.server.route("POST", kDeletePath, ScriptedResponse::text(500, "nope"));
    // Goes straight to the deletion and skips the question, which the tests above cover.
    awaitTask(tab->_deleteBatch(QStringLiteral("B-1")));
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(m_fixture.server.requests().size(), 1); // no reload
    // The same pointer, not just an equal row: after a refusal the list must not be rebuilt.
    QCOMPARE(tab->tileAt(0), row);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history()[0].text, QStringLiteral("فشل الحذف: HTTP 500: nope"));
    QCOMPARE(m_fixture.notices.history()[0].kind, NoticeCenter::Kind::Failure);
  }

  // The sheet closes at once with the green notice; the list reloads 1.5 s later, although the
  // form and its sheet are long gone by then.
  void acceptedGenerationReloadsLater() {
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    m_fixture.server.route(
        "GET", "/api/mobile/v1/services",
        ScriptedResponse::json(200, R"({"success":true,"data":[{"id":3,"name":"s"}]})"));
    m_fixture.server.route(
        "GET", "/api/mobile/v1/routers",
        ScriptedResponse::json(200, R"({"success":true,"data":[{"id":4,"name":"r"}]})"));
    m_fixture.server.route("POST", "/api/mobile/v1/cards/generate",
                           ScriptedResponse::json(200, R"({"success":true,"message":"ok"})"));
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    // Guarded, because the form is destroyed halfway through this test while the tab lives on.
    QPointer<GenerateCardsForm> form = tab->_showGenerateCardsSheet();
    // The form first loads its plans and routers, and generating needs both.
    QTRY_VERIFY(!form->loading());
    QSignalSpy closed(form.data(), &GenerateCardsForm::closeRequested);
    // Forgets the list, plan and router requests, so that the generation is request 0 and the
    // reload request 1.
    m_fixture.server.clear();
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, kTwoBatches));
    m_fixture.server.route("POST", "/api/mobile/v1/cards/generate",
                           ScriptedResponse::json(200, R"({"success":true,"message":"ok"})"));

    QElapsedTimer clock;
    // Started before the generation, so the time measured covers the whole delay and cannot come
    // out shorter than it.
    clock.start();
    awaitTask(form->_generate());
    QCOMPARE(closed.size(), 1);
    // The signal's argument tells an accepted generation (true) from a sheet that closed without
    // one (false).
    QCOMPARE(closed[0][0].toBool(), true);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history()[0].text,
             QStringLiteral("تم البدء في إنشاء المجموعات بنجاح.."));
    QCOMPARE(m_fixture.notices.history()[0].kind, NoticeCenter::Kind::Success);
    // The form is released and seen to be gone before the reload is due, so the request awaited
    // next cannot depend on it.
    tab->releaseGenerateCardsForm(form);
    QTRY_VERIFY(!form);

    // Up to 4 s leaves room for the 1.5 s delay on a slow machine.
    QVERIFY(m_fixture.server.waitForRequests(2, 4000));
    // Not before 1.5 s, less the 5 % by which Qt's coarse timers may fire early.
    QVERIFY2(clock.elapsed() >= 1400, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_fixture.server.requests()[1].path, kBatchesPath);
  }

  // A sheet closed without an answer, or whose plans could not be loaded, says nothing.
  void sheetClosedWithoutAnswerIsSilent() {
    m_fixture.server.route("GET", "/api/mobile/v1/services", ScriptedResponse::text(500, "x"));
    m_fixture.server.route("GET", "/api/mobile/v1/routers",
                           ScriptedResponse::json(200, R"({"success":true,"data":[]})"));
    auto tab = m_fixture.make<CardsTab>();
    GenerateCardsForm *form = tab->_showGenerateCardsSheet();
    // Attached right after the form is made and before the event loop runs again, so that the
    // closing signal cannot be missed.
    QSignalSpy closed(form, &GenerateCardsForm::closeRequested);
    QVERIFY(closed.wait(10000));
    QCOMPARE(closed[0][0].toBool(), false);
    // A reload would come on the form's own timer, which says nothing when it is not started:
    // this waits past it.
    QTest::qWait(GenerateCardsForm::kRefreshDelayMs * 11 / 10);
    QVERIFY(m_fixture.afterEarlierRequests());
    QVERIFY(m_fixture.notices.history().isEmpty());
    // The form's own requests for plans and routers are expected here, so each path is checked
    // instead of asking for an empty record.
    for (const RecordedRequest &request : m_fixture.server.requests())
      QVERIFY(request.path != kBatchesPath);
  }

  // A tab that goes away before its answer arrives drops it quietly.
  void answerAfterTabIsGoneIsDropped() {
    ScriptedResponse slow = ScriptedResponse::json(200, kTwoBatches);
    // The delay leaves time to destroy the tab between the request's arrival and its answer.
    slow.delayMs = 200;
    m_fixture.server.route("GET", kBatchesPath, slow);
    auto tab = m_fixture.make<CardsTab>();
    // Read before the request is sent; the late answer is recognised below by this count going up
    // by one.
    const int answered = m_fixture.server.answersSent();
    tab->fetchBatches();
    // The request must have reached the server before the tab goes, or there would be no answer to
    // drop.
    QVERIFY(m_fixture.server.waitForRequests(1));
    tab.reset();
    // Once the late answer has gone out, a probe's round trip comes after the client took it.
    QTRY_COMPARE(m_fixture.server.answersSent(), answered + 1);
    QVERIFY(m_fixture.afterEarlierRequests());
    QVERIFY(m_fixture.notices.history().isEmpty());
  }
};

QTEST_MAIN(CardsTabTest)
#include "test_cards_tab.moc"
