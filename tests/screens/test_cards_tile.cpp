// A batch row against a scripted server: paging its cards, printing one, exporting the PDF.
#include "core/api_service.h"
#include "screens/cards/cards_rows_model.h"
#include "screens/cards/cards_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using json = nlohmann::ordered_json;

const QByteArray kCardsPath = "/api/mobile/v1/batches/B-1/cards";
const QByteArray kPdfPath = "/api/mobile/v1/batches/B-1/pdf";
// Shown alike when the printer says it is not connected and when it gives no answer, so the
// printing tests share it.
const QString kNoPrinter = QStringLiteral("الرجاء الاتصال بالطابعة أولاً من أيقونة الطباعة بالأعلى");

// Answers one page of cards numbered on from firstCard: page(4, 3, true) holds u4, u5 and u6 and
// announces another page. The value of next_page_url is a mere word, because the requests are
// checked to count pages themselves (page=1, page=2), so only null or not null matters.
QByteArray page(int firstCard, int count, bool more) {
  json cards = json::array();
  for (int i = 0; i < count; ++i)
    cards.push_back({{"username", "u" + std::to_string(firstCard + i)}, {"status", "active"}});
  json answer = {{"success", true},
                 {"data", {{"data", cards}, {"next_page_url", more ? json("next") : json()}}}};
  return QByteArray::fromStdString(answer.dump());
}

// Pass std::nullopt for a batch without a plan; the router is always R1, so a title changes only
// in its first half.
BatchRecord batch(std::optional<QString> service = QStringLiteral("ساعة")) {
  BatchRecord record;
  record.batchNumber = QStringLiteral("B-1");
  record.serviceName = std::move(service);
  record.routerName = QStringLiteral("R1");
  return record;
}

// The arguments of one call to the printer, kept so that they can be checked after the print has
// ended.
struct PrintCall {
  QString service, username, password;
  bool usernameOnly = false;
};

} // namespace

// Most tests take a tile from a real tab that has loaded one batch, so that the list model and the
// export belong to it. The print tests with a scripted printer build a bare tile instead and wire
// it to the fixture. In both cases the cards come from answers queued in page order, and a test
// must wait for the tile to be idle before it reads its rows.
class CardsTileTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  QTemporaryDir m_dir;

  // Rows of the list for this tile alone: header, then the body.
  static int bodyRows(const CardsTab &tab) { return tab.rows()->rowCount() - 1; }

  // Gives a tab whose single batch B-1 is loaded and closed.
  std::unique_ptr<CardsTab> tabWithOneBatch() {
    m_fixture.server.route(
        "GET", "/api/mobile/v1/batches",
        ScriptedResponse::json(200, R"({"success":true,"data":[{"batch_number":"B-1",)"
                                    R"("service":{"name":"ساعة"},"cards_count":5}]})"));
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    // Clears the list request and its route, so each test counts its own requests from zero and
    // sets every answer it needs.
    m_fixture.server.clear();
    return tab;
  }

  // Runs the event loop until the page under way has been taken in or has failed. Call it after
  // the fetch has started, since a tile that has not begun loading is idle too.
  static void waitIdle(BatchExpansionTile *tile) { QTRY_VERIFY(!tile->loading()); }

private Q_SLOTS:
  void initTestCase();
  void init();
  void pagesLoadInOrderAndOnce();
  void failedPageIsAskedAgain();
  void emptyPageAddsNothing();
  void collapsingKeepsCards();
  void printing_data();
  void printing();
  void printingWithoutPrinter_data();
  void printingWithoutPrinter();
  void realPrinterServiceWithoutConnection();
  void pdfOptions_data();
  void pdfOptions();
  void pdfSavedOverExistingFileAndOpened();
  void pdfCancelledSaveLeavesNothing();
  void pdfSavedWithoutViewerSaysWhere();
  void pdfRefusedShowsOneNoticeAfterDialog();
  void pdfWithoutTokenDoesNothing();
  void pdfWithoutDesktopFailsCleanly();
  void pdfOutlivesTheRow();
  void pdfLeavesNoCopyBehind_data();
  void pdfLeavesNoCopyBehind();
  void pdfShowsProgressAndStopsWhenCancelled();
};

