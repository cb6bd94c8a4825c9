// Finding a card across every batch against a scripted server: newest batch first, four
// requests at a time, pages read once per session, a name typed in full stopping at its card,
// an unreadable batch told once while the others are still searched, a stop, and opening a
// result at its card.
#include "core/api_service.h"
#include "screens/cards/cards_rows_model.h"
#include "screens/cards/cards_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

namespace {

using json = nlohmann::ordered_json;

constexpr int kPages = 3;
constexpr int kCardsPerPage = 5;
const QByteArray kBatchesPath = "/api/mobile/v1/batches";

// Batch `n` (from 1) was made `n` days before the newest; the list comes oldest first, so the
// search has to put it in order itself.
QByteArray batchList(int batches) {
  json data = json::array();
  for (int n = batches; n >= 1; --n)
    data.push_back({{"batch_number", "B" + std::to_string(n)},
                    {"created_at", "2026-12-" + std::to_string(30 - n) + "T10:00:00Z"},
                    {"cards_count", kPages * kCardsPerPage},
                    {"service", {{"name", "يوم كامل"}}},
                    {"router", {{"name", "R" + std::to_string(n)}}}});
  return QByteArray::fromStdString(json({{"success", true}, {"data", data}}).dump());
}

// Card `c` of page `p` of batch `b` is called "b<b>p<p>c<c>".
QByteArray cardsPage(int batch, int page) {
  json cards = json::array();
  for (int c = 1; c <= kCardsPerPage; ++c) {
    const std::string name =
        "b" + std::to_string(batch) + "p" + std::to_string(page) + "c" + std::to_string(c);
    cards.push_back({{"username", name}, {"password", "pw-" + name}, {"status", "unused"}});
  }
  const json next = page < kPages ? json("next") : json();
  return QByteArray::fromStdString(
      json({{"success", true}, {"data", {{"data", cards}, {"next_page_url", next}}}}).dump());
}

struct Request {
  int batch = 0;
  int page = 0;
};

Request parse(const RecordedRequest &request) {
  // /api/mobile/v1/batches/B<n>/cards?page=<p>
  const QList<QByteArray> parts = request.path.split('/');
  return {parts.value(parts.size() - 2).mid(1).toInt(),
          QUrlQuery(QString::fromLatin1(request.query)).queryItemValue("page").toInt()};
}

} // namespace

class CardSearchTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  int m_mostInFlight = 0;
  int m_answersBefore = 0;
  QList<std::pair<int, int>> m_failing; // batch, page answered 500

  // A tab with `batches` batches read; every page is answered after `delayMs`.
  std::unique_ptr<CardsTab> tabWith(int batches, int delayMs = 20) {
    m_fixture.server.route("GET", kBatchesPath, ScriptedResponse::json(200, batchList(batches)));
    for (int b = 1; b <= batches; ++b) {
      m_fixture.server.respond(
          "GET", "/api/mobile/v1/batches/B" + QByteArray::number(b) + "/cards",
          [this, delayMs](const RecordedRequest &request) {
            const Request asked = parse(request);
            // Asked and not yet answered (answers go out after their delay), this one included:
            // it is recorded after it is answered here.
            const int inFlight = int(m_fixture.server.requests().size()) + 1 -
                                 (m_fixture.server.answersSent() - m_answersBefore);
            m_mostInFlight = std::max(m_mostInFlight, inFlight);
            ScriptedResponse answer =
                m_failing.contains(std::pair(asked.batch, asked.page))
                    ? ScriptedResponse::json(500, R"({"message":"boom"})")
                    : ScriptedResponse::json(200, cardsPage(asked.batch, asked.page));
            answer.delayMs = delayMs;
            return answer;
          });
    }
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    return tab;
  }
  QList<Request> pageRequests() const {
    QList<Request> pages;
    for (const RecordedRequest &request : m_fixture.server.requests())
      if (request.path.endsWith("/cards"))
        pages.append(parse(request));
    return pages;
  }
  static void searchToTheEnd(CardSearch *search, const QString &text) {
    QSignalSpy finished(search, &CardSearch::finished);
    search->search(text);
    QVERIFY(finished.count() > 0 || finished.wait(10000)); // pages read before come at once
    QVERIFY(!search->running());
  }
  static QStringList foundNames(CardSearch *search) {
    QStringList names;
    for (int row = 0; row < search->results()->size(); ++row)
      names << search->results()->at(row).card.username;
    return names;
  }
  QStringList warnings() const {
    QStringList texts;
    for (const NoticeCenter::Notice &notice : m_fixture.notices.history())
      if (notice.kind == NoticeCenter::Kind::Warning)
        texts << notice.text;
    return texts;
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() {
    m_fixture.reset();
    m_fixture.notices.clearHistory();
    m_failing.clear();
    m_mostInFlight = 0;
    m_answersBefore = m_fixture.server.answersSent();
  }

  // Every page of every batch is read once, at most four at a time and in parallel; matches
  // come newest batch first, in the server's order inside a batch; a second search in the same
  // session asks for nothing.
  void searchesEveryBatchFourAtATimeAndOnce() {
    auto tab = tabWith(10);
    CardSearch *search = tab->search();
    searchToTheEnd(search, QStringLiteral("C3"));
    QCOMPARE(search->progressText(), QStringLiteral("اكتمل البحث: 10 من 10 مجموعة"));

    QStringList expected;
    for (int b = 1; b <= 10; ++b)
      for (int p = 1; p <= kPages; ++p)
        expected << QStringLiteral("b%1p%2c3").arg(b).arg(p);
    QCOMPARE(foundNames(search), expected);
    QCOMPARE(search->results()->at(0).batch.routerName, QStringLiteral("R1"));

    const QList<Request> pages = pageRequests();
    QCOMPARE(pages.size(), 10 * kPages);
    QSet<std::pair<int, int>> distinct;
    for (const Request &page : pages)
      distinct.insert({page.batch, page.page});
    QCOMPARE(distinct.size(), 10 * kPages);
    QCOMPARE(m_mostInFlight, CardSearch::kMaxRequests);
    // Newest first: the first four requests are the first pages of the four newest batches.
    QSet<int> firstFour;
    for (int i = 0; i < 4; ++i)
      firstFour.insert(pages.at(i).batch);
    QCOMPARE(firstFour, (QSet<int>{1, 2, 3, 4}));

    searchToTheEnd(search, QStringLiteral("p2c1"));
    QCOMPARE(search->resultCount(), 10);
    QCOMPARE(pageRequests().size(), 10 * kPages);
  }

  // Typing on while pages are on their way: the new search waits for the old one's requests
  // rather than sending four more beside them.
  void typingOnKeepsToFourRequests() {
    auto tab = tabWith(10, 100);
    CardSearch *search = tab->search();
    search->search(QStringLiteral("c"));
    QTRY_COMPARE(int(pageRequests().size()), CardSearch::kMaxRequests);
    searchToTheEnd(search, QStringLiteral("c2"));
    QCOMPARE(m_mostInFlight, CardSearch::kMaxRequests);
    QCOMPARE(search->resultCount(), 10 * kPages);
  }

  // A user name typed in full stops at its card: the batches after it are not read.
  void aWholeNameStopsAtItsCard() {
    auto tab = tabWith(10);
    CardSearch *search = tab->search();
    searchToTheEnd(search, QStringLiteral("B2P1C4"));
    QCOMPARE(foundNames(search), QStringList{QStringLiteral("b2p1c4")});
    QCOMPARE(search->progressText(), QStringLiteral("تم العثور على الكرت"));
    QVERIFY(m_fixture.afterEarlierRequests());
    QVERIFY2(pageRequests().size() < 10, qPrintable(QString::number(pageRequests().size())));
  }

  // A page that cannot be read is told once, by its batch, while the field keeps its text; the
  // other batches are still searched. Searching again asks for it again without telling twice.
  void anUnreadableBatchIsToldOnce() {
    m_failing = {{3, 2}};
    auto tab = tabWith(5);
    CardSearch *search = tab->search();
    searchToTheEnd(search, QStringLiteral("c5"));
    QCOMPARE(warnings(), QStringList{QStringLiteral("تعذرت قراءة المجموعة B3")});
    QCOMPARE(search->searchedBatches(), 5);
    QStringList names = foundNames(search);
    QCOMPARE(names.size(), 4 * kPages + 1); // of batch 3 only its first page
    QVERIFY(names.contains(QStringLiteral("b3p1c5")));
    QVERIFY(!names.contains(QStringLiteral("b3p3c5")));

    searchToTheEnd(search, QStringLiteral("c"));
    QCOMPARE(warnings().size(), 1);
    int askedAgain = 0;
    for (const Request &page : pageRequests())
      askedAgain += page.batch == 3 && page.page == 2;
    QCOMPARE(askedAgain, 2);
  }

  // Stopped halfway, the search keeps what it found, says where it stopped and asks for no
  // further page; what was on its way is kept for the next search.
  void stoppedHalfway() {
    auto tab = tabWith(12, 150);
    CardSearch *search = tab->search();
    search->search(QStringLiteral("c1"));
    QTRY_VERIFY(search->searchedBatches() >= 1);
    search->stop();
    QVERIFY(!search->running());
    QVERIFY(search->stopped());
    const int searched = search->searchedBatches();
    QVERIFY(searched < 12);
    QCOMPARE(search->progressText(), QStringLiteral("توقف البحث: %1 من 12 مجموعة").arg(searched));
    const int found = search->resultCount();
    QVERIFY(m_fixture.afterEarlierRequests()); // what went out before the stop has arrived
    const int asked = int(pageRequests().size());
    QTest::qWait(400); // what was on its way has come back by now
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(int(pageRequests().size()), asked);
    QCOMPARE(search->resultCount(), found);
    QCOMPARE(search->searchedBatches(), searched);
  }

  // A result opens its batch at its card, from the pages the search read: nothing is asked
  // again, and the card is marked. A batch opened by hand still asks.
  void aResultOpensItsBatchAtTheCard() {
    auto tab = tabWith(3);
    CardSearch *search = tab->search();
    searchToTheEnd(search, QStringLiteral("b3p3c2"));
    QCOMPARE(search->resultCount(), 1);
    const int asked = int(pageRequests().size());
    QSignalSpy revealed(tab.get(), &CardsTab::cardRevealed);
    tab->openFoundCard(0);
    QTRY_COMPARE(revealed.count(), 1);
    BatchExpansionTile *tile = revealed.at(0).at(0).value<BatchExpansionTile *>();
    const int index = revealed.at(0).at(1).toInt();
    QCOMPARE(tile->batchNumber(), QStringLiteral("B3"));
    QVERIFY(tile->expanded());
    QCOMPARE(tile->cardAt(index).username, QStringLiteral("b3p3c2"));
    QCOMPARE(tile->revealedCard(), index);
    QCOMPARE(tab->chosen(), tile);
    QVERIFY(tab->rows()->rowOfCard(tile, index) > 0);
    QCOMPARE(int(pageRequests().size()), asked);

    // Opened by hand, a batch asks the server, so that its statuses are today's.
    BatchExpansionTile *byHand = tab->tileAt(tab->batchCount() - 1);
    QVERIFY(byHand != tile);
    byHand->toggleExpanded();
    QTRY_COMPARE(byHand->cardCount(), kCardsPerPage);
    QCOMPARE(int(pageRequests().size()), asked + 1);
  }

  // Copying a result: the user name, or "user name / password"; the notice never shows the
  // password.
  void copyingAResult() {
    auto tab = tabWith(1);
    CardSearch *search = tab->search();
    searchToTheEnd(search, QStringLiteral("b1p1c1"));
    search->copyResult(0, false);
    search->copyResult(0, true);
    QCOMPARE(m_fixture.platform.copied,
             (QStringList{QStringLiteral("b1p1c1"), QStringLiteral("b1p1c1 / pw-b1p1c1")}));
    for (const NoticeCenter::Notice &notice : m_fixture.notices.history())
      QVERIFY(!notice.text.contains(QStringLiteral("pw-")));
  }
};

QTEST_MAIN(CardSearchTest)
#include "test_card_search.moc"
