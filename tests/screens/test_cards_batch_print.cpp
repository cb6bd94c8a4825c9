// Printing a whole batch on a network thermal printer on loopback: pages fetched as printing
// reaches them, a link cut inside a card, the pause on that card and the resume from it; and
// the dialog driven by the mouse as an operator drives it.
#include "core/api_service.h"
#include "core/await_signal.h"
#include "core/printer/escpos_decoder.h"
#include "core/printer/escpos_encoder.h"
#include "core/printer/network_printers.h"
#include "core/printer/thermal_printer.h"
#include "core/printer_service.h"
#include "screens/cards/cards_batch_printer.h"
#include "screens/cards/printing_activity.h"
#include "screens/common/notice_center.h"
#include "support/loopback_printer.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
constexpr int kDots = 384;
constexpr int kCards = 20;
constexpr int kPerPage = 5;
const QString kService = QStringLiteral("Gold 1GB");

QString username(int card) {
  return QStringLiteral("user%1").arg(card, 2, 10, QLatin1Char('0'));
}

QByteArray pageAnswer(int page) {
  QStringList cards;
  for (int card = (page - 1) * kPerPage + 1; card <= page * kPerPage; ++card)
    cards << QStringLiteral(R"({"username":"%1","password":"p%2","status":"new"})")
                 .arg(username(card))
                 .arg(card);
  const QString next = page * kPerPage < kCards ? QStringLiteral("\"/cards?page=%1\"").arg(page + 1)
                                                : QStringLiteral("null");
  return QStringLiteral(R"({"success":true,"data":{"data":[%1],"next_page_url":%2}})")
      .arg(cards.join(u','), next)
      .toUtf8();
}

QByteArray cardBytes(int card) {
  return EscPos::encode(
      PrinterService::cardLayout(kService, username(card), QStringLiteral("p%1").arg(card), false),
      kDots);
}

QImage drawn(const QByteArray &bytes) {
  EscPosDecoder decoder(kDots);
  decoder.feed(bytes);
  const QList<QImage> pages = decoder.takePages();
  return pages.size() == 1 ? pages.first() : QImage();
}

// Which cards each connection printed whole, by comparing every page cut off the paper with the
// drawing of each card; and whether a card was left half printed at the end of it.
struct Paper {
  QList<QList<int>> whole;
  QList<bool> halfCard;
};
Paper readPaper(const QList<QByteArray> &sessions) {
  QList<QImage> cards;
  for (int card = 1; card <= kCards; ++card)
    cards << drawn(cardBytes(card));
  Paper paper;
  for (const QByteArray &session : sessions) {
    EscPosDecoder decoder(kDots);
    decoder.feed(session);
    QList<int> printed;
    for (const QImage &page : decoder.takePages())
      printed << int(cards.indexOf(page)) + 1; // 0: not any card
    paper.whole << printed;
    paper.halfCard << !decoder.finishPage().isNull();
  }
  return paper;
}

QList<int> range(int first, int last) {
  QList<int> out;
  for (int i = first; i <= last; ++i)
    out << i;
  return out;
}

// A printer that takes the first card's bytes and then says nothing more; reconnecting to it
// hangs until `gate` goes.
class SilentLink : public PrinterLink {
public:
  SilentLink(bool reopening, QObject *gate) : m_reopening(reopening), m_gate(gate) {}
  QCoro::Task<> open() override {
    if (m_reopening) {
      co_await awaitSignal(m_gate.data(), &QObject::destroyed, kUntilSenderGoes);
      throw PrinterError(QStringLiteral("gone"));
    }
    m_open = true;
  }
  bool isOpen() const override { return m_open; }
  bool write(const QByteArray &) override { return m_open; }

private:
  bool m_open = false;
  bool m_reopening;
  QPointer<QObject> m_gate;
};

} // namespace

class CardsBatchPrint : public QObject {
  Q_OBJECT

private:
  ScreenFixture m_fixture;
  LoopbackPrinter *m_printer = nullptr;
  ViewFixture m_view;

  void enqueuePages() {
    for (int page = 1; page <= kCards / kPerPage; ++page)
      m_fixture.server.enqueue(ScriptedResponse::json(200, pageAnswer(page)));
  }

  QList<QByteArray> requestedPages() const {
    QList<QByteArray> pages;
    for (const RecordedRequest &request : m_fixture.server.requests())
      pages << request.query;
    return pages;
  }

  // The bytes up to the middle of card `card` on the first connection: every card before it
  // and its status request go out first.
  qint64 insideCard(int card) const {
    qint64 bytes = EscPos::initialize().size();
    for (int i = 1; i < card; ++i)
      bytes += cardBytes(i).size() + 9;
    return bytes + cardBytes(card).size() / 2;
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    ViewFixture::start();
    ThermalPrinter::instance().setDots(kDots);
  }

  void init() {
    ThermalPrinter::instance().forget();
    m_fixture.reset();
    delete m_printer;
    m_printer = new LoopbackPrinter;
    QVERIFY(m_printer->listen());
    awaitTask(PrinterService::connect(NetworkPrinters::fromAddress(m_printer->address())));
  }

