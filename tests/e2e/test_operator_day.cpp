// An operator's day against the real stand-in service, by real mouse clicks and typing only: sign
// in, order cards, open and page the batch, print a card, export the sheet, make and edit a plan,
// add and delete a device, change the password and sign in with it, change the card design and
// install a login page. At the compact and at a wide size, in both themes, and one round in
// English, where every notice, the service's own messages included, reads in English. A
// screenshot of every step is kept in the build folder (walkthrough/<size>-<theme>[-en]/).
#include "app/desktop_platform.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/theme_notifier.h"
#include "support/stand_in_server.h"
#include "support/test_support.h"
#include "support/view/app_fixture.h"
#include "support/view/person.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Walks one long scenario through the app window once for each data row, against a server that is
// started a single time for them all. The steps in day() lean on each other: the batch that is
// ordered is the one opened, printed and exported, and the changed password is the one used to
// sign in again. Clicks and typing go through AppFixture and the person helpers, while counts and
// loading flags are read from the backend objects behind the screens. What a row changes on the
// server is still there for the next row, so baselines are read afresh and m_password carries
// over.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {

constexpr int kLong = AppFixture::kLong;

// Counts page objects in the raw bytes. The lookahead rejects "/Type /Pages", the page tree node,
// so a one-page file gives 1 and not 2. Latin-1 turns each byte into one character, so binary
// parts of the file do not upset the search. It needs page objects that are not packed into
// compressed streams. A file that cannot be opened gives -1, which matches no real count.
int pdfPageCount(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return -1;
  const QByteArray bytes = file.readAll();
  static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page(?!s))"));
  return int(QString::fromLatin1(bytes).count(page));
}

} // namespace

class OperatorDayTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  QTemporaryDir m_scratch;
  QString m_password = QStringLiteral("Operator-Day-Pw-1");
  AppFixture m_app;
  QString m_shotDir;
  int m_step = 0;
  bool m_english = false;

  // Waits for the notice that says `arabic`, or `english` in the English round, where the
  // notice may hold no Arabic letter at all.
  void expectNotice(const QString &arabic, const QString &english) {
    QVERIFY2(m_app.waitForNotice(m_english ? english : arabic), qPrintable(m_app.notice()));
    static const QRegularExpression arabicLetter(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    if (m_english)
      QVERIFY2(!m_app.notice().contains(arabicLetter), qPrintable(m_app.notice()));
  }

  QQuickItem *text(const QString &shown) { return person::findText(m_app.window(), shown); }

  void shot(const QString &what) {
    // The picture is of the screen at rest: entrances and sheets announce no end, so they get
    // the time they take.
    QTest::qWait(350);
    const QImage image = m_app.window()->grabWindow();
    image.save(QStringLiteral("%1/%2-%3.png")
                   .arg(m_shotDir)
                   .arg(++m_step, 2, 10, QLatin1Char('0'))
                   .arg(what));
  }

  void selectTab(int index) {
    QString why;
    QVERIFY2(m_app.selectTab(index, &why), qPrintable(why));
  }

  // Picks `row` of a drop-down by opening it and clicking the row in its list.
  void choose(QQuickItem *box, int row) {
    QVERIFY(box);
    PERSON_CLICK(box);
    QQuickItem *choice = nullptr;
    // A row must be both present and reachable before the click, as the list may still be opening.
    // The lambda stores what it found on each poll, so the click goes to the item from the last,
    // successful one.
    QVERIFY(QTest::qWaitFor(
        [&] {
          choice = person::find(m_app.window(), QStringLiteral("choice%1").arg(row));
          return choice && person::whyUnreachable(choice).isEmpty();
        },
        5000));
    PERSON_CLICK(choice);
  }

  // Serves both the first sign-in and the one after the password change. The first navigation tab
  // coming into reach is the proof of success; otherwise the notice on screen becomes the failure
  // message.
  void signIn(const QString &password) {
    QQuickItem *user = m_app.scrolledTo(QStringLiteral("usernameField"));
    PERSON_RETYPE(user, QStringLiteral("demo"));
    PERSON_RETYPE(m_app.scrolledTo(QStringLiteral("passwordField")), password);
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("loginButton")));
    QVERIFY2(m_app.scrolledTo(QStringLiteral("navTab0")), qPrintable(m_app.notice()));
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_scratch.isValid());
    QString why;
    QVERIFY2(m_server.startForClient(m_password, &why), qPrintable(why));
    // Set once, ahead of any printing. day() watches this same folder for new PNG files.
    qputenv("HALCYTE_VIRTUAL_PRINTER", m_scratch.filePath(QStringLiteral("printed")).toUtf8());
    QDir().mkpath(m_scratch.filePath(QStringLiteral("printed")));
    ViewFixture::start();
  }

  void day_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("light");
    QTest::addColumn<bool>("english");
    QTest::newRow("460-dark") << 460 << false << false;
    QTest::newRow("1280-light") << 1280 << true << false;
