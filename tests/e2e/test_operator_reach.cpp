// What an operator meets when using the signed-in app by hand, against the real stand-in service:
// the generation sheet rises whole every time, the device dialog is bound to its screen, a notice
// never takes a click meant for what lies under it, the dashboard stays where it was after a
// reset, the card designer's switches answer where they are drawn in a wide window, and a sheet
// can be dragged down to close.
#include "support/stand_in_server.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/qml_warnings.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
constexpr int kLong = 30000;
const QString kPassword = QStringLiteral("Operator-Reach-Pw-5");
} // namespace

class OperatorReachTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  std::unique_ptr<QQmlApplicationEngine> m_engine;
  QQuickWindow *m_window = nullptr;

  QQuickItem *find(const QString &name) { return person::find(m_window, name); }
  QQuickItem *reachable(const QString &name, int timeoutMs = kLong) {
    return person::waitReachable(m_window, name, timeoutMs);
  }
  QQuickItem *reachableText(const QString &shown, int timeoutMs = kLong) {
    return person::waitReachableText(m_window, shown, timeoutMs);
  }
  QString notice() {
    QQuickItem *label = find(QStringLiteral("noticeText"));
    return label ? label->property("text").toString() : QString();
  }
  int currentTab() { return find(QStringLiteral("mainScreen"))->property("currentTab").toInt(); }
  void selectTab(int index) {
    PERSON_CLICK(reachable(QStringLiteral("navTab%1").arg(index)));
    QTRY_COMPARE(currentTab(), index);
  }
  // The popup item (sheet or dialog) that holds `item`.
  static QQuickItem *popupOf(QQuickItem *item) {
    while (item && !item->inherits("QQuickPopupItem"))
      item = item->parentItem();
    return item;
  }
  void closeTopPopup() {
    person::key(m_window, Qt::Key_Escape);
    QTest::qWait(400);
  }

