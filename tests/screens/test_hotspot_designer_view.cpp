// The hotspot designer's view: the HUD grid's lines, what each template's preview shows for the
// login method, and the controls that change the design (login method, template tiles, typing).
#include "core/secure_store.h"
#include "screens/hotspot_designer/hex_grid_painter.h"
#include "screens/hotspot_designer/hotspot_designer_screen.h"
#include "support/view/qml_warnings.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
// The text items under `root` that show exactly `text` and are shown, as far as their ancestors
// go.
QList<QQuickItem *> shownTexts(QQuickItem *root, const QString &text) {
  QList<QQuickItem *> found;
  const QList<QQuickItem *> children = root->childItems();
  for (QQuickItem *child : children) {
    if (!child->isVisible())
      continue;
    if (child->inherits("QQuickText") && child->property("text").toString() == text)
      found.append(child);
    found.append(shownTexts(child, text));
  }
  return found;
}

// Delegates of views are no QObject children of the view, so items are looked up along the
// visual tree.
QQuickItem *itemNamed(QQuickItem *root, const QString &name) {
  const QList<QQuickItem *> children = root->childItems();
  for (QQuickItem *child : children) {
    if (child->objectName() == name)
      return child;
    if (QQuickItem *found = itemNamed(child, name))
      return found;
  }
  return nullptr;
}

QPoint centreOf(QQuickItem *item) {
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
} // namespace

class HotspotDesignerViewTest : public QObject {
  Q_OBJECT
  QQmlEngine *m_engine = nullptr;

  // A view of the module in a window of its own, or null with the QML errors reported.
  std::unique_ptr<QQuickWindow> show(const QString &file, const QVariantMap &properties = {}) {
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Halcyte/screens/hotspot_designer/") + file));
    QObject *object = component.createWithInitialProperties(properties);
    if (!object) {
      qWarning().noquote() << component.errorString();
      return nullptr;
    }
    auto *item = qobject_cast<QQuickItem *>(object);
    auto window = std::make_unique<QQuickWindow>();
    window->resize(460, 1500);
    item->setParentItem(window->contentItem());
    item->setParent(window.get());
    if (item->width() <= 0)
      item->setSize(window->size());
    window->show();
    return window;
  }
  static QQuickItem *root(QQuickWindow *window) {
    return window->contentItem()->childItems().first();
  }
  static QQuickItem *child(QQuickWindow *window, const char *name) {
    return itemNamed(window->contentItem(), QString::fromLatin1(name));
  }

private Q_SLOTS:
  void initTestCase() {
    SecureStore::useMemoryBackend();
    QStandardPaths::setTestModeEnabled(true);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    failOnQmlWarnings();
  }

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
    auto window =
        show(QStringLiteral("HotspotDesignerPreview.qml"), {{"templateId", templateId},
                                                            {"flipped", flipped},
                                                            {"welcomeText", QStringLiteral("أهلاً")},
                                                            {"width", 400}});
    QVERIFY(window);
    QQuickItem *preview = root(window.get());
    // The card turns for 600 ms before its back shows.
    QTRY_COMPARE(shownTexts(preview, first).size(), 1);
    QCOMPARE(shownTexts(preview, second).size(), 0);
    preview->setProperty("usernameOnly", false);
    QTRY_COMPARE(shownTexts(preview, second).size(), 1);
    preview->setProperty("usernameOnly", true);
    QTRY_COMPARE(shownTexts(preview, second).size(), 0);
  }

  void vipFrontIgnoresLoginMethod() {
    auto window = show(QStringLiteral("HotspotDesignerPreview.qml"), {{"width", 400}});
    QVERIFY(window);
    QQuickItem *preview = root(window.get());
    QTRY_VERIFY(child(window.get(), "vipFront"));
    QVERIFY(child(window.get(), "vipFront")->isVisible());
    preview->setProperty("usernameOnly", false);
    QCOMPARE(shownTexts(preview, QStringLiteral("الرقم السري")).size(), 0);
    QCOMPARE(shownTexts(preview, QStringLiteral("انقر للتسجيل")).size(), 1);
  }

  // ---- the screen -----------------------------------------------------------------------------

  void controlsChangeTheDesign() {
    auto window = show(QStringLiteral("HotspotDesignerScreenView.qml"));
    QVERIFY(window);
    auto *backend =
        root(window.get())->findChild<HotspotDesignerScreen *>(QStringLiteral("hotspotBackend"));
    QVERIFY(backend);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Let the staggered entrance settle before aiming at controls.
    QTest::qWait(1600);

    // The login-method halves.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      centreOf(child(window.get(), "userPassHalf")));
    QVERIFY(!backend->usernameOnly());
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      centreOf(child(window.get(), "codeOnlyHalf")));
    QVERIFY(backend->usernameOnly());

    // The pink circle.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      centreOf(child(window.get(), "colorCircle4")));
    QCOMPARE(backend->primaryColor(), QColor("#FF4081"));

    // A tap on the card turns it; a tap on a template tile turns it back to its front.
    QQuickItem *card = child(window.get(), "vipCard");
    QVERIFY(card);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(card));
    QVERIFY(backend->flipped());
    QTRY_VERIFY(child(window.get(), "vipBack")->isVisible());
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      centreOf(child(window.get(), "templateTile0")));
    QVERIFY(!backend->flipped());
    QTRY_VERIFY(child(window.get(), "vipFront")->isVisible());
    QVERIFY(!child(window.get(), "vipBack")->isVisible());

    // Every letter typed into the welcome field shows in the preview at once.
    QQuickItem *welcome =
        child(window.get(), "welcomeField")->property("field").value<QQuickItem *>();
    QVERIFY(welcome);
    welcome->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_End);
    QTest::keyClick(window.get(), Qt::Key_X);
    const QString typed = QStringLiteral("أهلاً وسهلاً بك في شبكتنا") + u'x';
    QCOMPARE(backend->welcomeText(), typed);
    QCOMPARE(child(window.get(), "vipWelcome")->property("text").toString(), typed);

    // Another tile shows its template.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      centreOf(child(window.get(), "templateTile2")));
    QCOMPARE(backend->templateId(), 2);
    QTRY_VERIFY(child(window.get(), "hudPanel"));
  }
};

QTEST_MAIN(HotspotDesignerViewTest)
#include "test_hotspot_designer_view.moc"
