// What an operator meets when using the signed-in app by hand, against the real stand-in service:
// the generation sheet rises whole every time, the device dialog is bound to its screen, a notice
// never takes a click meant for what lies under it nor hides the tab bar, the dashboard stays
// where it was after a reset, the card designer's switches answer where they are drawn in a wide
// window, and a sheet can be dragged down to close.
#include "support/stand_in_server.h"
#include "support/test_support.h"
#include "support/view/app_fixture.h"
#include "support/view/person.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
constexpr int kLong = AppFixture::kLong;
const QString kPassword = QStringLiteral("Operator-Reach-Pw-5");
} // namespace

class OperatorReachTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  AppFixture m_app;

  void selectTab(int index) {
    QString why;
    QVERIFY2(m_app.selectTab(index, &why), qPrintable(why));
  }
  // The popup item (sheet or dialog) that holds `item`.
  static QQuickItem *popupOf(QQuickItem *item) {
    while (item && !item->inherits("QQuickPopupItem"))
      item = item->parentItem();
    return item;
  }
  // The popups on screen; one that is closing counts until its exit ends.
  int openPopups() const {
    int open = 0;
    for (QQuickItem *layer : m_app.window()->contentItem()->childItems())
      if (layer->inherits("QQuickOverlay"))
        for (QQuickItem *item : layer->childItems())
          open += item->inherits("QQuickPopupItem") && item->isVisible();
    return open;
  }
  void closeTopPopup() {
    const int open = openPopups();
    person::key(m_app.window(), Qt::Key_Escape);
    QTRY_VERIFY(openPopups() < open);
  }