void CardsTileTest::initTestCase() {
  QVERIFY(m_fixture.start());
  QVERIFY(m_dir.isValid());
  // A temporary directory of this test's own, so that what the exports leave there is theirs.
  const QString temporary = m_dir.filePath(QStringLiteral("tmp"));
  QVERIFY(QDir().mkpath(temporary));
  // QDir::tempPath() reads TMPDIR on Unix, so both the exports and downloadedCopies() look in this
  // folder. It has to be set before the first export.
  qputenv("TMPDIR", QFile::encodeName(temporary));
}

void CardsTileTest::init() {
  // The token must be known by value, as the export tests expect it in the query as token=t0k.
  m_fixture.reset(QStringLiteral("t0k"));
}

void CardsTileTest::pagesLoadInOrderAndOnce() {
  auto tab = tabWithOneBatch();
  BatchExpansionTile *tile = tab->tileAt(0);
  BatchRowsModel *rows = tab->rows();
  // Both spies are attached before the tile opens, so a reset at any point of the paging is
  // counted.
  QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
  // Three pages of 3, 3 and 2 cards: the count goes 3, 6, 8 and the last page announces no more.
  m_fixture.server.enqueue(ScriptedResponse::json(200, page(1, 3, true)));
  m_fixture.server.enqueue(ScriptedResponse::json(200, page(4, 3, true)));
  m_fixture.server.enqueue(ScriptedResponse::json(200, page(7, 2, false)));

  tile->toggleExpanded();
  QVERIFY(tile->loading());
  // Row 0 is the header, so row 1 is the first of the body; until the first page arrives it shows
  // the progress indicator.
  QCOMPARE(rows->data(rows->index(1), BatchRowsModel::KindRole).toInt(), BatchRowsModel::Progress);
  waitIdle(tile);
  QCOMPARE(tile->cardCount(), 3);
  QVERIFY(tile->hasMore());
  // Three cards and one closing row, which is there as long as more pages can be fetched.
  QCOMPARE(bodyRows(*tab), 3 + 1);

  // A second press while page 2 is on its way asks for nothing more.
  tile->fetchCards();
  tile->fetchCards();
  waitIdle(tile);
  QCOMPARE(tile->cardCount(), 6);
  // The new cards go in below the ones shown, which stay as they are.
  inserted.clear();
  tile->fetchCards();
  waitIdle(tile);
  QCOMPARE(tile->cardCount(), 8);
  QVERIFY(!tile->hasMore());
  // With the last page in, the closing row is gone and only the eight cards are left.
  QCOMPARE(bodyRows(*tab), 8);
  // A reset would make a view build all its rows again and lose its place, so the pages must
  // arrive as insertions.
  QCOMPARE(resets.count(), 0);
  // rowsInserted carries the parent, the first row and the last row, so index 1 is the first new
  // row: the header and the six cards already shown occupy rows 0 to 6, and the new ones begin at
  // 7.
  QCOMPARE(inserted.first().at(1).toInt(), 1 + 6);
  QCOMPARE(rows->data(rows->index(8), BatchRowsModel::UsernameRole).toString(), "u8");
  // The server sent the status in lower case; the model gives it in capitals.
  QCOMPARE(rows->data(rows->index(8), BatchRowsModel::StatusRole).toString(), "ACTIVE");
  QVERIFY(rows->data(rows->index(8), BatchRowsModel::LastInBatchRole).toBool());

  const QList<RecordedRequest> sent = m_fixture.server.requests();
  // Four calls asked for cards, the opening and three presses, but the second of the two quick
  // presses must not appear here.
  QCOMPARE(sent.size(), 3);
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(sent[i].path, kCardsPath);
    QCOMPARE(sent[i].query, "page=" + QByteArray::number(i + 1));
  }
}

void CardsTileTest::failedPageIsAskedAgain() {
  auto tab = tabWithOneBatch();
  BatchExpansionTile *tile = tab->tileAt(0);
  m_fixture.server.enqueue(ScriptedResponse::json(200, page(1, 2, true)));
  // The failure comes on page 2, so the test can tell asking for it again from starting over at
  // page 1 or going on to page 3.
  m_fixture.server.enqueue(ScriptedResponse::text(500, "down"));
  m_fixture.server.enqueue(ScriptedResponse::json(200, page(3, 2, false)));
  tile->toggleExpanded();
  waitIdle(tile);
  tile->fetchCards();
  // Seeing the second request first makes sure that the idle state awaited next follows the failed
  // answer.
  QVERIFY(m_fixture.server.waitForRequests(2));
  waitIdle(tile);
  QCOMPARE(tile->cardCount(), 2);
  QVERIFY(tile->hasMore());
  // The closing row stays after a failure, since it is what offers the page again.
  QCOMPARE(bodyRows(*tab), 2 + 1);
  QVERIFY(m_fixture.notices.history().isEmpty());

  tile->fetchCards();
  QVERIFY(m_fixture.server.waitForRequests(3));
  waitIdle(tile);
  // Had the failed page been counted, this would ask for page=3 and two cards would be missing
  // from the list.
  QCOMPARE(m_fixture.server.requests().at(2).query, "page=2");
  QCOMPARE(tile->cardCount(), 4);
}