  void cleanup() {
    m_view.close();
    ThermalPrinter::instance().setLinkFactory({});
    ThermalPrinter::instance().setStallTimeout(ThermalPrinter::kStallTimeoutMs);
  }
  void cleanupTestCase() { delete m_printer; }

  void aCutInsideCardSevenPausesThereAndResumesFromIt() {
    enqueuePages();
    m_printer->cutAfter = insideCard(7);
    CardsBatchPrinter batch;
    batch.setNotices(&m_fixture.notices);
    batch.setBatch(QStringLiteral("B1"), kService, kCards);
    batch.start(QStringLiteral("1"), QStringLiteral("20"));
    QVERIFY(batch.busy());
    QTRY_COMPARE(batch.state(), CardsBatchPrinter::State::Paused);
    QCOMPARE(batch.position(), 7);
    QCOMPARE(batch.printed(), 6);
    QVERIFY(batch.pauseReason().startsWith(QStringLiteral("انقطع الاتصال بالطابعة")));
    QVERIFY(PrintingActivity::instance()->busy());
    // Printing reached the second page only: the rest are not fetched ahead.
    QCOMPARE(requestedPages(), (QList<QByteArray>{"page=1", "page=2"}));

    QVERIFY(m_printer->listen(m_printer->port())); // switched on again
    batch.resume();
    QTRY_COMPARE_WITH_TIMEOUT(batch.state(), CardsBatchPrinter::State::Finished, 15000);
    QCOMPARE(batch.printed(), kCards);
    QVERIFY(!PrintingActivity::instance()->busy());
    QCOMPARE(requestedPages(), (QList<QByteArray>{"page=1", "page=2", "page=3", "page=4"}));

    const Paper paper = readPaper(m_printer->sessions);
    QCOMPARE(paper.whole.size(), 2);
    QCOMPARE(paper.whole[0], range(1, 6));
    QVERIFY(paper.halfCard[0]); // card 7, cut short
    QCOMPARE(paper.whole[1], range(7, kCards));
    QVERIFY(!paper.halfCard[1]);
  }

  void aRangePrintsOnlyItsCards() {
    enqueuePages();
    CardsBatchPrinter batch;
    batch.setBatch(QStringLiteral("B1"), kService, kCards);
    batch.start(QStringLiteral("4"), QStringLiteral("12"));
    QCOMPARE(batch.total(), 9);
    QTRY_COMPARE(batch.state(), CardsBatchPrinter::State::Finished);
    QCOMPARE(readPaper(m_printer->sessions).whole, (QList<QList<int>>{range(4, 12)}));
    QCOMPARE(requestedPages(), (QList<QByteArray>{"page=1", "page=2", "page=3"}));
  }

  void paperOutPausesOnTheCardAndCancelStops() {
    enqueuePages();
    m_printer->paperOutOnRequest = 5; // asked after card 5
    CardsBatchPrinter batch;
    batch.setBatch(QStringLiteral("B1"), kService, kCards);
    batch.start(QStringLiteral("1"), QStringLiteral("20"));
    QTRY_COMPARE(batch.state(), CardsBatchPrinter::State::Paused);
    QVERIFY(batch.pauseReason().contains(QStringLiteral("نفد الورق")));
    QCOMPARE(batch.position(), 5);
    QCOMPARE(batch.printed(), 4);

    // New paper: the card that ran out is printed again, then the next ones.
    batch.resume();
    QTRY_COMPARE(batch.state(), CardsBatchPrinter::State::Finished);
    QList<int> expected = range(1, 5) + range(5, kCards);
    QCOMPARE(readPaper(m_printer->sessions).whole, QList<QList<int>>{expected});

    // Stopped while paused: nothing more goes out.
    enqueuePages();
    m_printer->paperOutOnRequest = 23; // card 2 of the second run (card 5 was asked twice)
    batch.start(QStringLiteral("1"), QStringLiteral("20"));
    QTRY_COMPARE(batch.state(), CardsBatchPrinter::State::Paused);
    const qsizetype before = m_printer->allBytes().size();
    batch.cancel();
    QCOMPARE(batch.state(), CardsBatchPrinter::State::Cancelled);
    QVERIFY(!batch.busy());
    // Another card would be asked for before it went out: the server is asked for nothing more.
    const qsizetype asked = m_fixture.server.requests().size();
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(m_fixture.server.requests().size(), asked);
    QCOMPARE(m_printer->allBytes().size(), before);
  }

