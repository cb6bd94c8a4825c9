// What an operator reads in a wide window, against the real stand-in service: device cards with
// whole addresses, batch titles whole beside the cards pane with the shown batch marked, plan
// cards with their whole validity, notices at a readable width, the connected printer named in
// the cards tab, and Escape leaving a designer as its back button does.
#include "core/printer/virtual_printer.h"
#include "support/stand_in_server.h"
#include "support/test_support.h"
#include "support/view/app_fixture.h"
#include "support/view/person.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
const QString kPassword = QStringLiteral("Wide-Details-Pw-8");

// The visible items called `name` below `root`.
QList<QQuickItem *> allVisible(QQuickItem *root, const QString &name) {
  QList<QQuickItem *> found;
  if (!root->isVisible())
    return found;
  if (root->objectName() == name)
    found << root;
  for (QQuickItem *child : root->childItems())
    found << allVisible(child, name);
  return found;
}

// Empty when every text item shows its whole text on one line; otherwise the texts cut or
// broken.
QString cutOrBroken(const QList<QQuickItem *> &texts) {
  QStringList bad;
  for (const QQuickItem *text : texts) {
    if (text->property("truncated").toBool() || text->property("lineCount").toInt() != 1)
      bad << text->property("text").toString();
  }
  return bad.join(QStringLiteral(" | "));
}
} // namespace

class WideDetailsTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  AppFixture m_app;
  QTemporaryDir m_printed;

  void selectTab(int index) {
    QString why;
    QVERIFY2(m_app.selectTab(index, &why), qPrintable(why));
  }
  void resize(QSize size) {
    m_app.window()->resize(size);
    QSignalSpy frames(m_app.window(), &QQuickWindow::frameSwapped);
    QTRY_COMPARE(m_app.window()->size(), size);
    // The layouts follow in the frame drawn at the new size.
    QTRY_VERIFY(!frames.isEmpty());
  }
  QList<QQuickItem *> visible(const QString &name) const {
    QList<QQuickItem *> found = allVisible(m_app.window()->contentItem(), name);
    return found;
  }
  // A refusal of the empty device form: a notice a person did not ask to be long.
  void showANotice() {
    selectTab(3);
    PERSON_CLICK(m_app.reachable(QStringLiteral("addButton")));
    PERSON_CLICK(m_app.reachable(QStringLiteral("confirmAddButton")));
    QTRY_VERIFY(!m_app.notice().isEmpty());
    person::key(m_app.window(), Qt::Key_Escape);
    QTRY_VERIFY(!m_app.find(QStringLiteral("confirmAddButton")));
  }