void CardsTileTest::emptyPageAddsNothing() {
  auto tab = tabWithOneBatch();
  BatchExpansionTile *tile = tab->tileAt(0);
  m_fixture.server.enqueue(ScriptedResponse::json(200, page(1, 0, false)));
  tile->toggleExpanded();
  waitIdle(tile);
  QCOMPARE(tile->cardCount(), 0);
  QVERIFY(!tile->hasMore());
  // Only the header is left: with no cards and no further page, an open tile has no body rows.
  QCOMPARE(tab->rows()->rowCount(), 1);
}

void CardsTileTest::collapsingKeepsCards() {
  auto tab = tabWithOneBatch();
  BatchExpansionTile *tile = tab->tileAt(0);
  m_fixture.server.enqueue(ScriptedResponse::json(200, page(1, 2, false)));
  tile->toggleExpanded();
  waitIdle(tile);
  tile->toggleExpanded();
  // Closing takes the body rows out of the list but keeps the cards in the tile, so opening again
  // brings back a header and two cards without a fetch.
  QCOMPARE(tab->rows()->rowCount(), 1);
  tile->toggleExpanded();
  QCOMPARE(tab->rows()->rowCount(), 3);
  QVERIFY(m_fixture.afterEarlierRequests());
  // A single request for opening, closing and opening again.
  QCOMPARE(m_fixture.server.requests().size(), 1);
}

void CardsTileTest::printing_data() {
  QTest::addColumn<QByteArray>("usernameOnly"); // JSON text, empty = key missing
  QTest::addColumn<bool>("withService");
  QTest::addColumn<bool>("expectOnly");
  QTest::newRow("1") << QByteArray("1") << true << true;
  QTest::newRow("true") << QByteArray("true") << true << true;
  QTest::newRow("0") << QByteArray("0") << true << false;
  QTest::newRow("false") << QByteArray("false") << true << false;
  QTest::newRow("missing, no service") << QByteArray() << false << false;
}

void CardsTileTest::printing() {
  QFETCH(QByteArray, usernameOnly);
  QFETCH(bool, withService);
  QFETCH(bool, expectOnly);
  json card = {{"username", "u1"}, {"password", "p1"}};
  // The text is parsed rather than added as a string, so the server's 1 and true arrive as a
  // number and a boolean. An empty text leaves the key out, which must count as false.
  if (!usernameOnly.isEmpty())
    card["is_username_only"] = json::parse(usernameOnly.toStdString());
  json answer = {{"success", true},
                 {"data", {{"data", json::array({card})}, {"next_page_url", nullptr}}}};
  m_fixture.server.enqueue(ScriptedResponse::json(200, QByteArray::fromStdString(answer.dump())));

  // A tile on its own, without a tab: it has no printer until setPrinting() is called, and wire()
  // connects it to the fixture.
  BatchExpansionTile tile(withService ? batch() : batch(std::nullopt), nullptr);
  m_fixture.wire(tile);
  QList<PrintCall> calls;
  CardPrinting printing;
  printing.isConnected = []() -> QCoro::Task<std::optional<bool>> { co_return true; };
  // Records the call instead of printing. The list is captured by reference, which holds because
  // the print is awaited before the function ends.
  printing.printCard = [&calls](QString service, QString username, QString password,
                                bool only) -> QCoro::Task<> {
    calls.append({service, username, password, only});
    co_return;
  };
  tile.setPrinting(printing);
  tile.toggleExpanded();
  waitIdle(&tile);
  // Prints by card index, so the cards must be loaded first; the tile was opened above for that
  // reason.
  awaitTask(tile._printCard(0));

  QCOMPARE(calls.size(), 1);
  // Without a plan the printed card carries a generic name, which differs from the one the row's
  // title uses.
  QCOMPARE(calls[0].service, withService ? QStringLiteral("ساعة") : QStringLiteral("كارت واي فاي"));
  QCOMPARE(calls[0].username, "u1");
  QCOMPARE(calls[0].password, "p1");
  QCOMPARE(calls[0].usernameOnly, expectOnly);
  QVERIFY(m_fixture.notices.history().isEmpty());
  // The row keeps its own fallback for the same missing service.
  QCOMPARE(tile.title(), withService ? QStringLiteral("ساعة [R1]") : QStringLiteral("باقة [R1]"));
}