#ifndef HALCYTE_SANITIZED
    QTest::newRow("1280-dark") << 1280 << false << false;
    QTest::newRow("460-light") << 460 << true << false;
    QTest::newRow("460-dark-en") << 460 << false << true;
#endif
  }

  void day() {
    QFETCH(int, width);
    QFETCH(bool, light);
    QFETCH(bool, english);
    m_english = english;
    // The language the operator chose on an earlier day, read as the client starts.
    Preferences().setString(QStringLiteral("ui_language"),
                            english ? QStringLiteral("en") : QStringLiteral("ar"));
    m_shotDir = QStringLiteral(HALCYTE_BINARY_DIR "/walkthrough/") + QTest::currentDataTag();
    QDir(m_shotDir).removeRecursively();
    QDir().mkpath(m_shotDir);
    m_step = 0;

    QVERIFY(m_app.open(QSize(width, 880)));

    // ---- sign in -------------------------------------------------------------------------------
    signIn(m_password);
    if ((ThemeNotifier::themeMode() == ThemeNotifier::ThemeMode::Light) != light) {
      PERSON_CLICK(m_app.scrolledTo(QStringLiteral("themeButton")));
    }
    QTRY_VERIFY(m_app.find(QStringLiteral("statCard")));
    shot(QStringLiteral("dashboard"));

    // ---- order 12 cards ------------------------------------------------------------------------
    selectTab(1);
    QObject *cards = m_app.window()->findChild<QObject *>(QStringLiteral("cardsBackend"));
    QVERIFY(cards);
    QTRY_VERIFY_WITH_TIMEOUT(!cards->property("loading").toBool(), kLong);
    const int batchesBefore = cards->property("batchCount").toInt();
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("generateCardsButton")));
    PERSON_RETYPE(m_app.scrolledTo(QStringLiteral("countField")), QStringLiteral("12"));
    PERSON_RETYPE(m_app.scrolledTo(QStringLiteral("prefixField")), QStringLiteral("wd"));
    shot(QStringLiteral("generation-sheet"));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("generateButton")));
    QVERIFY2(QTest::qWaitFor([&] { return !m_app.find(QStringLiteral("generateButton")); }, kLong),
             qPrintable(m_app.notice()));
    // The list reloads by itself; the new batch is the first.
    QTRY_VERIFY_WITH_TIMEOUT(cards->property("batchCount").toInt() > batchesBefore, kLong);
    QQuickItem *header = m_app.scrolledTo(QStringLiteral("batchHeader"));
    QVERIFY(header);
    shot(QStringLiteral("batch-list"));

    // ---- open the batch and page it --------------------------------------------------------
    PERSON_CLICK(header);
    QObject *tile = header->property("tile").value<QObject *>();
    QVERIFY(tile);
    QTRY_VERIFY_WITH_TIMEOUT(tile->property("cardCount").toInt() == 12, kLong);
    QVERIFY(!tile->property("hasMore").toBool());
    QQuickItem *printButton = m_app.scrolledTo(QStringLiteral("printButton"));
    QVERIFY(printButton);
    shot(QStringLiteral("batch-open"));

    // ---- print one card on the virtual printer ----------------------------------------------
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("printerButton")));
    QQuickItem *connect = m_app.scrolledTo(QStringLiteral("printerConnectButton"));
    shot(QStringLiteral("printer-dialog"));
    PERSON_CLICK(connect);
    expectNotice(QStringLiteral("تم الاتصال"), QStringLiteral("Connected"));
    QTRY_VERIFY(!m_app.find(QStringLiteral("printerCloseButton")));
    const QDir printed(m_scratch.filePath(QStringLiteral("printed")));
    const int before = int(printed.entryList({QStringLiteral("*.png")}).size());
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("printButton")));
    QTRY_VERIFY_WITH_TIMEOUT(printed.entryList({QStringLiteral("*.png")}).size() > before, kLong);
    QImage card(printed.filePath(
        printed.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Time).first()));
    QVERIFY(!card.isNull());
    QVERIFY(card.width() >= 300 && card.height() > 100);
    shot(QStringLiteral("printed"));

    // ---- export the PDF sheet -------------------------------------------------------------------
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("shareButton")));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("pdfDownloadButton")));
    QFileDialog *chooser = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] { return (chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())); },
        kLong));
    auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    const QString sheet = m_scratch.filePath(QStringLiteral("sheet-") + QTest::currentDataTag());
    name->selectAll();
    QTest::keyClicks(name, sheet); // typed without ".pdf"
    QTest::keyClick(name, Qt::Key_Return);
    expectNotice(QStringLiteral("تم حفظ الملف"), QStringLiteral("The file was saved"));
    QCOMPARE(pdfPageCount(sheet + QStringLiteral(".pdf")), 1);
    shot(QStringLiteral("pdf-saved"));

    // ---- a plan, made and edited --------------------------------------------------------------
    selectTab(2);
    QObject *services = m_app.window()->findChild<QObject *>(QStringLiteral("servicesBackend"));
    QVERIFY(services);
    QTRY_VERIFY_WITH_TIMEOUT(!services->property("loading").toBool(), kLong);
    const auto planCount = [&] {
      return services->property("services").value<QObject *>()->property("count").toInt();
    };
    const int plansBefore = planCount();
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("addServiceButton")));
    const QString plan = QStringLiteral("باقة ") + QTest::currentDataTag();
    PERSON_TYPE(m_app.scrolledTo(QStringLiteral("nameField")), plan);
    PERSON_RETYPE(m_app.scrolledTo(QStringLiteral("priceField")), QStringLiteral("15"));
    PERSON_RETYPE(m_app.scrolledTo(QStringLiteral("durationField")), QStringLiteral("2"));
    shot(QStringLiteral("plan-sheet"));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("saveButton")));
    QVERIFY2(QTest::qWaitFor([&] { return !m_app.find(QStringLiteral("serviceSheet")); }, kLong),
             qPrintable(m_app.notice()));
    // The list reloads after the save with one plan more; then the first plan is edited, the
    // one a person finds without scrolling.
    QTRY_VERIFY_WITH_TIMEOUT(
        !services->property("loading").toBool() && planCount() == plansBefore + 1, kLong);
    shot(QStringLiteral("plan-made"));
    QQuickItem *list = m_app.find(QStringLiteral("servicesList"));
    QVERIFY(list);
    // Back to the top with the wheel.
    const QPointF middle = list->mapToScene(QPointF(list->width() / 2, list->height() / 3));
    for (int step = 0; step < 60 && !list->property("atYBeginning").toBool(); ++step) {
      QWheelEvent wheel(middle, m_app.window()->mapToGlobal(middle), QPoint(0, 120), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(m_app.window(), &wheel);
      QTest::qWait(100); // a turn of the wheel moves the list over a few frames, unannounced
    }
    QTRY_VERIFY(!list->property("moving").toBool());
    QQuickItem *edit = m_app.scrolledTo(QStringLiteral("editServiceButton"));
    QVERIFY(edit);
    PERSON_CLICK(edit);
    PERSON_RETYPE(m_app.scrolledTo(QStringLiteral("priceField")), QStringLiteral("20"));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("saveButton")));
    QVERIFY2(m_app.reachableText(QStringLiteral("20")), qPrintable(m_app.notice()));
    shot(QStringLiteral("plan-edited"));

    // ---- a device on the second router, then deleted ----------------------------------------
    selectTab(3);
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("addButton")));
    QQuickItem *router = m_app.scrolledTo(QStringLiteral("routerBox"));
    QVERIFY2(router, "no router drop-down in the add dialog");
    choose(router, 1);
    PERSON_TYPE(m_app.scrolledTo(QStringLiteral("nameField")), QStringLiteral("كاميرا 1"));
    PERSON_TYPE(m_app.scrolledTo(QStringLiteral("ipField")), QStringLiteral("192.168.88.20"));
    QCOMPARE(m_app.find(QStringLiteral("portField"))->property("text").toString(),
             QStringLiteral("80"));
    shot(QStringLiteral("device-dialog"));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("confirmAddButton")));
    expectNotice(QStringLiteral("تمت إضافة الجهاز بنجاح"), QStringLiteral("Device added"));
    QQuickItem *remove = m_app.scrolledTo(QStringLiteral("deleteButton"));
    shot(QStringLiteral("device-added"));
    PERSON_CLICK(remove);
    // The question's own answer, in the language it is asked in.
    QObject *question = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
          for (QObject *dialog :
               m_app.window()->findChildren<QObject *>(QStringLiteral("deleteDialog")))
            if (dialog->property("opened").toBool())
              question = dialog;
          return question != nullptr;
        },
        kLong));
    PERSON_CLICK(m_app.reachableText(question->property("confirmText").toString()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.find(QStringLiteral("deleteButton")), kLong);
    shot(QStringLiteral("device-deleted"));

    // ---- the password, after a mismatch --------------------------------------------------------
    selectTab(4);
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("profileOption1")));
    const QString next = m_password + QStringLiteral("x");
    PERSON_TYPE(m_app.scrolledTo(QStringLiteral("oldPasswordField")), m_password);
    PERSON_TYPE(m_app.scrolledTo(QStringLiteral("newPasswordField")), next);
    PERSON_TYPE(m_app.scrolledTo(QStringLiteral("confirmationField")), next + QStringLiteral("y"));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("savePasswordButton")));
    expectNotice(QStringLiteral("غير متطابق"), QStringLiteral("do not match"));
    shot(QStringLiteral("password-mismatch"));
    // Mended and saved while the notice still shows.
    PERSON_RETYPE(m_app.scrolledTo(QStringLiteral("confirmationField")), next);
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("savePasswordButton")));
    QVERIFY2(
        QTest::qWaitFor([&] { return !m_app.find(QStringLiteral("savePasswordButton")); }, kLong),
        qPrintable(m_app.notice()));
    m_password = next;
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("logoutButton")));
    signIn(m_password);
    shot(QStringLiteral("signed-in-again"));

    // ---- the card design, saved and reopened ----------------------------------------------------
    selectTab(4);
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("profileOption0")));
    const QString title = QStringLiteral("واي فاي ") + QTest::currentDataTag();
    PERSON_RETYPE(m_app.scrolledTo(QStringLiteral("titleField")), title);
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("qrToggle")));
    shot(QStringLiteral("card-design"));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("saveButton")));
    expectNotice(QStringLiteral("تم حفظ"), QStringLiteral("saved"));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("backButton")));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("profileOption0")));
    QQuickItem *titleField = m_app.scrolledTo(QStringLiteral("titleField"));
    QTRY_COMPARE(titleField->property("text").toString(), title);
    shot(QStringLiteral("card-design-reopened"));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("backButton")));

    // ---- a login page installed ----------------------------------------------------------------
    selectTab(2);
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("designerBanner")));
    choose(m_app.scrolledTo(QStringLiteral("routerDropdown")), 0);
    PERSON_RETYPE(m_app.scrolledTo(QStringLiteral("welcomeField")), QStringLiteral("أهلاً بكم"));
    shot(QStringLiteral("hotspot-designer"));
    PERSON_CLICK(m_app.scrolledTo(QStringLiteral("installButton")));
    expectNotice(QStringLiteral("تم"), QStringLiteral("installed"));
    shot(QStringLiteral("login-page-installed"));
    // The designer closes itself once the page is installed.
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.find(QStringLiteral("installButton")), kLong);

    m_app.close();
    Preferences().remove(QStringLiteral("ui_language"));
  }
};

// Written out because the platform must be installed before any test runs, and because the file
// chooser is a widget, which needs a QApplication.
int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  // Qt derives the default places for settings and app data from these two names, so they are set
  // before anything reads or writes there.
  QApplication::setOrganizationName(QStringLiteral("halcyte"));
  QApplication::setApplicationName(QStringLiteral("halcyte"));
  // The desktop's own dialogs and file opener, as in the app.
  DesktopPlatform desktop;
  // Installed by pointer, so the object has to outlive the test. Locals are destroyed in reverse
  // order: the test first, then the platform, then the application.
  PlatformServices::install(&desktop);
  OperatorDayTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_operator_day.moc"
