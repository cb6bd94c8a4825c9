// The services tab's view in a window: the cards' staggered entrance, the empty text, and the
// plan form sheet wired to the tab (opens, saves through the server, closes and lets go).
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/secure_store.h"
#include "screens/services/services_tab.h"
#include "support/test_http_server.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/qml_warnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
const QByteArray kServicesPath = "/api/mobile/v1/services";

const QByteArray kWindow = R"(
import QtQuick
import QtQuick.Controls
import Halcyte
ApplicationWindow {
    width: 420; height: 1500; visible: true
    NoticeCenter { id: centre }
    ServicesTabView { objectName: "tabView"; anchors.fill: parent; notices: centre }
}
)";

QByteArray tenPlans() {
  QByteArray data = "[";
  for (int i = 0; i < 10; ++i)
    data += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i + 1) +
            R"(,"name":"plan )" + QByteArray::number(i) + R"(","price":5})";
  return R"({"success":true,"data":)" + data + "]}";
}
} // namespace

class ServicesViewTest : public QObject {
  Q_OBJECT
  TestHttpServer m_server;
  std::unique_ptr<QQmlEngine> m_engine;
  std::unique_ptr<QObject> m_window;

  QObject *view() const { return m_window->findChild<QObject *>(QStringLiteral("tabView")); }
  ServicesTab *backend() const {
    return view()->findChild<ServicesTab *>(QStringLiteral("servicesBackend"));
  }
  void open() {
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_engine.get());
    component.setData(kWindow, QUrl(QStringLiteral("qrc:/services_view_test.qml")));
    m_window.reset(component.create());
    QVERIFY2(m_window, qPrintable(component.errorString()));
    QVERIFY(backend());
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QVERIFY(m_server.listen());
    ApiConfig::overrideBaseUrl(m_server.baseUrl());
    awaitTask(ApiService::saveToken(QStringLiteral("t")));
    failOnQmlWarnings();
  }
  void init() { m_server.clear(); }
  void cleanup() {
    m_window.reset();
    m_engine.reset();
  }

  void cardsEnterOneAfterAnother() {
    m_server.route("GET", kServicesPath, ScriptedResponse::json(200, tenPlans()));
    open();
    QTRY_VERIFY(!backend()->loading());
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = view()->findChild<QQuickItem *>(QStringLiteral("servicesList"))));
    QList<int> delays;
    for (int row = 0; row < 10; ++row) {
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
    m_server.route("GET", kServicesPath,
                   ScriptedResponse::json(200, R"({"success":true,"data":null})"));
    open();
    QTRY_VERIFY(!backend()->loading());
    auto *empty = view()->findChild<QQuickItem *>(QStringLiteral("emptyText"));
    QVERIFY(empty && empty->isVisible());
    QCOMPARE(empty->property("text").toString(), QString("لا توجد خدمات متاحة حالياً."));
    QVERIFY(!view()->findChild<QQuickItem *>(QStringLiteral("servicesList")));
  }

  void sheetSavesClosesAndLetsGo() {
    m_server.route("GET", kServicesPath, ScriptedResponse::json(200, tenPlans()));
    m_server.route("GET", "/api/mobile/v1/routers",
                   ScriptedResponse::json(200, R"({"success":true,"data":[]})"));
    m_server.route("PUT", kServicesPath + "/3", ScriptedResponse::json(200, R"({"success":true})"));
    open();
    QTRY_VERIFY(!backend()->loading());
    auto *window = qobject_cast<QQuickWindow *>(m_window.get());
    QVERIFY(window);
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = view()->findChild<QQuickItem *>(QStringLiteral("servicesList"))));
    QQuickItem *card = nullptr;
    QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card),
                                          Q_ARG(int, 2)) &&
                card);
    QQuickItem *edit = person::find(card, QStringLiteral("editServiceButton"));
    QTRY_VERIFY(person::whyUnreachable(edit).isEmpty()); // once the card has entered
    PERSON_CLICK(edit);
    QObject *sheet = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((sheet = view()->findChild<QObject *>(QStringLiteral("serviceSheet"))),
                             15000);
    QTRY_VERIFY(sheet->property("opened").toBool());
    QCOMPARE(sheet->property("title").toString(), QString("تعديل الباقة"));
    QPointer<ServiceFormWidget> form = sheet->property("form").value<ServiceFormWidget *>();
    QVERIFY(form);
    QCOMPARE(form->nameText(), QString("plan 2"));

    auto *save = sheet->findChild<QQuickItem *>(QStringLiteral("saveButton"));
    QVERIFY(save);
    const int before = int(m_server.requests().size());
    QTRY_VERIFY(person::whyUnreachable(save).isEmpty());
    PERSON_CLICK(save);
    QTRY_VERIFY(!sheet->property("visible").toBool() || !sheet->property("opened").toBool());
    QTRY_VERIFY(!form); // released once the sheet is gone
    QTRY_VERIFY(!backend()->loading());
    bool putSeen = false;
    bool reloaded = false;
    for (const RecordedRequest &request : m_server.requests().mid(before)) {
      putSeen = putSeen || (request.method == "PUT" && request.path == kServicesPath + "/3");
      reloaded = reloaded || (request.method == "GET" && request.path == kServicesPath);
    }
    QVERIFY(putSeen);
    QVERIFY(reloaded);
  }
};

QTEST_MAIN(ServicesViewTest)
#include "test_services_view.moc"