void CardsTileTest::printingWithoutPrinter_data() {
  QTest::addColumn<std::optional<bool>>("answer");
  QTest::newRow("false") << std::optional<bool>(false);
  // A printer that gives no answer must be treated like one that says it is not connected.
  QTest::newRow("no answer") << std::optional<bool>();
}

void CardsTileTest::printingWithoutPrinter() {
  QFETCH(std::optional<bool>, answer);
  m_fixture.server.enqueue(ScriptedResponse::json(200, page(1, 1, false)));
  BatchExpansionTile tile(batch(), nullptr);
  m_fixture.wire(tile);
  int printed = 0;
  CardPrinting printing;
  printing.isConnected = [answer]() -> QCoro::Task<std::optional<bool>> { co_return answer; };
  printing.printCard = [&printed](QString, QString, QString, bool) -> QCoro::Task<> {
    ++printed;
    co_return;
  };
  tile.setPrinting(printing);
  tile.toggleExpanded();
  waitIdle(&tile);
  awaitTask(tile._printCard(0));
  // The connection is asked before anything is printed, so the print function must not have been
  // reached at all.
  QCOMPARE(printed, 0);
  QCOMPARE(m_fixture.notices.history().size(), 1);
  QCOMPARE(m_fixture.notices.history()[0].text, kNoPrinter);
  // This notice stays for four seconds.
  QCOMPARE(m_fixture.notices.history()[0].durationMs, 4000);
}

// The tab hands its rows the real printer service; with nothing connected it says so.
void CardsTileTest::realPrinterServiceWithoutConnection() {
  auto tab = tabWithOneBatch();
  BatchExpansionTile *tile = tab->tileAt(0);
  m_fixture.server.enqueue(ScriptedResponse::json(200, page(1, 1, false)));
  tile->toggleExpanded();
  waitIdle(tile);
  awaitTask(tile->_printCard(0));
  QCOMPARE(m_fixture.notices.history().size(), 1);
  QCOMPARE(m_fixture.notices.history()[0].text, kNoPrinter);
}

// Text that is not a number falls back to 3 columns or 10 rows, each field on its own, and spaces
// around a number are ignored. Numbers are passed on as typed, even 0 and -4.
void CardsTileTest::pdfOptions_data() {
  QTest::addColumn<QString>("columns");
  QTest::addColumn<QString>("rows");
  QTest::addColumn<QByteArray>("query");
  QTest::newRow("as opened") << "3"
                             << "10" << QByteArray("token=t0k&columns=3&rows=10");
  QTest::newRow("both empty") << ""
                              << "" << QByteArray("token=t0k&columns=3&rows=10");
  QTest::newRow("letters") << "abc"
                           << "x1" << QByteArray("token=t0k&columns=3&rows=10");
  QTest::newRow("zero and negative") << "0"
                                     << "-4" << QByteArray("token=t0k&columns=0&rows=-4");
  QTest::newRow("typed") << " 4 "
                         << "12" << QByteArray("token=t0k&columns=4&rows=12");
}

void CardsTileTest::pdfOptions() {
  QFETCH(QString, columns);
  QFETCH(QString, rows);
  QFETCH(QByteArray, query);
  auto tab = tabWithOneBatch();
  m_fixture.server.route("GET", kPdfPath,
                         ScriptedResponse::text(200, "%PDF-1.4", "application/pdf"));
  tab->downloadPdf(tab->tileAt(0)->batch().batchNumber, columns, rows);
  QVERIFY(m_fixture.server.waitForRequests(1));
  QCOMPARE(m_fixture.server.lastRequest().query, query);
  // For this request the token travels in the query, as the expected texts show, and not in a
  // header as well.
  QVERIFY(!m_fixture.server.lastRequest().hasHeader("Authorization"));
  // The request reaches the server before the export is over. Waiting for the save dialog and for
  // the export to end keeps the tab alive until its work is done.
  QTRY_COMPARE(m_fixture.platform.saveRequests.size(), 1);
  QTRY_VERIFY(!tab->exportingPdf());
}