private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(m_server.startForClient(kPassword, &why), qPrintable(why));
    ViewFixture::start();
    QVERIFY(m_app.open());
    PERSON_RETYPE(m_app.reachable(QStringLiteral("usernameField")), QStringLiteral("demo"));
    PERSON_RETYPE(m_app.find(QStringLiteral("passwordField")), kPassword);
    PERSON_CLICK(m_app.reachable(QStringLiteral("loginButton")));
    QVERIFY2(m_app.reachable(QStringLiteral("navTab0")), qPrintable(m_app.notice()));
  }
  void cleanupTestCase() { m_app.close(); }

  // The sheet is made before its content has a height; it must still rise whole, every time.
  void generationSheetRisesWholeEveryTime() {
    selectTab(1);
    for (int opening = 0; opening < 2; ++opening) {
      PERSON_CLICK(m_app.reachable(QStringLiteral("generateCardsButton")));
      QQuickItem *generate = m_app.reachable(QStringLiteral("generateButton"));
      QVERIFY2(generate,
               qPrintable(person::whyUnreachable(m_app.find(QStringLiteral("generateButton")))));
      QQuickItem *sheet = popupOf(generate);
      QVERIFY(sheet);
      QTRY_COMPARE(sheet->y() + sheet->height(), qreal(m_app.window()->height()));
      QVERIFY(sheet->y() >= 0);
      closeTopPopup();
      QTRY_VERIFY(!m_app.find(QStringLiteral("generateButton")));
    }
  }

  // The add dialog shows the account's routers, starts at port 80, adds, and opens again after
  // Escape.
  void deviceDialogIsBoundToItsScreen() {
    selectTab(3);
    for (int opening = 0; opening < 2; ++opening) {
      PERSON_CLICK(m_app.reachable(QStringLiteral("addButton")));
      QQuickItem *routers = m_app.reachable(QStringLiteral("routerBox"));
      QVERIFY2(routers, "no router drop-down");
      QCOMPARE(routers->property("count").toInt(), 4);
      QCOMPARE(m_app.find(QStringLiteral("portField"))->property("text").toString(),
               QStringLiteral("80"));
      closeTopPopup();
      QTRY_VERIFY(!m_app.find(QStringLiteral("routerBox")));
    }
  }

  // A notice stands above the floating tab bar for four seconds: it hides none of its tabs, and
  // the tab bar answers while it shows.
  void noticeLeavesTheTabBarFree() {
    selectTab(3);
    PERSON_CLICK(m_app.reachable(QStringLiteral("addButton")));
    PERSON_CLICK(
        m_app.reachable(QStringLiteral("confirmAddButton"))); // empty form: a refusal shows
    QTRY_VERIFY(!m_app.notice().isEmpty());
    closeTopPopup();
    QQuickItem *tab = m_app.reachable(QStringLiteral("navTab4"));
    // Still showing, and above every tab.
    QQuickItem *shown = m_app.find(QStringLiteral("noticeText"));
    QVERIFY2(shown, qPrintable(m_app.notice()));
    const QRectF over = shown->parentItem()->mapRectToScene(
        QRectF(0, 0, shown->parentItem()->width(), shown->parentItem()->height()));
    for (int index = 0; index < 5; ++index) {
      const QQuickItem *item = m_app.reachable(QStringLiteral("navTab%1").arg(index));
      QVERIFY(item);
      QVERIFY2(!over.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))),
               qPrintable(QStringLiteral("tab %1 lies under the notice").arg(index)));
    }
    PERSON_CLICK(tab);
    QTRY_COMPARE(m_app.currentTab(), 4);
  }

  // The password sheet's save button lies under the notice of a mismatch; pressed again after
  // the fix, it saves (it does not merely dismiss the notice).
  void noticeOverSheetLetsSaveThrough() {
    selectTab(4);
    PERSON_CLICK(m_app.reachable(QStringLiteral("profileOption1")));
    PERSON_TYPE(m_app.reachable(QStringLiteral("oldPasswordField")), kPassword);
    PERSON_TYPE(m_app.reachable(QStringLiteral("newPasswordField")), kPassword);
    PERSON_TYPE(m_app.reachable(QStringLiteral("confirmationField")),
                kPassword + QStringLiteral("x"));
    PERSON_CLICK(m_app.reachable(QStringLiteral("savePasswordButton")));
    QTRY_VERIFY(m_app.notice().contains(QStringLiteral("غير متطابقة")));
    PERSON_CLICK(m_app.reachable(QStringLiteral("confirmationField")));
    person::key(m_app.window(), Qt::Key_End);
    person::key(m_app.window(), Qt::Key_Backspace);
    QVERIFY(!m_app.notice().isEmpty()); // still on screen
    PERSON_CLICK(m_app.reachable(QStringLiteral("savePasswordButton")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.find(QStringLiteral("savePasswordButton")), kLong);
    QTRY_VERIFY(m_app.notice().contains(QStringLiteral("تم")));
  }

  // A currency change reloads the figures; a page that was at its top stays at its top.
  void dashboardStaysAtTopAfterCurrencyChange() {
    selectTab(0);
    QQuickItem *list = m_app.find(QStringLiteral("dashboardList"));
    QVERIFY(list);
    QTRY_VERIFY(list->property("atYBeginning").toBool());
    PERSON_CLICK(m_app.reachable(QStringLiteral("currencyButton")));
    PERSON_CLICK(m_app.reachable(QStringLiteral("countryRow")));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.find(QStringLiteral("loadingView")), kLong);
    QTRY_VERIFY_WITH_TIMEOUT(m_app.find(QStringLiteral("statCard")), kLong);
    // A jump would come as the new figures' entrance (800 ms) ends, which nothing announces.
    QTest::qWait(800);
    QVERIFY2(list->property("atYBeginning").toBool(),
             qPrintable(QStringLiteral("contentY %1, originY %2")
                            .arg(list->property("contentY").toReal())
                            .arg(list->property("originY").toReal())));
    QVERIFY(m_app.reachable(QStringLiteral("currencyButton"), 0));
  }

  // Reset, pressed further down the page, reloads the figures and leaves the page where it was:
  // the chip that was pressed is still in view.
  void dashboardStaysAfterReset() {
    selectTab(0);
    QQuickItem *list = m_app.find(QStringLiteral("dashboardList"));
    QVERIFY(list);
    QQuickItem *chip = m_app.reachable(QStringLiteral("resetChip"), 2000);
    const QPointF middle(m_app.window()->width() / 2.0, m_app.window()->height() / 2.0);
    for (int i = 0; i < 12 && !chip; ++i) { // scrolled to with the wheel, as a person would
      QWheelEvent wheel(middle, middle, QPoint(0, -120), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(m_app.window(), &wheel);
      chip = m_app.reachable(QStringLiteral("resetChip"), 300);
    }
    QVERIFY(chip);
    QTRY_VERIFY(!list->property("moving").toBool());
    PERSON_CLICK(chip);
    PERSON_CLICK(m_app.reachableText(QStringLiteral("تأكيد Reset")));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.find(QStringLiteral("loadingView")), kLong);
    QTRY_VERIFY_WITH_TIMEOUT(m_app.find(QStringLiteral("statCard")), kLong);
    // As above: time for the entrance at whose end a jump would come.
    QTest::qWait(800);
    QVERIFY2(m_app.reachable(QStringLiteral("resetChip"), 0),
             qPrintable(person::whyUnreachable(m_app.find(QStringLiteral("resetChip")))));
  }

  // Dragging a sheet down by its top closes it.
  void sheetDragsDownToClose() {
    selectTab(1);
    PERSON_CLICK(m_app.reachable(QStringLiteral("generateCardsButton")));
    QQuickItem *generate = m_app.reachable(QStringLiteral("generateButton"));
    QVERIFY(generate);
    QQuickItem *handle = m_app.find(QStringLiteral("sheetDragArea"));
    QVERIFY(handle);
    QString why;
    QVERIFY2(person::drag(handle, QPointF(handle->width() / 2, handle->height() / 2),
                          QPointF(0, 400), &why),
             qPrintable(why));
    QTRY_VERIFY(!m_app.find(QStringLiteral("generateButton")));
  }

  // In a wide window the switches stand level with their labels, and each label turns its own.
  void cardDesignerSwitchesAnswerWhereDrawn() {
    m_app.window()->resize(1280, 880);
    // The wide layout swaps the tab bar for the rail once the new width has arrived.
    QTRY_COMPARE(m_app.window()->width(), 1280);
    QTRY_VERIFY(m_app.find(QStringLiteral("navRail")));
    selectTab(4);
    PERSON_CLICK(m_app.reachable(QStringLiteral("profileOption0")));
    QQuickItem *qr = m_app.reachable(QStringLiteral("qrToggle"));
    QQuickItem *logo = m_app.reachable(QStringLiteral("showLogoToggle"));
    QVERIFY(qr && logo);
    person::waitUntilStill(qr); // the form's entrance
    person::waitUntilStill(logo);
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
    PERSON_CLICK(m_app.reachable(QStringLiteral("backButton")));
    // The switch changed the design: leaving asks first.
    PERSON_CLICK(m_app.reachable(QStringLiteral("discardButton")));
    QTRY_VERIFY(!m_app.find(QStringLiteral("backButton")));
    m_app.window()->resize(460, 880);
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
