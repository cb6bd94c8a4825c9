// The hotspot designer's view: the HUD grid's lines, what each template's preview shows for the
// login method, and the controls that change the design (login method, template tiles, typing).
#include "core/secure_store.h"
#include "screens/hotspot_designer/hex_grid_painter.h"
#include "screens/hotspot_designer/hotspot_designer_screen.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

// Stands in for the root window, which the view asks to go back.
class FakeNavigator : public QObject {
  Q_OBJECT
public:
  int pops = 0;
  Q_INVOKABLE void popScreen() { ++pops; }
};

class HotspotDesignerViewTest : public QObject {
  Q_OBJECT
  ViewFixture m_view;

  // A view of the designer's folder in a window tall enough for the whole screen.
  QQuickItem *show(const QString &file, const QVariantMap &properties = {}) {
    return m_view.showFile(QStringLiteral("screens/hotspot_designer/") + file, properties,
                           QSize(460, 1500));
  }
  QQuickItem *child(const char *name) const { return m_view.item(QString::fromLatin1(name)); }

private Q_SLOTS:
  void initTestCase() {
    SecureStore::useMemoryBackend();
    QStandardPaths::setTestModeEnabled(true);
    ViewFixture::start();
  }
  void cleanup() { m_view.close(); }

  // ---- the grid -------------------------------------------------------------------------------

