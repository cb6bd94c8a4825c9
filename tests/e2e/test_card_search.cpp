// Finding a card against the real stand-in service, as a person does, in a compact and a wide
// window: Ctrl+F, a user name from the oldest batch (its second page) typed in full, the password
// shown on request and copied as shown, the result opened at its card (expanded in the list, or
// beside it), Ctrl+C on that line, and Escape putting the batch list back.
#include "core/api_service.h"
#include "core/records/batch_record.h"
#include "core/records/card_page.h"
#include "support/screen/recording_platform.h"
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
const QString kPassword = QStringLiteral("Card-Search-Pw-3");

// The shown item called `name` below `root`; null if none.
QQuickItem *shownBelow(QQuickItem *root, const QString &name) {
  if (!root->isVisible())
    return nullptr;
  if (root->objectName() == name)
    return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = shownBelow(child, name))
      return found;
  return nullptr;
}
} // namespace

class CardSearchFlowTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  AppFixture m_app;
  RecordingPlatform m_desktop;
  CardRecord m_card; // the 61st card of the oldest batch

  QString shownText(const QString &name) const {
    QQuickItem *item = m_app.find(name);
    return item ? item->property("text").toString() : QString();
  }

private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(m_server.startForClient(kPassword, &why), qPrintable(why));
    ViewFixture::start();
    PlatformServices::install(&m_desktop);
    QVERIFY(m_app.open());
    PERSON_RETYPE(m_app.reachable(QStringLiteral("usernameField")), QStringLiteral("demo"));
    PERSON_RETYPE(m_app.find(QStringLiteral("passwordField")), kPassword);
    PERSON_CLICK(m_app.reachable(QStringLiteral("loginButton")));
    QVERIFY2(m_app.reachable(QStringLiteral("navTab0")), qPrintable(m_app.notice()));

    const QList<BatchRecord> batches = BatchRecord::listFrom(awaitTask(ApiService::getBatches()));
    QCOMPARE(batches.size(), qsizetype(3));
    const CardPage second =
        CardPage::fromResult(awaitTask(ApiService::getBatchCards(batches.last().batchNumber, 2)));
    QVERIFY(second.cards.size() > 10);
    m_card = second.cards.at(10);
    QVERIFY(!m_card.password.isEmpty());
  }
  void cleanupTestCase() { m_app.close(); }

  void findCopyAndOpen_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("compact") << QSize(460, 880);
    QTest::newRow("wide") << QSize(1280, 880);
  }
  void findCopyAndOpen() {
    QFETCH(QSize, size);
    QQuickWindow *window = m_app.window();
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    // The frame follows the size class: a rail beside a wide window, the tab bar below a compact
    // one.
    QTRY_COMPARE(m_app.find(QStringLiteral("navRail")) != nullptr, size.width() >= 600);
    QString why;
    QVERIFY2(m_app.selectTab(1, &why), qPrintable(why));
    QVERIFY(m_app.reachable(QStringLiteral("batchHeader")));

    person::key(window, Qt::Key_F, Qt::ControlModifier);
    QQuickItem *field = m_app.reachable(QStringLiteral("cardSearchField"));
    QVERIFY(field);
    QTRY_VERIFY(window->activeFocusItem() && field->isAncestorOf(window->activeFocusItem()));
    for (const QChar c : m_card.username)
      QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);

    QQuickItem *result = m_app.reachable(QStringLiteral("cardSearchResult"));
    QVERIFY(result);
    QTRY_COMPARE(shownText(QStringLiteral("cardSearchProgress")),
                 QStringLiteral("تم العثور على الكرت"));
    QCOMPARE(shownText(QStringLiteral("resultUsername")), m_card.username);

    // Masked until asked; then the password is shown, and copied as shown.
    QVERIFY(shownText(QStringLiteral("resultPassword")) != m_card.password);
    PERSON_CLICK(m_app.reachable(QStringLiteral("resultShowPassword")));
    QTRY_COMPARE(shownText(QStringLiteral("resultPassword")), m_card.password);
    PERSON_CLICK(m_app.reachable(QStringLiteral("resultCopyBoth")));
    QCOMPARE(m_desktop.copied.last(), shownText(QStringLiteral("resultUsername")) +
                                          QStringLiteral(" / ") +
                                          shownText(QStringLiteral("resultPassword")));
    QVERIFY(m_app.waitForNotice(QStringLiteral("تم نسخ اسم المستخدم وكلمة المرور")));
    QVERIFY(!m_app.notice().contains(m_card.password));

    // Opened at its card: the line is on screen, marked, and has the keyboard.
    PERSON_CLICK(m_app.reachable(QStringLiteral("cardSearchResult")));
    QQuickItem *mark = nullptr;
    QTRY_VERIFY((mark = m_app.find(QStringLiteral("revealedMark"))));
    QQuickItem *line = mark->parentItem();
    QCOMPARE(line->property("username").toString(), m_card.username);
    QQuickItem *copy = shownBelow(line, QStringLiteral("copyUsernameButton"));
    QVERIFY(copy);
    QTRY_VERIFY2(person::whyUnreachable(copy).isEmpty(), qPrintable(person::whyUnreachable(copy)));
    const QString list =
        size.width() >= 840 ? QStringLiteral("batchDetailList") : QStringLiteral("batchList");
    QVERIFY(m_app.find(list)->isAncestorOf(line));
    QTRY_VERIFY(line->hasActiveFocus());
    person::key(window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(m_desktop.copied.last(), m_card.username);

    // Escape in the field empties it and gives the batches their place back.
    PERSON_CLICK(m_app.reachable(QStringLiteral("cardSearchField")));
    person::key(window, Qt::Key_Escape);
    QTRY_COMPARE(field->property("text").toString(), QString());
    QVERIFY(m_app.reachable(size.width() >= 840 ? QStringLiteral("batchMasterList")
                                                : QStringLiteral("batchList")));
    QVERIFY(!m_app.find(QStringLiteral("cardSearchPane")));
  }
};

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("halcyte"));
  QApplication::setApplicationName(QStringLiteral("halcyte"));
  CardSearchFlowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_card_search.moc"
