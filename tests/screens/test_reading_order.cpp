// Arabic as an Arabic reader meets it in the dialogs and controls: a range read from the right,
// titles at the right and whole, a long choice ending in an ellipsis.
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
QRectF sceneRect(const QQuickItem *item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The popup item (the dialog's frame) that holds `item`.
QQuickItem *popupOf(QQuickItem *item) {
  while (item && !item->inherits("QQuickPopupItem"))
    item = item->parentItem();
  return item;
}
} // namespace

class ReadingOrderTest : public QObject {
  Q_OBJECT
  ViewFixture m_view;

  QQuickItem *openDialog(const char *type, const char *inside, QSize size) {
    QObject *dialog = m_view.showPopup(QLatin1String(type), {}, size);
    if (!dialog)
      return nullptr;
    QMetaObject::invokeMethod(dialog, "open");
    return person::waitReachable(m_view.window(), QLatin1String(inside));
  }

private Q_SLOTS:
  void initTestCase() { ViewFixture::start(); }
  void cleanup() { m_view.close(); }

  // "من الكرت" comes first for a reader from the right, and the title stands at the right as
  // in the PDF dialog.
  void batchPrintRangeReadsFromTheRight() {
    QQuickItem *from = openDialog("CardsBatchPrintDialog", "batchPrintFrom", QSize(460, 880));
    QVERIFY(from);
    QQuickItem *to = m_view.item(QStringLiteral("batchPrintTo"));
    QVERIFY(to);
    QVERIFY2(sceneRect(from).left() > sceneRect(to).right(),
             qPrintable(QStringLiteral("from at %1, to at %2")
                            .arg(sceneRect(from).left())
                            .arg(sceneRect(to).left())));
    QQuickItem *title = m_view.item(QStringLiteral("batchPrintTitle"));
    QVERIFY(title);
    QCOMPARE(title->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
  }

  // The package dialog's title keeps clear of the dialog's right edge at every size.
  void packageTitleIsWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("460") << QSize(460, 880);
    QTest::newRow("1280") << QSize(1280, 880);
    QTest::newRow("1920") << QSize(1920, 1080);
  }
  void packageTitleIsWhole() {
    QFETCH(QSize, size);
    QQuickItem *title = openDialog("DashboardPackageDialog", "packageTitle", size);
    QVERIFY(title);
    QQuickItem *frame = popupOf(title);
    QVERIFY(frame);
    QTRY_COMPARE(frame->property("opacity").toReal(), 1.0); // opened
    QVERIFY(!title->property("truncated").toBool());
    const qreal gap = sceneRect(frame).right() - sceneRect(title).right();
    QVERIFY2(gap >= 16, qPrintable(QStringLiteral("%1 px from the edge").arg(gap)));
  }

  // A long plan name chosen in a drop-down ends in an ellipsis instead of being cut.
  void longChoiceEndsInAnEllipsis() {
    const QString longName = QStringLiteral("باقة الشهر الكامل للمشتركين الدائمين في فرع المعادي");
    QQuickItem *dropdown = m_view.show(QStringLiteral("Dropdown"),
                                       {{"caption", QStringLiteral("الباقة")},
                                        {"model", QStringList{longName}},
                                        {"selectedIndex", 0},
                                        {"width", 240}},
                                       QSize(260, 200));
    QVERIFY(dropdown);
    auto *box = dropdown->property("box").value<QQuickItem *>();
    QVERIFY(box);
    auto *shown = box->property("contentItem").value<QQuickItem *>();
    QVERIFY(shown);
    QTRY_COMPARE(shown->property("text").toString(), longName);
    QVERIFY2(shown->property("truncated").toBool(), "the long name is cut without an ellipsis");
    QVERIFY(sceneRect(shown).right() <= sceneRect(box).right());
    // In the box's own type, as before.
    QCOMPARE(shown->property("font").value<QFont>().pixelSize(),
             box->property("font").value<QFont>().pixelSize());
  }
};

QTEST_MAIN(ReadingOrderTest)
#include "test_reading_order.moc"
