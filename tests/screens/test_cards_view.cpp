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

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {

using json = nlohmann::ordered_json;

constexpr int kPageSize = 100;
constexpr int kPages = 50;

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
  ViewFixture m_view;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    ViewFixture::start();
  }
  void init() { m_fixture.reset(); }
  void cleanup() { m_view.close(); }

  void progressFirstThenListOrEmptyText() {
    ScriptedResponse slow = ScriptedResponse::json(200, R"({"success":true,"data":[]})");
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