void CardsTileTest::pdfSavedOverExistingFileAndOpened() {
  auto tab = tabWithOneBatch();
  const QString target = m_dir.filePath(QStringLiteral("chosen.pdf"));
  {
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the new content, so any old bytes left behind the new ones would show when the
    // file is read back.
    old.write("an older, longer file that must be replaced whole");
  }
  m_fixture.platform.savePath = target;
  m_fixture.server.route("GET", kPdfPath,
                         ScriptedResponse::text(200, "%PDF-1.4 new", "application/pdf"));
  QSignalSpy exporting(tab.get(), &CardsTab::exportingPdfChanged);

  awaitTask(tab->_downloadPdf(tab->tileAt(0)->batch().batchNumber, 3, 10));

  // The fake desktop notes each save request as the suggested name, the description and the
  // filter, joined by bars.
  QCOMPARE(m_fixture.platform.saveRequests, QStringList{"Cards_B-1.pdf|PDF Document|*.pdf"});
  QCOMPARE(m_fixture.platform.openedFiles, QStringList{target});
  QFile saved(target);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readAll(), "%PDF-1.4 new");
  // One change when the export begins and one when it ends.
  QCOMPARE(exporting.count(), 2);
  QVERIFY(!tab->exportingPdf());
  QVERIFY(m_fixture.notices.history().isEmpty());
}

// No program opens PDF files here: the sheet is saved all the same, under the name typed with its
// ending added, and the notice says where it is rather than reporting a failure.
void CardsTileTest::pdfSavedWithoutViewerSaysWhere() {
  auto tab = tabWithOneBatch();
  const QString typed = m_dir.filePath(QStringLiteral("no-ending"));
  m_fixture.platform.savePath = typed;
  // The desktop now reports that the file could not be opened, although saving works as usual.
  m_fixture.platform.fileOpens = false;
  m_fixture.server.route("GET", kPdfPath,
                         ScriptedResponse::text(200, "%PDF-1.4 x", "application/pdf"));

  awaitTask(tab->_downloadPdf(tab->tileAt(0)->batch().batchNumber, 3, 10));
  // Set back before the checks, because the first one to fail would leave the function.
  m_fixture.platform.fileOpens = true;

  const QString saved = typed + QStringLiteral(".pdf");
  QVERIFY(QFile::exists(saved));
  // The ending is added before the file is written, so no second file may exist under the name as
  // typed.
  QVERIFY(!QFile::exists(typed));
  QCOMPARE(m_fixture.platform.openedFiles, QStringList{saved});
  QCOMPARE(m_fixture.notices.history().size(), 1);
  const NoticeCenter::Notice notice = m_fixture.notices.history().first();
  QVERIFY2(notice.text.startsWith(QStringLiteral("تم حفظ الملف في ")), qPrintable(notice.text));
  // The path reads left to right inside the Arabic sentence, not as "tmp/…pdf/".
  QVERIFY(notice.text.contains(QChar(0x2066) + QDir::toNativeSeparators(saved) + QChar(0x2069)));
  // A warning, not a failure: the sheet is saved and only the viewer is missing.
  QCOMPARE(notice.kind, NoticeCenter::Kind::Warning);
  QVERIFY(!tab->exportingPdf());
}

void CardsTileTest::pdfCancelledSaveLeavesNothing() {
  auto tab = tabWithOneBatch();
  // An empty path stands for a save dialog that was cancelled.
  m_fixture.platform.savePath = std::nullopt;
  m_fixture.server.route("GET", kPdfPath,
                         ScriptedResponse::text(200, "%PDF-1.4", "application/pdf"));
  // The folder is compared before and after instead of being expected empty, because other tests
  // leave their saved sheets in it. Only files directly in it are listed, not those in the
  // temporary folder below.
  const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
  awaitTask(tab->_downloadPdf(tab->tileAt(0)->batch().batchNumber, 3, 10));
  QCOMPARE(m_fixture.platform.saveRequests.size(), 1);
  QVERIFY(m_fixture.platform.openedFiles.isEmpty());
  QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
  QVERIFY(m_fixture.notices.history().isEmpty());
  QVERIFY(!tab->exportingPdf());
}

