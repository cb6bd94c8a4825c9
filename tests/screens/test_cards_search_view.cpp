// The card search in the cards tab's view against a scripted server, driven as a person: a slow
// search stopped halfway with its stop button (its line then read in English too), and a batch
// whose page the server refuses told once while the other batches' cards still show.
#include "core/api_service.h"
#include "core/app_language.h"
#include "screens/cards/cards_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// The plugin is linked in statically, so its class has to be imported by name; otherwise nothing
// in this program would refer to it and its QML types would not be there for the view.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {

using json = nlohmann::ordered_json;

// The newest batch comes first: B1 is dated 2026-12-29 and B12 2026-12-18. The day is 30 - n
// written without padding, so up to 20 batches keep a two-digit day.
QByteArray batchList(int batches) {
  json data = json::array();
  for (int n = 1; n <= batches; ++n)
    data.push_back({{"batch_number", "B" + std::to_string(n)},
                    {"created_at", "2026-12-" + std::to_string(30 - n) + " 10:00:00"},
                    {"cards_count", 4}});
  return QByteArray::fromStdString(json({{"success", true}, {"data", data}}).dump());
}

// Batch B2 gives b2-card1 to b2-card4 on one page, as next_page_url is null. Searching "card"
// therefore matches four cards in each batch and "card3" just one.
QByteArray cards(const QByteArray &batch) {
  json list = json::array();
  for (int c = 1; c <= 4; ++c)
    list.push_back({{"username", batch.toLower().toStdString() + "-card" + std::to_string(c)},
                    {"password", "secret"},
                    {"status", "unused"}});
  return QByteArray::fromStdString(
      json({{"success", true}, {"data", {{"data", list}, {"next_page_url", nullptr}}}}).dump());
}

} // namespace

class CardsSearchViewTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  // Holds the shown view between show() and cleanup(), which closes it after each test, passed or
  // failed.
  ViewFixture m_view;

  // The tab's view over `batches` batches of four cards; batch `refused` answers 500.
  CardsTab *show(int batches, int delayMs, int refused = 0) {
    m_fixture.server.route("GET", "/api/mobile/v1/batches",
                           ScriptedResponse::json(200, batchList(batches)));
    // Batches are numbered from 1, so the default refused = 0 matches none of them. The delay
    // applies to the refused answer too.
    for (int n = 1; n <= batches; ++n) {
      const QByteArray name = "B" + QByteArray::number(n);
      ScriptedResponse answer = n == refused ? ScriptedResponse::json(500, R"({"message":"down"})")
                                             : ScriptedResponse::json(200, cards(name));
      answer.delayMs = delayMs;
      m_fixture.server.route("GET", "/api/mobile/v1/batches/" + name + "/cards", answer);
    }
    QQuickItem *view = m_view.show(QStringLiteral("CardsTabView"));
    if (!view)
      return nullptr;
    auto *tab = view->property("backend").value<CardsTab *>();
    // The view loads its list by itself; the search is only of use once all batches are in. A
    // timeout gives nullptr, which callers check before touching the tab.
    if (!QTest::qWaitFor([&] { return tab->batchCount() == batches; }, 10000))
      return nullptr;
    return tab;
  }
  QStringList notices() const {
    QStringList texts;
    for (const NoticeCenter::Notice &notice : m_fixture.notices.history())
      texts << notice.text;
    return texts;
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    ViewFixture::start();
  }
  void init() {
    m_fixture.reset();
    m_fixture.notices.clearHistory();
  }
  void cleanup() { m_view.close(); }

  void stoppedHalfway() {
    // With 12 batches at 250 ms each, answers are still outstanding while the stop button is found
    // and pressed.
    CardsTab *tab = show(12, 250);
    QVERIFY(tab);
    tab->setNotices(&m_fixture.notices);
    QQuickWindow *window = m_view.window();
    PERSON_TYPE(person::waitReachable(window, QStringLiteral("cardSearchField")),
                QStringLiteral("card1"));
    QQuickItem *stop = person::waitReachable(window, QStringLiteral("cardSearchStop"));
    QVERIFY(stop);
    // Waits for one finished batch, so that the stop falls between the first and the last rather
    // than before any answer.
    QTRY_VERIFY(tab->search()->searchedBatches() >= 1);
    PERSON_CLICK(stop);
    QVERIFY(!tab->search()->running());
    // How far the search came depends on timing, so the count is read after the stop and both
    // expected texts are built from it.
    const int searched = tab->search()->searchedBatches();
    QVERIFY(searched < 12);
    QTRY_VERIFY(!person::find(window, QStringLiteral("cardSearchStop")));
    QQuickItem *progress = person::find(window, QStringLiteral("cardSearchProgress"));
    QCOMPARE(progress->property("text"),
             QStringLiteral("توقف البحث: %1 من 12 مجموعة").arg(searched));
    QVERIFY(person::waitReachable(window, QStringLiteral("cardSearchResult")));
    // The line is the search's own text: a switch of language reads it again at once, while no
    // batch is left to move it on.
    AppLanguage::choose(AppLanguage::Language::English);
    // The English text is only kept here and compared after Arabic is back: a failed QCOMPARE
    // leaves the function at once and would otherwise leave the language switched for the next
    // test.
    const QString english = progress->property("text").toString();
    AppLanguage::choose(AppLanguage::Language::Arabic);
    QCOMPARE(english, QStringLiteral("Search stopped: %1 of 12 batches").arg(searched));
  }

  void aRefusedBatchIsToldOnce() {
    CardsTab *tab = show(3, 0, 2);
    QVERIFY(tab);
    tab->setNotices(&m_fixture.notices);
    QQuickWindow *window = m_view.window();
    QQuickItem *field = person::waitReachable(window, QStringLiteral("cardSearchField"));
    PERSON_TYPE(field, QStringLiteral("card"));
    // The refused batch counts as searched too, so the count reaches 3 and not 2.
    QTRY_VERIFY(!tab->search()->running() && tab->search()->searchedBatches() == 3);
    QCOMPARE(notices(), QStringList{QStringLiteral("تعذرت قراءة المجموعة B2")});
    // B1 and B3 give four cards each and the refused B2 none: 4 + 4 = 8.
    QCOMPARE(tab->search()->resultCount(), 8);
    // Typed on: searched again, not told again.
    PERSON_TYPE(field, QStringLiteral("3"));
    QTRY_VERIFY(tab->search()->query() == QStringLiteral("card3") && !tab->search()->running());
    // Only b1-card3 and b3-card3 match now.
    QCOMPARE(tab->search()->resultCount(), 2);
    QCOMPARE(notices().size(), 1);
    QQuickItem *shown = nullptr;
    // The assignment sits inside the retried condition, so shown holds the item from the attempt
    // that succeeded.
    QTRY_VERIFY((shown = person::findText(window, QStringLiteral("b3-card3"))));
    // Climbs from the text to the result row around it; if no parent has that name, shown ends as
    // nullptr and the check below fails.
    while (shown && shown->objectName() != QStringLiteral("cardSearchResult"))
      shown = shown->parentItem();
    QVERIFY(shown);
    QVERIFY2(person::whyUnreachable(shown).isEmpty(), qPrintable(person::whyUnreachable(shown)));
  }
};

QTEST_MAIN(CardsSearchViewTest)
#include "test_cards_search_view.moc"