  void gridLines_data() {
    QTest::addColumn<qreal>("extent");
    QTest::addColumn<QList<qreal>>("expected");
    QTest::newRow("200: up to 180, none on the edge")
        << 200.0 << QList<qreal>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180};
    QTest::newRow("190") << 190.0 << QList<qreal>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180};
    QTest::newRow("201 reaches 200")
        << 201.0 << QList<qreal>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200};
    QTest::newRow("20") << 20.0 << QList<qreal>{0};
    QTest::newRow("empty") << 0.0 << QList<qreal>{};
  }
  void gridLines() {
    QFETCH(qreal, extent);
    QFETCH(QList<qreal>, expected);
    QCOMPARE(HexGridPainter::linePositions(extent), expected);
  }

  // What is painted, one pixel column and row at a time, on a canvas a pixel wider than the item.
  void gridPaintsItsLinesOnly() {
    HexGridPainter grid;
    grid.setSize(QSizeF(200, 120));
    grid.setLineColor(Qt::white);
    QImage canvas(201, 121, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
      QPainter painter(&canvas);
      grid.paint(&painter);
    }
    auto columnPainted = [&](int x) { return qAlpha(canvas.pixel(x, 5)) > 0; };
    auto rowPainted = [&](int y) { return qAlpha(canvas.pixel(5, y)) > 0; };
    QList<int> columns, rows;
    for (int x = 0; x <= 200; ++x)
      if (columnPainted(x))
        columns.append(x);
    for (int y = 0; y <= 120; ++y)
      if (rowPainted(y))
        rows.append(y);
    QCOMPARE(columns, (QList<int>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180}));
    QCOMPARE(rows, (QList<int>{0, 20, 40, 60, 80, 100}));
    // Lines run edge to edge.
    QVERIFY(qAlpha(canvas.pixel(20, 119)) > 0);
    QVERIFY(qAlpha(canvas.pixel(199, 20)) > 0);
  }

  // ---- the preview ----------------------------------------------------------------------------

  // The second input shows only when the page asks for a user name and a password.
  void secondInputFollowsLoginMethod_data() {
    QTest::addColumn<int>("templateId");
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<QString>("first"); // always on the page
    QTest::addColumn<QString>("second");
    QTest::newRow("VIP card back")
        << 0 << true << QStringLiteral("رقم البطاقة") << QStringLiteral("الرقم السري");
    QTest::newRow("window") << 1 << false << QStringLiteral("رقم الكارت")
                            << QStringLiteral("كلمة المرور");
    QTest::newRow("HUD panel") << 2 << false << QStringLiteral("ACCESS_CODE")
                               << QStringLiteral("PIN");
  }
  void secondInputFollowsLoginMethod() {
    QFETCH(int, templateId);
    QFETCH(bool, flipped);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QQuickItem *preview =
        show(QStringLiteral("HotspotDesignerPreview.qml"), {{"templateId", templateId},
                                                            {"flipped", flipped},
                                                            {"welcomeText", QStringLiteral("أهلاً")},
                                                            {"width", 400}});
    QVERIFY(preview);
    // The card turns for 600 ms before its back shows.
    QTRY_COMPARE(m_view.shownTexts(first).size(), 1);
    QCOMPARE(m_view.shownTexts(second).size(), 0);
    preview->setProperty("usernameOnly", false);
    QTRY_COMPARE(m_view.shownTexts(second).size(), 1);
    preview->setProperty("usernameOnly", true);
    QTRY_COMPARE(m_view.shownTexts(second).size(), 0);
  }

  void vipFrontIgnoresLoginMethod() {
    QQuickItem *preview = show(QStringLiteral("HotspotDesignerPreview.qml"), {{"width", 400}});
    QVERIFY(preview);
    QTRY_VERIFY(child("vipFront"));
    QVERIFY(child("vipFront")->isVisible());
    preview->setProperty("usernameOnly", false);
    QCOMPARE(m_view.shownTexts(QStringLiteral("الرقم السري")).size(), 0);
    QCOMPARE(m_view.shownTexts(QStringLiteral("انقر للتسجيل")).size(), 1);
  }

  // ---- the screen -----------------------------------------------------------------------------

  void controlsChangeTheDesign() {
    QQuickItem *screen = show(QStringLiteral("HotspotDesignerScreenView.qml"));
    QVERIFY(screen);
    auto *backend = screen->findChild<HotspotDesignerScreen *>(QStringLiteral("hotspotBackend"));
    QVERIFY(backend);

    // The login-method halves.
    PERSON_CLICK(child("userPassHalf"));
    QVERIFY(!backend->usernameOnly());
    PERSON_CLICK(child("codeOnlyHalf"));
    QVERIFY(backend->usernameOnly());

    // The pink circle.
    PERSON_CLICK(child("colorCircle4"));
    QCOMPARE(backend->primaryColor(), QColor("#FF4081"));

    // A tap on the card turns it; a tap on a template tile turns it back to its front.
    QQuickItem *card = child("vipCard");
    QVERIFY(card);
    PERSON_CLICK(card);
    QVERIFY(backend->flipped());
    QTRY_VERIFY(child("vipBack")->isVisible());
    PERSON_CLICK(child("templateTile0"));
    QVERIFY(!backend->flipped());
    QTRY_VERIFY(child("vipFront")->isVisible());
    QVERIFY(!child("vipBack")->isVisible());

    // Every letter typed into the welcome field shows in the preview at once.
    QQuickItem *welcome = child("welcomeField")->property("field").value<QQuickItem *>();
    QVERIFY(welcome);
    PERSON_CLICK(welcome);
    person::key(m_view.window(), Qt::Key_End);
    person::key(m_view.window(), Qt::Key_X);
    const QString typed = QStringLiteral("أهلاً وسهلاً بك في شبكتنا") + u'x';
    QCOMPARE(backend->welcomeText(), typed);
    QCOMPARE(child("vipWelcome")->property("text").toString(), typed);

    // Another tile shows its template.
    PERSON_CLICK(child("templateTile2"));
    QCOMPARE(backend->templateId(), 2);
    QTRY_VERIFY(child("hudPanel"));
  }

  // Going back with the design changed asks first; unchanged, back leaves at once. Choosing a
  // router or turning the preview card changes no design.
  void leavingWithUnsavedChangesAsksFirst_data() {
    QTest::addColumn<QString>("change"); // a control pressed before going back, or empty
    QTest::addColumn<QString>("answer"); // the question's button, or empty: no question
    QTest::addColumn<int>("pops");
    QTest::newRow("unchanged") << QString() << QString() << 1;
    QTest::newRow("card turned") << QStringLiteral("vipCard") << QString() << 1;
    QTest::newRow("changed, stay")
        << QStringLiteral("colorCircle4") << QStringLiteral("stayButton") << 0;
    QTest::newRow("changed, discard")
        << QStringLiteral("userPassHalf") << QStringLiteral("discardButton") << 1;
  }
  void leavingWithUnsavedChangesAsksFirst() {
    QFETCH(QString, change);
    QFETCH(QString, answer);
    QFETCH(int, pops);
    FakeNavigator navigator;
    QQuickItem *screen = show(QStringLiteral("HotspotDesignerScreenView.qml"),
                              {{"navigator", QVariant::fromValue<QObject *>(&navigator)}});
    QVERIFY(screen);
    QQuickWindow *window = m_view.window();
    QTest::qWait(1600); // the staggered entrance
    if (!change.isEmpty())
      PERSON_CLICK(person::waitReachable(window, change));
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("backButton")));
    if (answer.isEmpty()) {
      QVERIFY(!person::find(window, QStringLiteral("unsavedChangesDialog")));
    } else {
      PERSON_CLICK(person::waitReachable(window, answer));
      QTRY_VERIFY(!person::find(window, QStringLiteral("stayButton")));
    }
    QTRY_COMPARE(navigator.pops, pops);
    // Time for a second leaving that must not come: nothing announces that none did.
    QTest::qWait(100);
    QCOMPARE(navigator.pops, pops);
  }
};

QTEST_MAIN(HotspotDesignerViewTest)
#include "test_hotspot_designer_view.moc"
