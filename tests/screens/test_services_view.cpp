// The services tab's view in a window: the cards' staggered entrance, the empty text, and the
// plan form sheet wired to the tab (opens, saves through the server, closes and lets go).
#include "core/api_service.h"
#include "screens/services/services_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Pulls the statically linked QML module into the test program; without it the engine could not
// find the module's types.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
const QByteArray kServicesPath = "/api/mobile/v1/services";

// Ids run from 1 to 10 and names from "plan 0" to "plan 9", so the third card has id 3 but is
// called "plan 2".
QByteArray tenPlans() {
  QByteArray data = "[";
  for (int i = 0; i < 10; ++i)
    data += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i + 1) +
            R"(,"name":"plan )" + QByteArray::number(i) + R"(","price":5})";
  return R"({"success":true,"data":)" + data + "]}";
}
// Another language, as far as a view can tell: every text comes back in brackets.
class BracketingTranslator : public QTranslator {
public:
  // Ignores context and plural count, so any source text that is looked up changes visibly: شهر
  // becomes [شهر].
  QString translate(const char *, const char *sourceText, const char *, int) const override {
    return QLatin1Char('[') + QString::fromUtf8(sourceText) + QLatin1Char(']');
  }
  // A QTranslator that has loaded no file reports itself as empty, and Qt does not announce a
  // language change for an empty one.
  bool isEmpty() const override { return false; }
};
} // namespace

class ServicesViewTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  // Declared after m_fixture and so destroyed before it: the view is handed a pointer to the
  // fixture's notices.
  ViewFixture m_view;

  QObject *view() const { return m_view.view(); }
  // Looked up by object name on each call, so no pointer is left over from a view that was closed.
  ServicesTab *backend() const {
    return view()->findChild<ServicesTab *>(QStringLiteral("servicesBackend"));
  }
  void open() {
    // The height matters: a list view makes items just for its visible part and a margin around
    // it, and the tests ask for cards up to the tenth.
    QVERIFY(m_view.show(QStringLiteral("ServicesTabView"),
                        {{"notices", QVariant::fromValue(&m_fixture.notices)}}, QSize(420, 1500)));
    QVERIFY(backend());
  }

  // Opens the tab on ten plans and the edit sheet of the third (id 3) as a person does; the
  // routers answer with `routers`.
  void openThirdPlansSheet(const QByteArray &routers, QObject *&sheet) {
    // The routes have to be in place before open(), because the tab loads its plans as soon as the
    // view is up.
    m_fixture.server.route("GET", kServicesPath, ScriptedResponse::json(200, tenPlans()));
    m_fixture.server.route(
        "GET", "/api/mobile/v1/routers",
        ScriptedResponse::json(200, R"({"success":true,"data":)" + routers + "}"));
    m_fixture.server.route("PUT", kServicesPath + "/3",
                           ScriptedResponse::json(200, R"({"success":true})"));
    open();
    QTRY_VERIFY(!backend()->loading());
    QQuickWindow *window = m_view.window();
    QVERIFY(window);
    QQuickItem *list = nullptr;
    // The list item exists only when there are plans to show, so it may appear a moment after
    // loading has ended.
    QTRY_VERIFY((list = view()->findChild<QQuickItem *>(QStringLiteral("servicesList"))));
    QQuickItem *card = nullptr;
    // invokeMethod succeeds even when the row has no item yet, hence the extra check of the
    // pointer; both are repeated until the card is there.
    QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card),
                                          Q_ARG(int, 2)) &&
                card);
    QQuickItem *edit = person::find(card, QStringLiteral("editServiceButton"));
    QTRY_VERIFY(person::whyUnreachable(edit).isEmpty()); // once the card has entered
    PERSON_CLICK(edit);
    // Allows 15 seconds instead of the usual 5. The sheet is handed back through a parameter
    // because QVERIFY and its kin need a function that returns void.
    QTRY_VERIFY_WITH_TIMEOUT((sheet = view()->findChild<QObject *>(QStringLiteral("serviceSheet"))),
                             15000);
    QTRY_VERIFY(sheet->property("opened").toBool());
    QCOMPARE(sheet->property("title").toString(), QString("تعديل الباقة"));
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    ViewFixture::start();
  }
  void init() { m_fixture.reset(); }
  // Qt Test calls this after a failed test too, so the next test does not start with the old
  // window still open.
  void cleanup() { m_view.close(); }

  void cardsEnterOneAfterAnother() {
    m_fixture.server.route("GET", kServicesPath, ScriptedResponse::json(200, tenPlans()));
    open();
    QTRY_VERIFY(!backend()->loading());
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = view()->findChild<QQuickItem *>(QStringLiteral("servicesList"))));
    QList<int> delays;
    for (int row = 0; row < 10; ++row) {
      // Starts as null for each row, because the result of invokeMethod is not looked at; a row
      // without a card then fails below with its number.
      QQuickItem *card = nullptr;
      QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card),
                                Q_ARG(int, row));
      QVERIFY2(card, qPrintable(QString::number(row)));
      delays << card->property("delay").toInt();
    }
    QCOMPARE(delays.first(), 0);
    // 100 ms per position; the time between the list and its cards coming to be counts (tens of
    // ms on a slow or instrumented build).
    QVERIFY2(delays.last() > 700 && delays.last() <= 900,
             qPrintable(QString::number(delays.last())));
    for (int row = 1; row < 10; ++row)
      QVERIFY(delays[row] > delays[row - 1]);
  }

  void emptyListShowsItsText() {
    m_fixture.server.route("GET", kServicesPath,
                           ScriptedResponse::json(200, R"({"success":true,"data":null})"));
    open();
    QTRY_VERIFY(!backend()->loading());
    auto *empty = view()->findChild<QQuickItem *>(QStringLiteral("emptyText"));
    QVERIFY(empty && empty->isVisible());
    QCOMPARE(empty->property("text").toString(), QString("لا توجد خدمات متاحة حالياً."));
    // With no plans the list is not merely hidden; the item does not exist.
    QVERIFY(!view()->findChild<QQuickItem *>(QStringLiteral("servicesList")));
  }

  void sheetSavesClosesAndLetsGo() {
    QObject *sheet = nullptr;
    openThirdPlansSheet("[]", sheet);
    // A failed check inside the helper returns from the helper alone, so the test has to stop here
    // itself before it uses a null sheet.
    if (QTest::currentTestFailed())
      return;
    // The QPointer turns null when the form is deleted, which is how the test sees the release
    // further down.
    QPointer<ServiceFormWidget> form = sheet->property("form").value<ServiceFormWidget *>();
    QVERIFY(form);
    // "plan 2" is the name of id 3, which shows that the sheet got the plan of the card that was
    // clicked.
    QCOMPARE(form->nameText(), QString("plan 2"));

    auto *save = sheet->findChild<QQuickItem *>(QStringLiteral("saveButton"));
    QVERIFY(save);
    // Marks where the save's traffic begins. The first load also sent a GET for the plans, and it
    // must not pass for the reload.
    const int before = int(m_fixture.server.requests().size());
    QTRY_VERIFY(person::whyUnreachable(save).isEmpty());
    PERSON_CLICK(save);
    QTRY_VERIFY(!sheet->property("visible").toBool() || !sheet->property("opened").toBool());
    QTRY_VERIFY(!form); // released once the sheet is gone
    QTRY_VERIFY(!backend()->loading());
    bool putSeen = false;
    bool reloaded = false;
    for (const RecordedRequest &request : m_fixture.server.requests().mid(before)) {
      putSeen = putSeen || (request.method == "PUT" && request.path == kServicesPath + "/3");
      reloaded = reloaded || (request.method == "GET" && request.path == kServicesPath);
    }
    QVERIFY(putSeen);
    QVERIFY(reloaded);
  }
  // The router drop-down lists the routers by their labels; a person picks one by what it
  // reads, and the plan is saved with that router.
  void sheetPicksRouterByItsLabel() {
    QObject *sheet = nullptr;
    // The second router has no name, so it can be found only by its substitute label, and its id 6
    // differs from its row 1.
    openThirdPlansSheet(R"([{"id":5,"name":"Main"},{"id":6,"name":null}])", sheet);
    if (QTest::currentTestFailed())
      return;
    QPointer<ServiceFormWidget> form = sheet->property("form").value<ServiceFormWidget *>();
    QVERIFY(form);
    // The routers load separately from the plans, so the drop-down may still be empty when the
    // sheet has opened.
    QTRY_COMPARE(form->routers()->rowCount(), 2);
    auto *routers = sheet->findChild<QQuickItem *>(QStringLiteral("routerChoice"));
    QVERIFY(routers);
    QVERIFY(person::scrollIntoView(routers));
    // The named item wraps the real control; its "box" property is the part that opens on a click.
    PERSON_CLICK(routers->property("box").value<QQuickItem *>());
    QQuickItem *unnamed = nullptr;
    QTRY_VERIFY((unnamed = person::findText(m_view.window(), QStringLiteral("Unknown Router"))) &&
                person::whyUnreachable(unnamed).isEmpty());
    PERSON_CLICK(unnamed);
    QTRY_COMPARE(form->routerIndex(), 1);
    QCOMPARE(routers->property("box").value<QQuickItem *>()->property("displayText").toString(),
             QStringLiteral("Unknown Router"));

    auto *save = sheet->findChild<QQuickItem *>(QStringLiteral("saveButton"));
    QVERIFY(save && person::scrollIntoView(save));
    PERSON_CLICK(save);
    // The form goes away once the save has succeeded and the sheet has closed, so the PUT has been
    // recorded by then.
    QTRY_VERIFY(!form);
    bool sent = false;
    for (const RecordedRequest &request : m_fixture.server.requests())
      sent = sent || (request.method == "PUT" && request.body.endsWith(R"("router_ids":[6]})"));
    QVERIFY(sent);
  }
  // Changing the language makes the lists of translated choices anew; each drop-down still shows
  // the plan's own choice, not the first entry of the new list.
  void choicesStayWhenTheLanguageChanges() {
    QObject *sheet = nullptr;
    openThirdPlansSheet("[]", sheet);
    if (QTest::currentTestFailed())
      return;
    QPointer<ServiceFormWidget> form = sheet->property("form").value<ServiceFormWidget *>();
    QVERIFY(form);
    auto *units = sheet->findChild<QQuickItem *>(QStringLiteral("unitChoice"));
    QVERIFY(units && person::scrollIntoView(units));
    auto *box = units->property("box").value<QQuickItem *>();
    PERSON_CLICK(box);
    QQuickItem *months = nullptr;
    QTRY_VERIFY((months = person::findText(m_view.window(), QStringLiteral("شهر"))) &&
                person::whyUnreachable(months).isEmpty());
    PERSON_CLICK(months);
    // The form holds the plain value "months", while the box shows its translated label; the two
    // are checked separately.
    QTRY_COMPARE(form->validityUnit(), QStringLiteral("months"));
    QTRY_COMPARE(box->property("displayText").toString(), QStringLiteral("شهر"));

    BracketingTranslator other;
    QCoreApplication::installTranslator(&other);
    // Makes the QML engine evaluate its translated texts again, which rebuilds the list of choices
    // under the open sheet.
    m_view.engine()->retranslate();
    QTRY_COMPARE(box->property("displayText").toString(), QStringLiteral("[شهر]"));
    QCOMPARE(form->validityUnit(), QStringLiteral("months"));
    // The application does not own the translator, which lives on this stack frame, so it is taken
    // out before the function ends and the labels are checked once more in Arabic.
    QCoreApplication::removeTranslator(&other);
    m_view.engine()->retranslate();
    QTRY_COMPARE(box->property("displayText").toString(), QStringLiteral("شهر"));
  }
};

// As the Q_OBJECT class is defined in this .cpp, its moc output is included after it.
QTEST_MAIN(ServicesViewTest)
#include "test_services_view.moc"