private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(m_server.start(kPassword, &why), qPrintable(why));
    qputenv("HALCYTE_BASE_URL", m_server.baseUrl().toUtf8());
    qputenv("HALCYTE_CA_FILE", m_server.caFile().toUtf8());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    failOnQmlWarnings();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->load(QUrl(QStringLiteral("qrc:/Halcyte/app/MyApp.qml")));
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    PERSON_RETYPE(reachable(QStringLiteral("usernameField")), QStringLiteral("demo"));
    PERSON_RETYPE(find(QStringLiteral("passwordField")), kPassword);
    PERSON_CLICK(reachable(QStringLiteral("loginButton")));
    QVERIFY2(reachable(QStringLiteral("navTab0")), qPrintable(notice()));
  }
  void cleanupTestCase() { m_engine.reset(); }

  // The sheet is made before its content has a height; it must still rise whole, every time.
  void generationSheetRisesWholeEveryTime() {
    selectTab(1);
    for (int opening = 0; opening < 2; ++opening) {
      PERSON_CLICK(reachable(QStringLiteral("generateCardsButton")));
      QQuickItem *generate = reachable(QStringLiteral("generateButton"));
      QVERIFY2(generate,
               qPrintable(person::whyUnreachable(find(QStringLiteral("generateButton")))));
      QQuickItem *sheet = popupOf(generate);
      QVERIFY(sheet);
      QTRY_COMPARE(sheet->y() + sheet->height(), qreal(m_window->height()));
      QVERIFY(sheet->y() >= 0);
      closeTopPopup();
      QTRY_VERIFY(!find(QStringLiteral("generateButton")));
    }
  }

  // The add dialog shows the account's routers, starts at port 80, adds, and opens again after
  // Escape.
  void deviceDialogIsBoundToItsScreen() {
    selectTab(3);
    for (int opening = 0; opening < 2; ++opening) {
      PERSON_CLICK(reachable(QStringLiteral("addButton")));
      QQuickItem *routers = reachable(QStringLiteral("routerBox"));
      QVERIFY2(routers, "no router drop-down");
      QCOMPARE(routers->property("count").toInt(), 4);
      QCOMPARE(find(QStringLiteral("portField"))->property("text").toString(),
               QStringLiteral("80"));
      closeTopPopup();
      QTRY_VERIFY(!find(QStringLiteral("routerBox")));
    }
  }

  // A notice lies over the tab bar for four seconds; the tab bar still answers under it.
  void noticeLetsClicksThrough() {
    selectTab(3);
    PERSON_CLICK(reachable(QStringLiteral("addButton")));
    PERSON_CLICK(reachable(QStringLiteral("confirmAddButton"))); // empty form: a refusal shows
    QTRY_VERIFY(!notice().isEmpty());
    closeTopPopup();
    QQuickItem *tab = reachable(QStringLiteral("navTab4"));
    // Still showing, and lying over the tab bar.
    QQuickItem *shown = find(QStringLiteral("noticeText"));
    QVERIFY2(shown, qPrintable(notice()));
    const QRectF over = shown->parentItem()->mapRectToScene(
        QRectF(0, 0, shown->parentItem()->width(), shown->parentItem()->height()));
    QVERIFY(over.contains(tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2))));
    PERSON_CLICK(tab);
    QTRY_COMPARE(currentTab(), 4);
  }

  // The password sheet's save button lies under the notice of a mismatch; pressed again after
  // the fix, it saves (it does not merely dismiss the notice).
  void noticeOverSheetLetsSaveThrough() {
    selectTab(4);
    PERSON_CLICK(reachable(QStringLiteral("profileOption1")));
    PERSON_TYPE(reachable(QStringLiteral("oldPasswordField")), kPassword);
    PERSON_TYPE(reachable(QStringLiteral("newPasswordField")), kPassword);
    PERSON_TYPE(reachable(QStringLiteral("confirmationField")), kPassword + QStringLiteral("x"));
    PERSON_CLICK(reachable(QStringLiteral("savePasswordButton")));
    QTRY_VERIFY(notice().contains(QStringLiteral("غير متطابقة")));
    PERSON_CLICK(reachable(QStringLiteral("confirmationField")));
    person::key(m_window, Qt::Key_End);
    person::key(m_window, Qt::Key_Backspace);
    QVERIFY(!notice().isEmpty()); // still on screen
    PERSON_CLICK(reachable(QStringLiteral("savePasswordButton")));
    QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("savePasswordButton")), kLong);
    QTRY_VERIFY(notice().contains(QStringLiteral("تم")));
  }

  // A currency change reloads the figures; a page that was at its top stays at its top.
  void dashboardStaysAtTopAfterCurrencyChange() {
    selectTab(0);
    QQuickItem *list = find(QStringLiteral("dashboardList"));
    QVERIFY(list);
    QTRY_VERIFY(list->property("atYBeginning").toBool());
    PERSON_CLICK(reachable(QStringLiteral("currencyButton")));
    PERSON_CLICK(reachable(QStringLiteral("countryRow")));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("loadingView")), kLong);
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("statCard")), kLong);
    QTest::qWait(800);
    QVERIFY2(list->property("atYBeginning").toBool(),
             qPrintable(QStringLiteral("contentY %1, originY %2")
                            .arg(list->property("contentY").toReal())
                            .arg(list->property("originY").toReal())));
    QVERIFY(reachable(QStringLiteral("currencyButton"), 0));
  }

  // Reset, pressed further down the page, reloads the figures and leaves the page where it was:
  // the chip that was pressed is still in view.
  void dashboardStaysAfterReset() {
    selectTab(0);
    QQuickItem *list = find(QStringLiteral("dashboardList"));
    QVERIFY(list);
    QQuickItem *chip = reachable(QStringLiteral("resetChip"), 2000);
    const QPointF middle(m_window->width() / 2.0, m_window->height() / 2.0);
    for (int i = 0; i < 12 && !chip; ++i) { // scrolled to with the wheel, as a person would
      QWheelEvent wheel(middle, middle, QPoint(0, -120), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(m_window, &wheel);
      chip = reachable(QStringLiteral("resetChip"), 300);
    }
    QVERIFY(chip);
    QTRY_VERIFY(!list->property("moving").toBool());
    PERSON_CLICK(chip);
    PERSON_CLICK(reachableText(QStringLiteral("تأكيد Reset")));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("loadingView")), kLong);
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("statCard")), kLong);
    QTest::qWait(800);
    QVERIFY2(reachable(QStringLiteral("resetChip"), 0),
             qPrintable(person::whyUnreachable(find(QStringLiteral("resetChip")))));
  }

  // Dragging a sheet down by its top closes it.
  void sheetDragsDownToClose() {
    selectTab(1);
    PERSON_CLICK(reachable(QStringLiteral("generateCardsButton")));
    QQuickItem *generate = reachable(QStringLiteral("generateButton"));
    QVERIFY(generate);
    QQuickItem *handle = find(QStringLiteral("sheetDragArea"));
    QVERIFY(handle);
    QString why;
    QVERIFY2(person::drag(handle, QPointF(handle->width() / 2, handle->height() / 2),
                          QPointF(0, 400), &why),
             qPrintable(why));
    QTRY_VERIFY(!find(QStringLiteral("generateButton")));
  }

  // In a wide window the switches stand level with their labels, and each label turns its own.
  void cardDesignerSwitchesAnswerWhereDrawn() {
    m_window->resize(1280, 880);
    // The wide layout swaps the tab bar for the rail once the new width has arrived.
    QTRY_COMPARE(m_window->width(), 1280);
    QTRY_VERIFY(find(QStringLiteral("navRail")));
    selectTab(4);
    PERSON_CLICK(reachable(QStringLiteral("profileOption0")));
    QQuickItem *qr = reachable(QStringLiteral("qrToggle"));
    QQuickItem *logo = reachable(QStringLiteral("showLogoToggle"));
    QVERIFY(qr && logo);
    QTest::qWait(1000); // the form's entrance
    for (QQuickItem *toggle : {qr, logo}) {
      QQuickItem *knob = person::find(toggle, QStringLiteral("switch"));
      QQuickItem *label = person::find(toggle, QStringLiteral("toggleLabel"));
      QVERIFY(knob && label);
      const qreal knobMiddle = knob->mapToScene(QPointF(0, knob->height() / 2)).y();
      const qreal labelMiddle = label->mapToScene(QPointF(0, label->height() / 2)).y();
      QVERIFY2(std::abs(knobMiddle - labelMiddle) < 3,
               qPrintable(QStringLiteral("%1 vs %2").arg(knobMiddle).arg(labelMiddle)));
    }
    QQuickItem *qrSwitch = person::find(qr, QStringLiteral("switch"));
    QQuickItem *logoSwitch = person::find(logo, QStringLiteral("switch"));
    const bool qrBefore = qrSwitch->property("checked").toBool();
    const bool logoBefore = logoSwitch->property("checked").toBool();
    PERSON_CLICK(person::find(qr, QStringLiteral("toggleLabel")));
    QTRY_COMPARE(qrSwitch->property("checked").toBool(), !qrBefore);
    QCOMPARE(logoSwitch->property("checked").toBool(), logoBefore);
    PERSON_CLICK(reachable(QStringLiteral("backButton")));
    m_window->resize(460, 880);
  }
};

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("halcyte"));
  QApplication::setApplicationName(QStringLiteral("halcyte"));
  OperatorReachTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_operator_reach.moc"
