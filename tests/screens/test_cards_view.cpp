// The cards tab's view in a window: what shows before and after the list arrives, and a batch of
// 5,000 cards paged in without the list rebuilding or creating a line per card.
#include "core/api_service.h"
#include "screens/cards/cards_rows_model.h"
#include "screens/cards/cards_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Pulls the statically linked QML module into the test program. Without it the linker may drop the
// module's types, and showing CardsTabView by name would fail.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {

using json = nlohmann::ordered_json;

// 50 pages of 100 make the 5,000 cards that the scripted batch announces in cards_count.
constexpr int kPageSize = 100;
constexpr int kPages = 50;

// Usernames run on across pages: page 2 begins at (2 - 1) * 100 + 0 + 1 = user101. Page 50 is the
// last and carries a null next_page_url, which ends the paging.
QByteArray cardsPage(int page) {
  json cards = json::array();
  for (int i = 0; i < kPageSize; ++i) {
    const int n = (page - 1) * kPageSize + i + 1;
    cards.push_back({{"username", "user" + std::to_string(n)}, {"status", "unused"}});
  }
  const json next = page < kPages ? json("more") : json();
  return QByteArray::fromStdString(
      json({{"success", true}, {"data", {{"data", cards}, {"next_page_url", next}}}}).dump());
}

// Counts the card lines that exist as items, on screen or not, which is what shows whether the
// list is virtual. The property is tested for validity first, since a child without a kind would
// convert to 0 and might pass for one.
int createdLines(QQuickItem *list) {
  int lines = 0;
  const auto content = list->property("contentItem").value<QQuickItem *>();
  for (QQuickItem *child : content->childItems())
    if (child->property("kind").isValid() &&
        child->property("kind").toInt() == BatchRowsModel::Card)
      ++lines;
  return lines;
}

} // namespace

class CardsViewTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  // Declared after m_fixture and so destroyed before it: the view goes while the server and
  // services are still there.
  ViewFixture m_view;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    ViewFixture::start();
    // Tooltips come with hovering, which the off-screen platform leaves off by default.
    qputenv("QT_QUICK_CONTROLS_HOVER_ENABLED", "1");
    // No office printer here, whatever this machine has: the printing system is out of reach.
    qputenv("CUPS_SERVER", QByteArray(HALCYTE_BINARY_DIR "/no-printing-system.sock"));
  }
  void init() { m_fixture.reset(); }
  void cleanup() { m_view.close(); }

  void progressFirstThenListOrEmptyText() {
    ScriptedResponse slow = ScriptedResponse::json(200, R"({"success":true,"data":[]})");
    // The delay keeps the list on its way long enough to see the progress sign; an instant answer
    // could arrive before the first checks.
    slow.delayMs = 300;
    m_fixture.server.route("GET", "/api/mobile/v1/batches", slow);
    QQuickItem *view = m_view.show(QStringLiteral("CardsTabView"));
    QVERIFY(view);
    auto *busy = view->findChild<QQuickItem *>(QStringLiteral("listLoading"));
    auto *empty = view->findChild<QQuickItem *>(QStringLiteral("emptyText"));
    QVERIFY(busy && empty);
    QVERIFY(busy->isVisible());
    QVERIFY(!empty->isVisible());
    QTRY_VERIFY(empty->isVisible());
    QVERIFY(!busy->isVisible());
    QCOMPARE(empty->property("text").toString(), QStringLiteral("لا توجد مجموعات حالياً."));
    m_fixture.server.clear();
  }

  // The PDF options start from 3 and 10 at every opening; emptied or lettered fields go out as
  // 3 and 10. Opened from the batch row's share button and filled in by hand.
  void pdfOptionsDialog() {
    m_fixture.server.route(
        "GET", "/api/mobile/v1/batches",
        ScriptedResponse::json(200, R"({"success":true,"data":[{"batch_number":"P1"}]})"));
    m_fixture.server.route("GET", "/api/mobile/v1/batches/P1/pdf",
                           ScriptedResponse::text(200, "%PDF-1.4", "application/pdf"));
    QQuickItem *view = m_view.show(QStringLiteral("CardsTabView"));
    QVERIFY(view);
    QQuickWindow *window = m_view.window();
    auto *tab = view->property("backend").value<CardsTab *>();
    QTRY_COMPARE(tab->batchCount(), 1);
    const auto open = [&] {
      QQuickItem *share = nullptr;
      QTRY_VERIFY((share = person::find(window, QStringLiteral("shareButton"))) &&
                  person::whyUnreachable(share).isEmpty());
      PERSON_CLICK(share);
    };
    // The dialog is made when it first opens.
    QVERIFY(!view->findChild<QObject *>(QStringLiteral("pdfDialog")));
    open();
    auto *dialog = view->findChild<QObject *>(QStringLiteral("pdfDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QQuickItem *columns = person::find(window, QStringLiteral("columnsField"));
    QQuickItem *rows = person::find(window, QStringLiteral("rowsField"));
    QVERIFY(columns && rows);
    QCOMPARE(columns->property("text").toString(), "3");
    QCOMPARE(rows->property("text").toString(), "10");
    PERSON_RETYPE(columns, QString());
    PERSON_RETYPE(rows, QStringLiteral("abc"));
    PERSON_CLICK(person::find(window, QStringLiteral("pdfDownloadButton")));
    QVERIFY(m_fixture.server.waitForRequests(2));
    QCOMPARE(m_fixture.server.lastRequest().query, "token=t&columns=3&rows=10");
    QTRY_VERIFY(!tab->exportingPdf());

    QTRY_VERIFY(!dialog->property("visible").toBool());
    open();
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(columns->property("text").toString(), "3");
    QCOMPARE(rows->property("text").toString(), "10");

    // Beside the PDF, the same batch goes out as CSV: the dialog closes and the desktop is asked
    // where to save it (the operator cancels there).
    tab->setPlatform(&m_fixture.platform);
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("csvButton")));
    QTRY_COMPARE(m_fixture.platform.saveRequests, QStringList{"Cards_P1.csv|CSV|*.csv"});
    QTRY_VERIFY(!dialog->property("visible").toBool());
    m_fixture.server.clear();
  }

  // A card's tooltip lies where it covers none of the buttons around its own (the batch's print,
  // PDF and delete buttons above, the next card's print button below), and a click on a button
  // while the tooltip shows reaches the button.
  void aTooltipLeavesTheButtonsAroundItAlone() {
    m_fixture.server.route(
        "GET", "/api/mobile/v1/batches",
        ScriptedResponse::json(200, R"({"success":true,"data":[{"batch_number":"P1"}]})"));
    m_fixture.server.route("GET", "/api/mobile/v1/batches/P1/cards",
                           ScriptedResponse::json(200, cardsPage(kPages)));
    QQuickItem *view = m_view.show(QStringLiteral("CardsTabView"));
    QVERIFY(view);
    QQuickWindow *window = m_view.window();
    auto *tab = view->property("backend").value<CardsTab *>();
    QTRY_COMPARE(tab->batchCount(), 1);
    tab->tileAt(0)->toggleExpanded();
    // The print buttons of the card lines in view.
    QList<QQuickItem *> cardButtons;
    const auto shownCardButtons = [&] {
      cardButtons.clear();
      for (QQuickItem *button : m_view.items(QStringLiteral("printButton")))
        if (person::whyUnreachable(button).isEmpty())
          cardButtons.append(button);
      return cardButtons.size() >= 2;
    };
    QTRY_VERIFY(shownCardButtons());
    std::sort(cardButtons.begin(), cardButtons.end(), [](QQuickItem *a, QQuickItem *b) {
      return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    QQuickItem *first = cardButtons[0];
    QObject *tip = nullptr;
    for (QObject *child : first->findChildren<QObject *>())
      if (child->inherits("QQuickToolTip"))
        tip = child;
    QVERIFY(tip);
    const auto sceneRect = [](QQuickItem *item) {
      return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    QTest::mouseMove(window, sceneRect(first).center().toPoint());
    QTRY_VERIFY(tip->property("opened").toBool());
    auto *tipItem = tip->property("contentItem").value<QQuickItem *>()->parentItem();
    const QRectF tipRect = sceneRect(tipItem);
    QList<QQuickItem *> neighbours{cardButtons[1]};
    for (const char *name : {"printBatchButton", "shareButton", "deleteButton"})
      neighbours.append(person::find(window, QString::fromLatin1(name)));
    for (QQuickItem *neighbour : std::as_const(neighbours)) {
      QVERIFY(neighbour);
      QVERIFY2(!tipRect.intersects(sceneRect(neighbour)),
               qPrintable(neighbour->objectName() + QStringLiteral(" lies under the tooltip")));
    }
    QVERIFY(!tipRect.intersects(sceneRect(first)));
    // A press on the tooltip itself is not kept by the window's overlay for the tooltip: it goes
    // to whatever lies beneath.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, tipRect.center().toPoint());
    QQuickItem *grabber = window->mouseGrabberItem();
    QVERIFY2(!grabber || !grabber->inherits("QQuickOverlay"),
             "the press on the tooltip went to the overlay");
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, tipRect.center().toPoint());

    // A real click on the PDF button while the tooltip is shown opens the PDF dialog.
    QTest::mouseClick(
        window, Qt::LeftButton, Qt::NoModifier,
        sceneRect(person::find(window, QStringLiteral("shareButton"))).center().toPoint());
    QObject *dialog = nullptr;
    QTRY_VERIFY((dialog = view->findChild<QObject *>(QStringLiteral("pdfDialog"))) &&
                dialog->property("opened").toBool());
    m_fixture.server.clear();
  }

  // Over a slow link the export shows how much of the sheet has arrived, and "إلغاء" (or Escape)
  // stops it: no save dialog, no notice.
  void aSlowExportShowsProgressAndCanBeStopped_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("إلغاء") << false;
    QTest::newRow("Escape") << true;
  }
  void aSlowExportShowsProgressAndCanBeStopped() {
    QFETCH(bool, byKey);
    m_fixture.server.route(
        "GET", "/api/mobile/v1/batches",
        ScriptedResponse::json(200, R"({"success":true,"data":[{"batch_number":"P1"}]})"));
    ScriptedResponse slow =
        ScriptedResponse::text(200, QByteArray(200 * 1024, 'p'), "application/pdf");
    slow.trickleBytesPerSecond = 8 * 1024;
    m_fixture.server.route("GET", "/api/mobile/v1/batches/P1/pdf", slow);
    QQuickItem *view = m_view.show(QStringLiteral("CardsTabView"),
                                   {{"notices", QVariant::fromValue(&m_fixture.notices)}});
    QVERIFY(view);
    QQuickWindow *window = m_view.window();
    auto *tab = view->property("backend").value<CardsTab *>();
    QTRY_COMPARE(tab->batchCount(), 1);
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("shareButton")));
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("pdfDownloadButton")));

    QQuickItem *amount = person::waitReachable(window, QStringLiteral("pdfProgressAmount"));
    QVERIFY(amount);
    QTRY_VERIFY2(amount->property("text").toString().contains(QStringLiteral(" من 200 كيلوبايت")),
                 qPrintable(amount->property("text").toString()));
    QQuickItem *bar = person::find(window, QStringLiteral("pdfProgressBar"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->property("position").toDouble() > 0);
    QVERIFY(!bar->property("indeterminate").toBool());
    if (byKey)
      person::key(window, Qt::Key_Escape);
    else
      PERSON_CLICK(person::waitReachable(window, QStringLiteral("pdfProgressCancel")));
    QTRY_VERIFY(!tab->exportingPdf());
    QTRY_VERIFY(!person::find(window, QStringLiteral("pdfProgressAmount")));
    QVERIFY(m_fixture.platform.saveRequests.isEmpty());
    QVERIFY(m_fixture.notices.history().isEmpty());
    m_fixture.server.clear();
  }

  // With no office printer known to the system, "طباعة" says so instead of offering a print
  // dialog without a printer; the sheet is not even fetched.
  void printingWithoutAnOfficePrinterSaysSo() {
    m_fixture.server.route(
        "GET", "/api/mobile/v1/batches",
        ScriptedResponse::json(200, R"({"success":true,"data":[{"batch_number":"P1"}]})"));
    QQuickItem *view = m_view.show(QStringLiteral("CardsTabView"),
                                   {{"notices", QVariant::fromValue(&m_fixture.notices)}});
    QVERIFY(view);
    QQuickWindow *window = m_view.window();
    auto *tab = view->property("backend").value<CardsTab *>();
    QTRY_COMPARE(tab->batchCount(), 1);
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("shareButton")));
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("pdfPrintButton")));
    QTRY_COMPARE(m_fixture.notices.history().size(), 1);
    QVERIFY2(m_fixture.notices.history()[0].text.startsWith(
                 QStringLiteral("لا توجد طابعة مكتبية معرّفة على هذا الجهاز")),
             qPrintable(m_fixture.notices.history()[0].text));
    QCOMPARE(m_fixture.server.requests().size(), 1); // the batch list only
    m_fixture.server.clear();
  }

  void fiveThousandCardsStayVirtual() {
    m_fixture.server.route(
        "GET", "/api/mobile/v1/batches",
        ScriptedResponse::json(200, R"({"success":true,"data":[{"batch_number":"BIG",)"
                                    R"("cards_count":5000}]})"));
    for (int page = 1; page <= kPages; ++page)
      m_fixture.server.enqueue(ScriptedResponse::json(200, cardsPage(page)));
    QQuickItem *view = m_view.show(QStringLiteral("CardsTabView"));
    QVERIFY(view);
    auto *tab = view->property("backend").value<CardsTab *>();
    QVERIFY(tab);
    QTRY_COMPARE(tab->batchCount(), 1);
    auto *list = view->findChild<QQuickItem *>(QStringLiteral("batchList"));
    QVERIFY(list);
    BatchExpansionTile *tile = tab->tileAt(0);
    QSignalSpy resets(tab->rows(), &QAbstractItemModel::modelReset);

    tile->toggleExpanded();
    QTRY_VERIFY(!tile->loading());
    QTRY_VERIFY(createdLines(list) > 0);
    const auto content = list->property("contentItem").value<QQuickItem *>();
    QPointer<QQuickItem> firstLine;
    for (QQuickItem *child : content->childItems())
      if (child->property("cardIndex").toInt() == 0 &&
          child->property("kind").toInt() == BatchRowsModel::Card)
        firstLine = child;
    QVERIFY(firstLine);

    // How fast a page lands is bench/big_lists' figure; here, that each one lands whole.
    for (int page = 2; page <= kPages; ++page) {
      tile->fetchCards();
      QTRY_VERIFY(!tile->loading());
      QCoreApplication::processEvents(); // let the list lay out what was inserted
    }
    QCOMPARE(tile->cardCount(), kPages * kPageSize);
    QVERIFY(!tile->hasMore());
    QCOMPARE(tab->rows()->rowCount(), 1 + kPages * kPageSize);
    QCOMPARE(resets.count(), 0);
    // The line shown first is the same object: nothing already shown was rebuilt.
    QVERIFY(firstLine);
    QVERIFY2(createdLines(list) < 60, qPrintable(QString::number(createdLines(list))));

    // Scrolling to the end creates only the lines that come into view.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_VERIFY(createdLines(list) > 0);
    QVERIFY(createdLines(list) < 60);
    m_fixture.server.clear();
  }
};

QTEST_MAIN(CardsViewTest)
#include "test_cards_view.moc"