void CardsTileTest::pdfRefusedShowsOneNoticeAfterDialog() {
  auto tab = tabWithOneBatch();
  m_fixture.server.route("GET", kPdfPath, ScriptedResponse::text(500, "boom"));
  // Starts as true, so the check below passes only if a notice came and the export dialog was
  // already closed at that moment.
  bool dialogOpenAtNotice = true;
  connect(&m_fixture.notices, &NoticeCenter::noticeShown, this,
          [&] { dialogOpenAtNotice = tab->exportingPdf(); });
  QSignalSpy exporting(tab.get(), &CardsTab::exportingPdfChanged);

  awaitTask(tab->_downloadPdf(tab->tileAt(0)->batch().batchNumber, 3, 10));

  QCOMPARE(m_fixture.notices.history().size(), 1);
  QCOMPARE(m_fixture.notices.history()[0].text,
           QStringLiteral("فشل التحميل: Exception: Server returned status: 500"));
  QCOMPARE(m_fixture.notices.history()[0].kind, NoticeCenter::Kind::Failure);
  QVERIFY(!dialogOpenAtNotice);
  QCOMPARE(exporting.count(), 2); // opened once, closed once
  // A refused download must never get as far as asking where to save.
  QVERIFY(m_fixture.platform.saveRequests.isEmpty());
  // The test object is the connection's context and outlives this function, while the lambda
  // refers to local variables. The connection has to be cut here, or a notice in a later test
  // would use them after they are gone.
  disconnect(&m_fixture.notices, nullptr, this, nullptr);
}

void CardsTileTest::pdfWithoutTokenDoesNothing() {
  auto tab = tabWithOneBatch();
  // Removed only after the tab has loaded its batch, so the missing token affects the export
  // alone.
  awaitTask(ApiService::removeToken());
  QSignalSpy exporting(tab.get(), &CardsTab::exportingPdfChanged);
  awaitTask(tab->_downloadPdf(tab->tileAt(0)->batch().batchNumber, 3, 10));
  QVERIFY(m_fixture.afterEarlierRequests());
  QVERIFY(m_fixture.server.requests().isEmpty());
  // The export dialog must not even open and close again, which would count as two changes.
  QCOMPARE(exporting.count(), 0);
  QVERIFY(m_fixture.notices.history().isEmpty());
}

// With no desktop services installed the export ends in its notice rather than a crash.
void CardsTileTest::pdfWithoutDesktopFailsCleanly() {
  auto tab = tabWithOneBatch();
  tab->setPlatform(nullptr);
  // Taking the platform from the tab is not enough if another one could step in, so the shared one
  // is checked to be missing too.
  QVERIFY(!PlatformServices::current());
  m_fixture.server.route("GET", kPdfPath,
                         ScriptedResponse::text(200, "%PDF-1.4", "application/pdf"));
  awaitTask(tab->_downloadPdf(tab->tileAt(0)->batch().batchNumber, 3, 10));
  QCOMPARE(m_fixture.notices.history().size(), 1);
  // Only the fixed beginning is compared; the reason after it may be worded differently.
  QVERIFY(m_fixture.notices.history()[0].text.startsWith(QStringLiteral("فشل التحميل: ")));
  QVERIFY(!tab->exportingPdf());
}

// A refresh of the list while the sheet is being prepared makes every row anew; the export
// still saves and opens the file.
void CardsTileTest::pdfOutlivesTheRow() {
  auto tab = tabWithOneBatch();
  m_fixture.platform.savePath = m_dir.filePath(QStringLiteral("late.pdf"));
  ScriptedResponse slow = ScriptedResponse::text(200, "%PDF-1.4", "application/pdf");
  // The 300 ms keep the sheet on its way while the list is loaded again.
  slow.delayMs = 300;
  m_fixture.server.route("GET", kPdfPath, slow);
  m_fixture.server.route(
      "GET", "/api/mobile/v1/batches",
      ScriptedResponse::json(200, R"({"success":true,"data":[{"batch_number":"B-1"}]})"));
  QPointer<BatchExpansionTile> oldRow = tab->tileAt(0);
  // The export is given the batch number and not the tile, which is what lets it go on when the
  // tile is destroyed.
  tab->downloadPdf(oldRow->batch().batchNumber, QStringLiteral("3"), QStringLiteral("10"));
  QVERIFY(m_fixture.server.waitForRequests(1));
  awaitTask(tab->_fetchBatches());
  // The old row must be gone for the test to mean anything; the export is then followed to its end
  // through the opened file.
  QTRY_VERIFY(!oldRow);
  QTRY_COMPARE(m_fixture.platform.openedFiles.size(), 1);
  QVERIFY(QFile::exists(*m_fixture.platform.savePath));
}

