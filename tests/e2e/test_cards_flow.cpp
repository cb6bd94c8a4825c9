// The card work against the real stand-in service: generate 120 cards, see the list reload on
// its own 1.5 s later, open the new batch and page through its cards, and save its PDF sheet.
#include "core/api_service.h"
#include "core/secure_store.h"
#include "screens/cards/cards_tab.h"
#include "support/screen/screen_wiring.h"
#include "support/stand_in_server.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kDemoPassword = QStringLiteral("Cards-Flow-Pw-4242");

} // namespace

class CardsFlowTest : public QObject {
  Q_OBJECT
  StandInServer m_server;

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QString why;
    if (!m_server.startForClient(kDemoPassword, &why))
      QFAIL(qPrintable(why));
    const ApiResult login = awaitTask(ApiService::login(QStringLiteral("demo"), kDemoPassword));
    QVERIFY2(Results::isSuccess(login), login.dump().c_str());
  }

  void generatePageAndExport() {
    ScreenWiring wiring;
    QTemporaryDir dir;
    wiring.platform.savePath = dir.filePath(QStringLiteral("sheet.pdf"));
    CardsTab tab;
    wiring.wire(tab);
    awaitTask(tab._fetchBatches());
    const int before = tab.batchCount();

    // Generate on the first plan and router of the demo account.
    QPointer<GenerateCardsForm> form = tab._showGenerateCardsSheet();
    QTRY_VERIFY_WITH_TIMEOUT(!form->loading(), 10000);
    form->setProperty("countText", QStringLiteral("120"));
    QSignalSpy closed(form.data(), &GenerateCardsForm::closeRequested);
    QSignalSpy loading(&tab, &CardsTab::loadingChanged);
    QElapsedTimer clock;
    clock.start();
    awaitTask(form->_generate(), 20000);
    QCOMPARE(closed.size(), 1);
    QVERIFY2(closed[0][0].toBool(), qPrintable(wiring.notices.history().value(0).text));
    tab.releaseGenerateCardsForm(form);

    // The list reloads by itself, not before 1.5 s (the bound leaves the 5 % by which Qt's coarse
    // timers may fire early, and a millisecond of rounding).
    QTRY_VERIFY_WITH_TIMEOUT(loading.size() >= 2, 5000);
    QVERIFY2(clock.elapsed() >= 1400, qPrintable(QString::number(clock.elapsed())));
    // The server may still be writing the cards; pull the list again until the batch is there.
    QElapsedTimer waited;
    waited.start();
    while (tab.batchCount() == before && waited.elapsed() < 20000) {
      QTest::qWait(300); // between two looks: the stand-in says nothing when the batch is written
      awaitTask(tab._fetchBatches());
    }
    QCOMPARE(tab.batchCount(), before + 1);
    BatchExpansionTile *tile = tab.tileAt(0); // newest first
    QVERIFY(tile->subtitle().contains(QStringLiteral(" | 120 كرت")));

    tile->toggleExpanded();
    QTRY_VERIFY_WITH_TIMEOUT(!tile->loading(), 10000);
    int pages = 1;
    while (tile->hasMore()) {
      tile->fetchCards();
      QTRY_VERIFY_WITH_TIMEOUT(!tile->loading(), 10000);
      QVERIFY(++pages <= 10);
    }
    QCOMPARE(pages, 3);
    QCOMPARE(tile->cardCount(), 120);

    tab.downloadPdf(tile->batch().batchNumber, QStringLiteral("3"), QStringLiteral("10"));
    QTRY_COMPARE_WITH_TIMEOUT(wiring.platform.openedFiles.size(), 1, 60000);
    QCOMPARE(wiring.platform.openedFiles[0], *wiring.platform.savePath);
    QFile sheet(*wiring.platform.savePath);
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QVERIFY(sheet.read(5) == "%PDF-");
    QVERIFY(!tab.exportingPdf());
    for (const NoticeCenter::Notice &notice : wiring.notices.history())
      QVERIFY2(!notice.text.startsWith(QStringLiteral("فشل")), qPrintable(notice.text));
  }
};

QTEST_MAIN(CardsFlowTest)
#include "test_cards_flow.moc"
