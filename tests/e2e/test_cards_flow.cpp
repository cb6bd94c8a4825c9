// The card work against the real stand-in service: generate 120 cards, see the list reload on
// its own 1.5 s later, open the new batch and page through its cards, and save its PDF sheet.
#include "core/api_service.h"
#include "core/secure_store.h"
#include "screens/cards/cards_tab.h"
#include "support/stand_in_server.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kDemoPassword = QStringLiteral("Cards-Flow-Pw-4242");

class SavingPlatform : public PlatformServices {
public:
  QString target;
  QStringList opened;
  void copyToClipboard(const QString &) override {}
  bool openUrl(const QUrl &) override { return false; }
  bool openFile(const QString &path) override {
    opened << path;
    return true;
  }
  QCoro::Task<std::optional<QString>> chooseSaveFile(QString, QString, QString) override {
    std::optional<QString> answer = target; // co_return would move from the member
    co_return answer;
  }
  QCoro::Task<std::optional<QString>> chooseImageFile() override { co_return std::nullopt; }
};

} // namespace

class CardsFlowTest : public QObject {
  Q_OBJECT
  StandInServer m_server;

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QString why;
    if (!m_server.start(kDemoPassword, &why))
      QFAIL(qPrintable(why));
    qputenv("HALCYTE_BASE_URL", m_server.baseUrl().toUtf8());
    qputenv("HALCYTE_CA_FILE", m_server.caFile().toUtf8());
    const ApiResult login = awaitTask(ApiService::login(QStringLiteral("demo"), kDemoPassword));
    QVERIFY2(Results::isSuccess(login), login.dump().c_str());
  }

  void generatePageAndExport() {
    NoticeCenter notices;
    SavingPlatform platform;
    QTemporaryDir dir;
    platform.target = dir.filePath(QStringLiteral("sheet.pdf"));
    CardsTab tab;
    tab.setNotices(&notices);
    tab.setPlatform(&platform);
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
    QVERIFY2(closed[0][0].toBool(), qPrintable(notices.history().value(0).text));
    tab.releaseGenerateCardsForm(form);

    // The list reloads by itself, not before 1.5 s.
    QTRY_VERIFY_WITH_TIMEOUT(loading.size() >= 2, 5000);
    QVERIFY(clock.elapsed() >= 1450);
    // The server may still be writing the cards; pull the list again until the batch is there.
    QElapsedTimer waited;
    waited.start();
    while (tab.batchCount() == before && waited.elapsed() < 20000) {
      QTest::qWait(300);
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

    tile->downloadPdf(QStringLiteral("3"), QStringLiteral("10"));
    QTRY_COMPARE_WITH_TIMEOUT(platform.opened.size(), 1, 60000);
    QCOMPARE(platform.opened[0], platform.target);
    QFile sheet(platform.target);
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QVERIFY(sheet.read(5) == "%PDF-");
    QVERIFY(!tab.exportingPdf());
    for (const NoticeCenter::Notice &notice : notices.history())
      QVERIFY2(!notice.text.startsWith(QStringLiteral("فشل")), qPrintable(notice.text));
  }
};

QTEST_MAIN(CardsFlowTest)
#include "test_cards_flow.moc"
