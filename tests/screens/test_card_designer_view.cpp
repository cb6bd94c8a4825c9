// The card designer as the operator meets it: the view on an offscreen window, driven with the
// mouse. Dragging goes through the view's own pan handling; the previews are checked by which
// pieces show and where they sit.
#include "core/api_service.h"
#include "screens/card_designer/card_designer_screen.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Runs the card designer view against a scripted server and compares what the window shows with
// what its backend holds. A test scripts the stored settings, opens the view, which loads them,
// and then sends mouse or key events to the window. Assertions read both sides: properties of the
// backend, and visibility, geometry or text of items looked up by object name. The server, notices
// and platform in the shared fixture are reset before a test and the view is closed after it, so
// routes have to be scripted before the view opens.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

using json = nlohmann::ordered_json;

namespace {

const QByteArray kPath = "/api/mobile/v1/print-settings";

// Wraps the settings in the envelope the load expects, so { "qr_enabled": true } goes out as {
// "success": true, "data": { "qr_enabled": true } }.
QByteArray stored(const json &data) {
  return QByteArray::fromStdString(json{{"success", true}, {"data", data}}.dump());
}

// Encodes a plain picture of the given size in memory. Tests depend on its dimensions, not its
// content, since these decide the expected scaling.
QByteArray pngBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A QImage built from a size has uninitialised pixels, so it is filled before it is encoded.
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

} // namespace

// Stands in for the root window, which the view asks to go back.
class FakeNavigator : public QObject {
  Q_OBJECT
public:
  // Counts the requests to go back. The navigator outlives the single test, so init() sets this to
  // zero again.
  int pops = 0;
  Q_INVOKABLE void popScreen() { ++pops; }
};

class CardDesignerViewTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  FakeNavigator m_navigator;
  QTemporaryDir m_dir;
  ViewFixture m_view;
  // Borrowed from the open view: set once the view is shown, and cleared in cleanup() when the
  // view closes.
  CardDesignerScreen *m_backend = nullptr;

  // Opens the designer over a server that answers the load with `data`.
  bool open(const json &data, bool waitForForm = true) {
    m_fixture.server.route("GET", kPath, ScriptedResponse::json(200, stored(data)));
    return openWithLoad(waitForForm);
  }
  bool openWithLoad(bool waitForForm) {
    const QVariantMap properties{{"notices", QVariant::fromValue(&m_fixture.notices)},
                                 {"navigator", QVariant::fromValue<QObject *>(&m_navigator)}};
    if (!m_view.show(QStringLiteral("CardDesignerScreenView"), properties, QSize(900, 1000)))
      return false;
    m_backend = m_view.backend<CardDesignerScreen>();
    if (!m_backend)
      return false;
    m_backend->setPlatform(&m_fixture.platform);
    if (!waitForForm)
      return true;
    // Presses wait for the entrance to end themselves.
    return QTest::qWaitFor([this] { return !m_backend->loading(); });
  }
  QQuickItem *item(const char *name) const {
    return m_view.view() ? m_view.view()->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
  }
  QPointF centreOf(QQuickItem *target) const {
    return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    ViewFixture::start();
    QVERIFY(m_dir.isValid());
  }
  void init() {
    m_fixture.reset();
    m_navigator.pops = 0;
  }
  // Qt Test runs this after a failed test too, so an early return from an assertion does not leave
  // a view open for the next row.
  void cleanup() {
    m_view.close();
    m_backend = nullptr;
  }

  // Each pan report of the pointer moves the element by its share of the card and stops at the
  // bounds; the form does not scroll under a vertical drag.
  void dragThroughView_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("title 300 right stops at 0.9")
        << "titleElement" << QPoint(30, 0) << 10 << QPointF(0.9, 0.1);
    QTest::newRow("title 50 up stops at 0.0")
        << "titleElement" << QPoint(0, -10) << 5 << QPointF(0.5, 0.0);
    QTest::newRow("price by (28, -16)")
        << "priceElement" << QPoint(14, -8) << 2 << QPointF(0.3, 0.7);
  }
  void dragThroughView() {
    QFETCH(QString, element);
    QFETCH(QPoint, step);
    QFETCH(int, steps);
    QFETCH(QPointF, expected);
    QVERIFY(open({{"template_type", "custom_image"}, {"show_price", true}}));
    QQuickItem *box = item(qPrintable(element));
    QVERIFY(box);
    QVERIFY(box->isVisible());

    QString why;
    QVERIFY2(person::drag(box, QPointF(box->width() / 2, box->height() / 2), step * steps, &why),
             qPrintable(why));

    const QPointF position =
        element == u"titleElement" ? m_backend->titlePosition() : m_backend->pricePosition();
    QCOMPARE(position, expected);
    // The box is drawn where the position says.
    QCOMPARE(QPointF(box->x(), box->y()), QPointF(expected.x() * 280, expected.y() * 160));
    QCOMPARE(item("form")->property("contentY").toReal(), 0.0);
  }

  void arrowKeysMoveTheFocusedElement() {
    QVERIFY(open({{"template_type", "custom_image"}}));
    QQuickItem *box = item("userElement");
    QVERIFY(box);
    // Reached from the keyboard, as a person without a pointer does.
    for (int i = 0; i < 60 && !box->hasActiveFocus(); ++i)
      person::key(m_view.window(), Qt::Key_Tab);
    QVERIFY(box->hasActiveFocus());
    for (int i = 0; i < 5; ++i)
      person::key(m_view.window(), Qt::Key_Right);
    person::key(m_view.window(), Qt::Key_Up);
    QCOMPARE(m_backend->userPosition(), QPointF(0.55, 0.39));
  }

  void templateChoosesLayout_data() {
    QTest::addColumn<QString>("templateType");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("comboIndex");
    QTest::newRow("default") << "default"
                             << "defaultPreview" << 0;
    QTest::newRow("classic") << "classic"
                             << "classicPreview" << 1;
    QTest::newRow("custom image") << "custom_image"
                                  << "customImagePreview" << 2;
    // A template type the designer does not know falls back to the default preview, while the
    // combo box shows no selection (-1) instead of claiming "default".
    QTest::newRow("unknown value") << "fancy"
                                   << "defaultPreview" << -1;
  }
  void templateChoosesLayout() {
    QFETCH(QString, templateType);
    QFETCH(QString, shown);
    QFETCH(int, comboIndex);
    QVERIFY(open({{"template_type", templateType.toStdString()}}));
    for (const char *name : {"defaultPreview", "classicPreview", "customImagePreview"})
      QCOMPARE(item(name)->isVisible(), shown == QLatin1String(name));
    QCOMPARE(item("templateCombo")->property("currentIndex").toInt(), comboIndex);
    QCOMPARE(item("pickBox")->isVisible(), templateType == u"custom_image");
  }

  // QR symbol and price block share the bottom row of the default layout, 20 points apart and
  // centred together; either alone is centred.
  void defaultLayoutBottomRow_data() {
    QTest::addColumn<bool>("qr");
    QTest::addColumn<bool>("price");
    QTest::newRow("neither") << false << false;
    QTest::newRow("QR only") << true << false;
    QTest::newRow("price only") << false << true;
    QTest::newRow("both") << true << true;
  }
  void defaultLayoutBottomRow() {
    QFETCH(bool, qr);
    QFETCH(bool, price);
    // No template type is sent, so these rows also rely on the default layout being the one shown.
    QVERIFY(open({{"qr_enabled", qr}, {"show_price", price}}));
    QQuickItem *content = item("cardContent");
    QQuickItem *row = content->findChild<QQuickItem *>(QStringLiteral("bottomRow"));
    QQuickItem *qrSymbol = row->findChild<QQuickItem *>(QStringLiteral("qrSymbol"));
    QQuickItem *priceBlock = row->findChild<QQuickItem *>(QStringLiteral("priceBlock"));
    QVERIFY(content->findChild<QQuickItem *>(QStringLiteral("passwordRow"))->isVisible());
    QVERIFY(
        !item("defaultPreview")->findChild<QQuickItem *>(QStringLiteral("logoBadge"))->isVisible());
    QCOMPARE(row->isVisible(), qr || price);
    // With both parts off the row is hidden and has no geometry worth checking; waiting for a
    // width below could time out.
    if (!qr && !price)
      return;
    QCOMPARE(qrSymbol->isVisible(), qr);
    QCOMPARE(priceBlock->isVisible(), price);
    // The row gets its width when the layout runs, which may be after the load has finished, so
    // the measurements wait for it.
    QTRY_VERIFY(row->width() > 0);
    const QRectF rowBox = row->mapRectToItem(content, QRectF(0, 0, row->width(), row->height()));
    // Half a point of tolerance allows for a row whose width does not divide evenly around the
    // centre.
    QVERIFY(qAbs(rowBox.center().x() - content->width() / 2) <= 0.5);
    QVERIFY(rowBox.bottom() <= content->height() + 0.5);
    if (qr && price)
      QCOMPARE(priceBlock->x() - (qrSymbol->x() + qrSymbol->width()), 20.0);
  }

  // The background of the custom-image layout: placeholder, picture (kept in proportion and
  // never enlarged) with the shade, or a failed picture; and the pick box caption.
  void customImageBackground_data() {
    QTest::addColumn<QString>("storedPath");
    QTest::addColumn<QByteArray>("pickedBytes");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QSizeF>("pictureSize");
    QTest::newRow("nothing") << "" << QByteArray() << "none" << QSizeF();
    QTest::newRow("stored picture, scaled down")
        << "/files/bg.png" << QByteArray() << "shown" << QSizeF(280, 70);
    QTest::newRow("stored picture missing")
        << "/files/gone.png" << QByteArray() << "failed" << QSizeF();
    QTest::newRow("picked picture, not enlarged")
        << "/files/bg.png" << pngBytes(100, 50) << "shown" << QSizeF(100, 50);
    QTest::newRow("picked bytes that are no picture")
        << "" << QByteArray("not a picture") << "failed" << QSizeF();
  }
  void customImageBackground() {
    QFETCH(QString, storedPath);
    QFETCH(QByteArray, pickedBytes);
    QFETCH(QString, state);
    QFETCH(QSizeF, pictureSize);
    m_fixture.server.route(
        "GET", "/files/bg.png",
        ScriptedResponse{.headers = {{"Content-Type", "image/png"}}, .body = pngBytes(400, 100)});
    m_fixture.server.route("GET", "/files/gone.png", ScriptedResponse::text(404, "gone"));
    const QString address =
        storedPath.isEmpty() ? QString() : m_fixture.server.baseUrl() + storedPath;
    QVERIFY(open({{"template_type", "custom_image"},
                  {"background_image", address.isEmpty() ? json() : json(address.toStdString())}}));

    QQuickItem *caption = item("pickCaption");
    // A stored picture does not count as picked.
    QCOMPARE(caption->property("text").toString(), QStringLiteral("اختر صورة من جهازك"));
    if (!pickedBytes.isEmpty()) {
      m_fixture.platform.imagePath =
          writeFile(m_dir.path(), QStringLiteral("picked.png"), pickedBytes);
      PERSON_CLICK(item("pickBox"));
      QTRY_VERIFY(m_backend->hasPickedPicture());
      QCOMPARE(caption->property("text").toString(),
               QStringLiteral("تم رفع الصورة بنجاح (المس للتغيير)"));
    }

    QQuickItem *preview = item("customImagePreview");
    QTRY_COMPARE(preview->property("pictureState").toString(), state);
    QQuickItem *picture = item("picture");
    QCOMPARE(picture->isVisible(), state == u"shown");
    QCOMPARE(item("placeholder")->isVisible(), state != u"shown");
    QCOMPARE(item("shade")->isVisible(), state != u"none");
    if (state != u"shown") {
      const QString hint =
          state == u"none" ? QStringLiteral("ارفع صورة") : QStringLiteral("تعذر عرض الصورة");
      QQuickItem *hintBox = item("placeholderHint");
      QVERIFY(hintBox->isVisible());
      bool found = false;
      for (QQuickItem *child : hintBox->childItems())
        found = found || child->property("text").toString() == hint;
      QVERIFY2(found, qPrintable(hint));
    } else {
      QCOMPARE(QSizeF(picture->width(), picture->height()), pictureSize);
      const QPointF centre =
          picture->mapToItem(preview, QPointF(picture->width() / 2, picture->height() / 2));
      QCOMPARE(centre, QPointF(140, 80));
    }
  }

  // While loading only a progress indicator shows; saving disables the button and shows its own
  // indicator, so a second tap sends nothing; back asks the navigator to close the screen.
  void appBarActions() {
    m_fixture.server.route("GET", kPath,
                           ScriptedResponse{.body = stored(json::object()), .delayMs = 300});
    m_fixture.server.route("POST", kPath,
                           ScriptedResponse{.body = R"({"success":true})", .delayMs = 300});
    QVERIFY(openWithLoad(false));
    QVERIFY(item("loadingIndicator")->isVisible());
    QVERIFY(!item("saveButton")->isVisible());
    QVERIFY(!item("form"));

    QTRY_VERIFY(!m_backend->loading());
    QTRY_VERIFY(item("form"));
    QVERIFY(!item("loadingIndicator")->isVisible());
    QQuickItem *save = item("saveButton");
    QVERIFY(save->isVisible());
    PERSON_CLICK(save);
    QVERIFY(m_backend->saving());
    QVERIFY(!save->isEnabled());
    QVERIFY(item("saveBusy")->isVisible());
    person::tapAt(m_view.window(), centreOf(save));
    QTRY_VERIFY(!m_backend->saving());
    QCOMPARE(m_fixture.server.requests().size(), 2);
    QCOMPARE(m_fixture.notices.history().size(), 1);
    QCOMPARE(m_fixture.notices.history().first().text, QStringLiteral("تم الحفظ"));

    PERSON_CLICK(item("backButton"));
    QCOMPARE(m_navigator.pops, 1);
  }

  // Form controls write the state that the preview and the save read.
  void formControlsEditTheDesign() {
    QVERIFY(open(json::object()));
    QQuickItem *swatch = nullptr;
    // Repeater delegates are items of the flow, not its QObject children.
    for (QQuickItem *child : item("colorPicker")->childItems())
      if (child->objectName() == u"swatch3")
        swatch = child;
    QVERIFY(swatch);
    PERSON_CLICK(swatch);
    QCOMPARE(m_backend->accentColor(), QColor(0xEC, 0x48, 0x99));
    QCOMPARE(m_backend->selectedPresetIndex(), 3);

    QQuickItem *qrSwitch = item("qrToggle")->findChild<QQuickItem *>(QStringLiteral("switch"));
    PERSON_CLICK(qrSwitch);
    QVERIFY(m_backend->qrEnabled());
    QVERIFY(item("cardContent")->findChild<QQuickItem *>(QStringLiteral("qrSymbol"))->isVisible());

    QQuickItem *field = item("titleField");
    PERSON_CLICK(field);
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Space, Qt::Key_2})
      person::key(m_view.window(), key);
    QCOMPARE(m_backend->title(), QStringLiteral("WiFi Card 2"));
  }

  // Going back with the design changed asks first: stay keeps the screen as it is, leaving
  // without saving stores nothing, saving stores the design and then leaves. Unchanged, and
  // after a failed load too, back leaves at once.
  void leavingWithUnsavedChangesAsksFirst_data() {
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("answer"); // the question's button, or empty: no question
    QTest::addColumn<int>("pops");
    QTest::addColumn<int>("saves");
    QTest::newRow("unchanged") << false << QString() << 1 << 0;
    QTest::newRow("changed, stay") << true << QStringLiteral("stayButton") << 0 << 0;
    QTest::newRow("changed, discard") << true << QStringLiteral("discardButton") << 1 << 0;
    QTest::newRow("changed, save") << true << QStringLiteral("saveChangesButton") << 1 << 1;
  }
  void leavingWithUnsavedChangesAsksFirst() {
    QFETCH(bool, change);
    QFETCH(QString, answer);
    QFETCH(int, pops);
    QFETCH(int, saves);
    m_fixture.server.route("POST", kPath,
                           ScriptedResponse::json(200, R"({"success":true,"message":"تم الحفظ"})"));
    QVERIFY(open(json{{"qr_enabled", false}}));
    QQuickWindow *window = m_view.window();
    if (change)
      PERSON_CLICK(person::find(item("qrToggle"), QStringLiteral("switch")));
    PERSON_CLICK(person::waitReachable(window, QStringLiteral("backButton")));
    if (answer.isEmpty()) {
      QVERIFY(!person::find(window, QStringLiteral("unsavedChangesDialog")));
    } else {
      PERSON_CLICK(person::waitReachable(window, answer));
      QTRY_VERIFY(!person::find(window, QStringLiteral("stayButton")));
    }
    const auto posts = [this] {
      int count = 0;
      for (const auto &request : m_fixture.server.requests())
        count += request.method == "POST";
      return count;
    };
    QTRY_COMPARE(posts(), saves);
    QTRY_COMPARE(m_navigator.pops, pops);
    // Time for a second leaving that must not come: nothing announces that none did.
    QTest::qWait(100);
    QCOMPARE(m_navigator.pops, pops);
    QCOMPARE(m_backend->qrEnabled(), change);
  }
};

// Provides main() with the application object and runs the slots. The moc file is included after
// it because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(CardDesignerViewTest)
#include "test_card_designer_view.moc"