private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(m_server.startForClient(kPassword, &why), qPrintable(why));
    qputenv(VirtualPrinter::kEnvironmentVariable, m_printed.path().toUtf8());
    ViewFixture::start();
    QVERIFY(m_app.open(QSize(1280, 880)));
    PERSON_RETYPE(m_app.reachable(QStringLiteral("usernameField")), QStringLiteral("demo"));
    PERSON_RETYPE(m_app.find(QStringLiteral("passwordField")), kPassword);
    PERSON_CLICK(m_app.reachable(QStringLiteral("loginButton")));
    QVERIFY2(m_app.reachable(QStringLiteral("navTab0")), qPrintable(m_app.notice()));
  }
  void cleanupTestCase() { m_app.close(); }

  void wideWindowsShowWholeTexts_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280 x 880") << QSize(1280, 880);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
  }
  void wideWindowsShowWholeTexts() {
    QFETCH(QSize, size);
    resize(size);

    // Each device's local address with its port, and its outside address, whole on one line.
    selectTab(3);
    QTRY_VERIFY(!visible(QStringLiteral("deviceLink")).isEmpty());
    const QList<QQuickItem *> addresses =
        visible(QStringLiteral("deviceIpLine")) + visible(QStringLiteral("deviceLink"));
    QVERIFY(addresses.size() >= 4);
    QVERIFY2(cutOrBroken(addresses).isEmpty(), qPrintable(cutOrBroken(addresses)));

    // Every plan's validity whole.
    selectTab(2);
    QTRY_VERIFY(!visible(QStringLiteral("serviceValidity")).isEmpty());
    const QList<QQuickItem *> validities = visible(QStringLiteral("serviceValidity"));
    QStringList cut;
    for (const QQuickItem *text : validities) {
      if (text->property("truncated").toBool())
        cut << text->property("text").toString();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));

    // The batch list beside the cards pane: whole titles, and the batch shown is marked.
    selectTab(1);
    QQuickItem *master = m_app.reachable(QStringLiteral("batchMasterList"));
    QVERIFY(master);
    QTRY_VERIFY(allVisible(master, QStringLiteral("batchHeader")).size() >= 3);
    const QList<QQuickItem *> headers = allVisible(master, QStringLiteral("batchHeader"));
    QList<QQuickItem *> titles;
    for (QQuickItem *header : headers)
      titles << allVisible(header, QStringLiteral("batchTitle"));
    QVERIFY2(cutOrBroken(titles).isEmpty(), qPrintable(cutOrBroken(titles)));
    QVERIFY(allVisible(master, QStringLiteral("chosenMark")).isEmpty());
    QQuickItem *second = headers.at(1);
    PERSON_CLICK(second);
    QTRY_COMPARE(allVisible(master, QStringLiteral("chosenMark")).size(), qsizetype(1));
    QVERIFY(second->isAncestorOf(allVisible(master, QStringLiteral("chosenMark")).first()));
    PERSON_CLICK(second); // closed again: nothing shown, nothing marked
    QTRY_VERIFY(allVisible(master, QStringLiteral("chosenMark")).isEmpty());

    // A notice as wide as a line one reads, not across the whole window.
    showANotice();
    QQuickItem *bar = m_app.find(QStringLiteral("noticeBar"));
    QVERIFY(bar);
    QVERIFY2(bar->width() <= 600, qPrintable(QString::number(bar->width())));
  }

  // The cards tab names the printer in use, and how it is reached.
  void cardsTabNamesTheConnectedPrinter() {
    resize(QSize(1280, 880));
    selectTab(1);
    QQuickItem *said = m_app.reachable(QStringLiteral("connectedPrinterText"));
    QVERIFY(said);
    QCOMPARE(said->property("text").toString(), QStringLiteral("لا توجد طابعة متصلة"));
    PERSON_CLICK(m_app.reachable(QStringLiteral("printerButton")));
    QQuickItem *virtualPrinter = m_app.reachableText(QStringLiteral("Virtual Printer"));
    QVERIFY(virtualPrinter);
    // The line's connect button, beside the name.
    QQuickItem *row = virtualPrinter->parentItem();
    while (row && !person::find(row, QStringLiteral("printerConnectButton")))
      row = row->parentItem();
    QVERIFY(row);
    PERSON_CLICK(person::find(row, QStringLiteral("printerConnectButton")));
    QVERIFY2(m_app.waitForNotice(QStringLiteral("تم الاتصال")), qPrintable(m_app.notice()));
    QTRY_VERIFY(!m_app.find(QStringLiteral("printerCloseButton")));
    QCOMPARE(m_app.reachable(QStringLiteral("connectedPrinterText"))->property("text").toString(),
             QStringLiteral("الطابعة المتصلة: \u2068Virtual Printer\u2069 (طابعة افتراضية)"));
  }

  // Escape leaves a designer as its back button does: with the design changed, it asks first,
  // and a second Escape stays.
  void escapeInADesignerAsksFirst() {
    selectTab(4);
    PERSON_CLICK(m_app.reachable(QStringLiteral("profileOption0")));
    QQuickItem *swatch = m_app.scrolledTo(QStringLiteral("swatch3"));
    QVERIFY(swatch);
    QTest::qWait(900); // the form's entrance
    PERSON_CLICK(swatch);
    person::key(m_app.window(), Qt::Key_Escape);
    QVERIFY(m_app.reachable(QStringLiteral("discardButton")));
    person::key(m_app.window(), Qt::Key_Escape); // stay
    QTRY_VERIFY(!m_app.find(QStringLiteral("discardButton")));
    QVERIFY(m_app.reachable(QStringLiteral("backButton")));
    person::key(m_app.window(), Qt::Key_Escape);
    PERSON_CLICK(m_app.reachable(QStringLiteral("discardButton")));
    QTRY_VERIFY(!m_app.find(QStringLiteral("backButton")));
    QCOMPARE(m_app.currentTab(), 4);
  }
};

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("halcyte"));
  QApplication::setApplicationName(QStringLiteral("halcyte"));
  WideDetailsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_wide_details.moc"