namespace {
// Every file of that name in the temporary directory, in any folder below it.
QStringList downloadedCopies(const QString &name) {
  QStringList found;
  // The name is a wildcard filter, so a pattern ending in * also finds partial files with
  // something added to the name. Hidden files are included for the same reason.
  QDirIterator it(QDir::tempPath(), {name}, QDir::Files | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    found.append(it.next());
  return found;
}
} // namespace

// The downloaded sheet (every card's password) is gone from the temporary directory once it is
// copied where the operator chose, and also when the save is cancelled.
void CardsTileTest::pdfLeavesNoCopyBehind_data() {
  QTest::addColumn<bool>("saved");
  QTest::newRow("saved") << true;
  QTest::newRow("cancelled") << false;
}

void CardsTileTest::pdfLeavesNoCopyBehind() {
  QFETCH(bool, saved);
  auto tab = tabWithOneBatch();
  const QString target = m_dir.filePath(QStringLiteral("kept.pdf"));
  m_fixture.platform.savePath = saved ? std::optional<QString>(target) : std::nullopt;
  m_fixture.server.route("GET", kPdfPath,
                         ScriptedResponse::text(200, "%PDF-1.4 secret", "application/pdf"));
  awaitTask(tab->_downloadPdf(tab->tileAt(0)->batch().batchNumber, 3, 10));
  QCOMPARE(m_fixture.platform.saveRequests.size(), 1);
  // The state is read first and the file removed before the comparison, so a failed check leaves
  // nothing behind for the next row.
  const bool kept = QFile::exists(target);
  QFile::remove(target);
  QCOMPARE(kept, saved);
  // Checked for both rows: the copy made for the download must go whether or not a file was kept.
  QCOMPARE(downloadedCopies(QStringLiteral("Cards_B-1.pdf")), QStringList());
  QVERIFY(m_fixture.notices.history().isEmpty());
}

// Over a slow link the export says how much has arrived of how much, and the operator can stop
// it: no save dialog, no notice, no half file.
void CardsTileTest::pdfShowsProgressAndStopsWhenCancelled() {
  auto tab = tabWithOneBatch();
  ScriptedResponse slow = ScriptedResponse::text(200, QByteArray(6000, 'p'), "application/pdf");
  // 6000 bytes at 1000 a second take about six seconds, which leaves time to see the first bytes
  // arrive and stop well before the end.
  slow.trickleBytesPerSecond = 1000;
  m_fixture.server.route("GET", kPdfPath, slow);
  DownloadProgress *progress = tab->pdfProgress();
  QVERIFY(progress);
  tab->downloadPdf(tab->tileAt(0)->batch().batchNumber, QStringLiteral("3"), QStringLiteral("10"));
  // Waits for the first bytes, so the cancel interrupts a running download and not one that is
  // still waiting for its answer.
  QTRY_VERIFY(progress->received() > 0);
  QCOMPARE(progress->total(), qint64(6000));
  QVERIFY(tab->exportingPdf());
  progress->cancel();
  QTRY_VERIFY(!tab->exportingPdf());
  // Fewer bytes than the total show that the download was stopped and did not simply finish.
  QVERIFY(progress->received() < 6000);
  QVERIFY(m_fixture.platform.saveRequests.isEmpty());
  QVERIFY(m_fixture.notices.history().isEmpty());
  // The trailing * also matches a partly written download kept under a longer name.
  QCOMPARE(downloadedCopies(QStringLiteral("Cards_B-1.pdf*")), QStringList());

  // The next export starts afresh.
  m_fixture.server.route("GET", kPdfPath,
                         ScriptedResponse::text(200, "%PDF-1.4", "application/pdf"));
  m_fixture.platform.savePath = std::nullopt;
  awaitTask(tab->_downloadPdf(tab->tileAt(0)->batch().batchNumber, 3, 10));
  // The same progress object serves every export of the tab, so the earlier cancel must be cleared
  // or it would stop this one too.
  QVERIFY(!progress->cancelled());
  // The one request comes from the second export; its save is cancelled by the empty path, so no
  // file is written.
  QCOMPARE(m_fixture.platform.saveRequests.size(), 1);
}

QTEST_MAIN(CardsTileTest)
#include "test_cards_tile.moc"