  // The link goes quiet inside a card and the reconnection never comes back: printing pauses on
  // that card instead of waiting for it for ever, and a late word about it changes nothing.
  void aPrinterThatNeverSettlesTheCardPausesOnIt() {
    enqueuePages();
    ThermalPrinter &printer = ThermalPrinter::instance();
    auto gate = std::make_unique<QObject>();
    int links = 0;
    printer.setLinkFactory([&](const PairedPrinter &) -> std::unique_ptr<PrinterLink> {
      return std::make_unique<SilentLink>(links++ > 0, gate.get());
    });
    printer.setStallTimeout(200);
    awaitTask(printer.connectTo(PairedPrinter{QStringLiteral("Quiet"), QStringLiteral("q:9100"),
                                              PairedPrinter::Kind::Network}));
    CardsBatchPrinter batch;
    batch.setBatch(QStringLiteral("B1"), kService, kCards);
    batch.start(QStringLiteral("1"), QStringLiteral("20"));
    QTRY_COMPARE(batch.state(), CardsBatchPrinter::State::Paused);
    QCOMPARE(batch.position(), 1);
    QCOMPARE(batch.printed(), 0);
    QCOMPARE(batch.pauseReason(), QStringLiteral("الطابعة لا تستجيب. تحقق منها ثم اضغط استئناف."));
    QCOMPARE(links, 2); // it did try to reach the printer again

    printer.forget(); // the card is dropped now, long after printing paused on it
    gate.reset();
    // The dropped card's last signals come from the event loop within a turn or two; nothing
    // announces that none came.
    QTest::qWait(50);
    QCOMPARE(batch.state(), CardsBatchPrinter::State::Paused);
    QCOMPARE(batch.printed(), 0);
  }

  // The dialog goes while a card is on its way: the wait for that card ends with it.
  void closingWhileACardIsOnItsWayEndsTheRun() {
    enqueuePages();
    ThermalPrinter &printer = ThermalPrinter::instance();
    printer.setLinkFactory([](const PairedPrinter &) -> std::unique_ptr<PrinterLink> {
      return std::make_unique<SilentLink>(false, nullptr);
    });
    awaitTask(printer.connectTo(PairedPrinter{QStringLiteral("Quiet"), QStringLiteral("q:9100"),
                                              PairedPrinter::Kind::Network}));
    auto *batch = new CardsBatchPrinter;
    batch->setBatch(QStringLiteral("B1"), kService, kCards);
    QCoro::Task<> run = batch->_run();
    QTRY_COMPARE(printer.pendingCards(), 1);
    delete batch;
    QTRY_VERIFY(run.isReady());
    printer.forget();
  }

  void withoutPrinterNothingStarts() {
    ThermalPrinter::instance().forget();
    CardsBatchPrinter batch;
    batch.setNotices(&m_fixture.notices);
    batch.setBatch(QStringLiteral("B1"), kService, kCards);
    batch.start(QStringLiteral("1"), QStringLiteral("20"));
    QCOMPARE(batch.state(), CardsBatchPrinter::State::Idle);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history()[0].text,
             QStringLiteral("الرجاء الاتصال بالطابعة أولاً من أيقونة الطباعة بالأعلى"));
    QVERIFY(m_fixture.server.requests().isEmpty());
  }

  // The operator's road: the print button of the batch row, the range, the start, a pause,
  // the resume, the close.
  void theDialogByMouse() {
    m_fixture.server.route(
        "GET", "/api/mobile/v1/batches",
        ScriptedResponse::json(200, R"({"success":true,"data":[{"batch_number":"B1",)"
                                    R"("service":{"name":"Gold 1GB"},"cards_count":20}]})"));
    enqueuePages();
    m_printer->cutAfter = insideCard(3);
    QVERIFY(m_view.show(QStringLiteral("CardsTabView"),
                        {{"notices", QVariant::fromValue(&m_fixture.notices)}}));
    const auto find = [&](const char *name) { return m_view.item(QLatin1String(name)); };
    QTRY_VERIFY(find("printBatchButton") && find("printBatchButton")->isVisible());

    PERSON_CLICK(find("printBatchButton"));
    QTRY_VERIFY(find("batchPrintStart") && find("batchPrintStart")->isVisible());
    auto *printer = m_view.window()->findChild<CardsBatchPrinter *>();
    QVERIFY(printer);
    QCOMPARE(printer->batchSize(), kCards);
    QCOMPARE(find("batchPrintTo")->property("text").toString(), QStringLiteral("20"));

    PERSON_CLICK(find("batchPrintStart"));
    QTRY_COMPARE(printer->state(), CardsBatchPrinter::State::Paused);
    QCOMPARE(find("batchPrintCount")->property("text").toString(), QStringLiteral("2 من 20"));
    QVERIFY(find("batchPrintReason")->isVisible());
    QCOMPARE(find("batchPrintStart")->property("text").toString(), QStringLiteral("استئناف"));
    QVERIFY(!find("batchPrintClose")->isVisible()); // no closing mid-batch

    QVERIFY(m_printer->listen(m_printer->port()));
    PERSON_CLICK(find("batchPrintStart"));
    QTRY_COMPARE_WITH_TIMEOUT(printer->state(), CardsBatchPrinter::State::Finished, 15000);
    QCOMPARE(find("batchPrintCount")->property("text").toString(), QStringLiteral("20 من 20"));
    PERSON_CLICK(find("batchPrintClose"));
    QTRY_VERIFY(!find("batchPrintStart") || !find("batchPrintStart")->isVisible());
    QCOMPARE(readPaper(m_printer->sessions).whole,
             (QList<QList<int>>{range(1, 2), range(3, kCards)}));
  }
};

QTEST_MAIN(CardsBatchPrint)
#include "test_cards_batch_print.moc"
