// A screen reader's press or toggle does what a person's click does. Every screen, sheet and
// dialog is opened as a person opens it; every control there that offers a press or toggle
// action is clicked in one fresh copy of the place and acted on through the accessibility
// interface, as a screen reader does, in another. Both copies must end the same: the state of
// every C++ object behind the view, the requests sent, the notices shown, what was asked of the
// desktop and of the window, and the popups open.
#include "app/text_field_accessible.h"
#include "core/theme_notifier.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"
#include "support/view/person.h"
#include "support/view/view_fixture.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QMetaProperty>
#include <QNetworkAccessManager>
#include <QQmlContext>
#include <QQmlNetworkAccessManagerFactory>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

// One place a person reaches: a view of the module in a window of `size`, and the controls (by
// object name) a person clicks, in order, to open the sheet or dialog under test.
struct Place {
  QString file;
  QSize size;
  QStringList opens;
};
Q_DECLARE_METATYPE(Place)

namespace {

const QByteArray kRoot = "/api/mobile/v1";

QByteArray answer(const char *data) {
  return QByteArray("{\"success\":true,\"data\":") + data + "}";
}

// Stands in for the root window; what it was asked is part of a place's outcome.
class RecordingNavigator : public QObject {
  Q_OBJECT
public:
  QStringList asked;
  Q_INVOKABLE QVariant pushScreen(const QVariant &screen, const QVariant &) {
    asked << QStringLiteral("push ") + screen.toString().section(QLatin1Char('/'), -1);
    return {};
  }
  Q_INVOKABLE void popScreen() { asked << QStringLiteral("pop"); }
  Q_INVOKABLE void showLogin() { asked << QStringLiteral("login"); }
};

// Pictures the views fetch from the web (the hotspot designer's preview photo) come from the
// test's server instead.
class LocalPictures : public QQmlNetworkAccessManagerFactory {
public:
  QUrl picture;
  QNetworkAccessManager *create(QObject *parent) override {
    class Manager : public QNetworkAccessManager {
    public:
      QUrl picture;
      using QNetworkAccessManager::QNetworkAccessManager;
      QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                   QIODevice *data) override {
        QNetworkRequest local = request;
        local.setUrl(picture);
        return QNetworkAccessManager::createRequest(op, local, data);
      }
    };
    auto *manager = new Manager(parent);
    manager->picture = picture;
    return manager;
  }
};

QByteArray pngBytes() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

bool isPopup(const QObject *object) {
  return object->inherits("QQuickPopup");
}

QString describe(QQuickItem *item) {
  QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
  return QStringLiteral("%1 '%2' (%3)")
      .arg(QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0),
           iface ? iface->text(QAccessible::Name) : QString(), item->objectName());
}

// The press and toggle actions an item offers a screen reader.
QStringList actionsOf(QQuickItem *item) {
  QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
  QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
  QStringList offered;
  if (!actions)
    return offered;
  for (const QString &name :
       {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()})
    if (actions->actionNames().contains(name))
      offered << name;
  return offered;
}

void collectActionable(QQuickItem *item, QList<QQuickItem *> &found) {
  if (!item->isVisible())
    return;
  if (!actionsOf(item).isEmpty())
    found << item;
  for (QQuickItem *child : item->childItems())
    collectActionable(child, found);
}

// A property value as it can be compared between two copies of a place; empty for what differs
// between copies by nature (objects, times).
QString valueText(const QVariant &value) {
  switch (value.metaType().id()) {
  case QMetaType::Bool:
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::UInt:
  case QMetaType::QString:
    return value.toString();
  case QMetaType::Double:
    // Moments (milliseconds since the epoch) differ between copies.
    return value.toDouble() > 1e9 ? QString() : value.toString();
  case QMetaType::QStringList:
    return value.toStringList().join(QLatin1Char('|'));
  default:
    return value.metaType().flags() & QMetaType::IsEnumeration ? value.toString() : QString();
  }
}

// The readable state of one of the application's own C++ objects.
QStringList stateOf(const QObject *object) {
  QStringList lines;
  const QMetaObject *meta = object->metaObject();
  const QString owner = QString::fromLatin1(meta->className());
  for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    const QString text = valueText(property.read(object));
    if (!text.isEmpty())
      lines << QStringLiteral("%1.%2 = %3").arg(owner, QLatin1String(property.name()), text);
  }
  if (const auto *model = qobject_cast<const QAbstractItemModel *>(object))
    lines << QStringLiteral("%1 rows = %2").arg(owner).arg(model->rowCount());
  return lines;
}

QRectF sceneRect(const QQuickItem *item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What a person presses to use `control`: the control itself, or the pointer area laid over it
// that takes its clicks (a row whose keyboard and screen-reader side is an item of its own);
// null while neither can be pressed.
QQuickItem *pressTarget(QQuickItem *control) {
  if (person::whyUnreachable(control).isEmpty())
    return control;
  const QRectF area = sceneRect(control);
  QQuickItem *top = person::topmostAt(control->window(), area.center());
  if (top && top->parentItem() == control->parentItem() && sceneRect(top) == area &&
      person::whyUnreachable(top).isEmpty())
    return top;
  return nullptr;
}

// Brings `control` into view and clicks it as a person does; false with the reason in `why`.
bool clickAsPerson(QQuickItem *control, QString *why) {
  if (!pressTarget(control))
    person::scrollIntoView(control);
  QQuickItem *target = nullptr;
  if (!QTest::qWaitFor([&] { return (target = pressTarget(control)) != nullptr; }, 5000)) {
    *why = person::whyUnreachable(control);
    return false;
  }
  return person::click(target, why);
}

// The application's own state, as against Qt's objects, the QML documents' types and what is
// drawn (items, whose look may move on its own).
bool isOwnClass(const QObject *object) {
  const QByteArray name = object->metaObject()->className();
  return !name.startsWith('Q') && !name.contains("_QML") && !object->inherits("QQuickItem");
}

// What the service answers in every place: an account with one router card on the dashboard,
// one batch of two cards, one plan, one remote device, two routers, a stored card design; and
// whatever a control sends is done.
void scriptService(TestHttpServer &server) {
  const auto ok = [](const char *data) { return ScriptedResponse::json(200, answer(data)); };
  server.route(
      "GET", kRoot + "/dashboard",
      ok(R"({"manager_name":"Demo","stats":{"hotspot_active":5,"total_cards_sold":10,)"
         R"("active_cards_count":3,"today_profit":150,"chart_data":[]},"routers":[)"
         R"({"name":"on-0","sync_status":"synced","cards_count":2,"winbox_port":8000}]})"));
  server.route("GET", kRoot + "/batches",
               ok(R"([{"batch_number":"B-1","created_at":"2024-05-01T08:30:00Z","cards_count":2,)"
                  R"("service":{"name":"ساعة"},"router":{"name":"Main"}}])"));
  server.route("GET", kRoot + "/batches/B-1/cards",
               ok(R"({"data":[{"username":"u1","password":"p1","status":"unused"}],)"
                  R"("next_page_url":null})"));
  server.route("GET", kRoot + "/batches/B-1/pdf",
               ScriptedResponse::text(200, "%PDF-1.4", "application/pdf"));
  server.route("GET", kRoot + "/services",
               ok(R"([{"id":1,"name":"ساعة","price":25,"validity_days":1,"router_id":3}])"));
  server.route("GET", kRoot + "/routers", ScriptedResponse::json(200, fixture("routers.json")));
  server.route("GET", kRoot + "/remote-devices",
               ScriptedResponse::json(
                   200, R"([{"id":5,"name":"cam","local_ip":"192.168.1.10","local_port":80,)"
                        R"("router":{"id":3,"name":"Main"},"url":"https://r3.example/c"}])"));
  server.route("GET", kRoot + "/print-settings", ok(R"({"show_password":true})"));
  for (const char *path :
       {"/change-currency", "/dashboard/reset", "/batches/delete", "/cards/generate",
        "/change-password", "/services", "/hotspot-settings", "/print-settings", "/remote-devices"})
    server.route("POST", kRoot + path, ScriptedResponse::json(200, R"({"success":true})"));
  server.route("PUT", kRoot + "/services/1", ScriptedResponse::json(200, R"({"success":true})"));
  server.route("DELETE", kRoot + "/remote-devices/5",
               ScriptedResponse::json(200, R"({"success":true})"));
  // The hotspot designer's preview photo.
  server.route("GET", "/picture.png",
               ScriptedResponse{.headers = {{"Content-Type", "image/png"}}, .body = pngBytes()});
}

// Every screen, and every sheet and dialog a person opens from one.
QList<std::pair<const char *, Place>> places() {
  const QSize phone = ViewFixture::kAppSize;
  // Tall enough for the whole of the dashboard's router list and of the hotspot designer.
  const QSize tall(460, 1500);
  const QString main = QStringLiteral("screens/main/MainScreenView.qml");
  const QString login = QStringLiteral("screens/login/LoginScreenView.qml");
  const QString dash = QStringLiteral("screens/dashboard/DashboardScreenView.qml");
  const QString cards = QStringLiteral("screens/cards/CardsTabView.qml");
  const QString services = QStringLiteral("screens/services/ServicesTabView.qml");
  const QString devices = QStringLiteral("screens/remote_devices/RemoteDevicesScreenView.qml");
  const QString profile = QStringLiteral("screens/profile/ProfileTabView.qml");
  const QString designer = QStringLiteral("screens/card_designer/CardDesignerScreenView.qml");
  const QString hotspot = QStringLiteral("screens/hotspot_designer/HotspotDesignerScreenView.qml");
  return {
      {"login", {login, phone, {}}},
      {"tab bar", {main, tall, {}}},
      {"navigation rail", {main, QSize(1280, 1500), {}}},
      {"dashboard", {dash, tall, {}}},
      {"dashboard package dialog", {dash, phone, {"packageButton"}}},
      // The list of countries is taller still.
      {"dashboard country sheet", {dash, QSize(460, 2000), {"currencyButton"}}},
      {"dashboard reset dialog", {dash, tall, {"resetChip"}}},
      {"cards", {cards, phone, {}}},
      {"cards batch opened", {cards, phone, {"batchOpener"}}},
      {"cards printer chooser", {cards, phone, {"printerButton"}}},
      {"cards generation sheet", {cards, phone, {"generateCardsButton"}}},
      {"cards pdf dialog", {cards, phone, {"shareButton"}}},
      {"cards delete dialog", {cards, phone, {"deleteButton"}}},
      {"services", {services, phone, {}}},
      {"services new plan sheet", {services, phone, {"addServiceButton"}}},
      {"services plan edit sheet", {services, phone, {"editServiceButton"}}},
      {"remote devices", {devices, phone, {}}},
      {"remote devices add dialog", {devices, phone, {"addButton"}}},
      {"remote devices delete dialog", {devices, phone, {"deleteButton"}}},
      {"profile", {profile, phone, {}}},
      {"profile password sheet", {profile, phone, {"profileOption1"}}},
      {"card designer", {designer, QSize(900, 1000), {}}},
      {"hotspot designer", {hotspot, tall, {}}},
  };
}

} // namespace

class AccessibleActionsTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  RecordingNavigator m_navigator;
  LocalPictures m_pictures;
  ViewFixture m_view;

  QList<QObject *> openPopups() const {
    QList<QObject *> open;
    for (QObject *object : m_view.window()->findChildren<QObject *>())
      if (isPopup(object) && object->property("visible").toBool())
        open << object;
    return open;
  }

  // Everything a click or a screen reader's action may have changed.
  QStringList outcome() const {
    QStringList lines;
    for (QObject *object : m_view.window()->findChildren<QObject *>()) {
      if (isOwnClass(object))
        lines << stateOf(object);
    }
    for (QObject *popup : openPopups())
      lines << QStringLiteral("open: %1 '%2' %3")
                   .arg(popup->objectName(), popup->property("title").toString(),
                        popup->property("opened").toBool() ? QString() : QStringLiteral("moving"));
    // Requests to the service; pictures come from Qt's cache once fetched.
    for (const RecordedRequest &request : m_fixture.server.requests())
      if (request.path.startsWith(kRoot))
        lines << QStringLiteral("sent: %1 %2?%3 %4")
                     .arg(QString::fromLatin1(request.method), QString::fromLatin1(request.path),
                          QString::fromLatin1(request.query), QString::fromUtf8(request.body));
    for (const NoticeCenter::Notice &notice : m_fixture.notices.history())
      lines << QStringLiteral("notice: ") + notice.text;
    const RecordingPlatform &desktop = m_fixture.platform;
    lines << QStringLiteral("desktop: copied %1, urls %2, files %3, saves %4, pictures %5")
                 .arg(desktop.copied.join(QLatin1Char('|')))
                 .arg(desktop.openedUrls.size())
                 .arg(desktop.openedFiles.join(QLatin1Char('|')),
                      desktop.saveRequests.join(QLatin1Char('|')))
                 .arg(desktop.imageRequests);
    lines << QStringLiteral("window: ") + m_navigator.asked.join(QLatin1Char('|'));
    lines << QStringLiteral("light theme: %1").arg(ThemeNotifier::instance()->isLight());
    return lines;
  }

  // Where the controls stand: the view's and its rows' entrances move them for a while.
  QStringList controlPositions() const {
    QStringList where;
    QList<QQuickItem *> controls;
    collectActionable(m_view.window()->contentItem(), controls);
    for (QQuickItem *control : controls) {
      const QPointF at = control->mapToScene(QPointF(0, 0));
      where << QStringLiteral("%1,%2 %3").arg(at.x()).arg(at.y()).arg(control->opacity());
    }
    return where;
  }

  // Waits until nothing changes any more: answers arrived, popups and entrances done moving.
  void settle() const {
    QStringList last;
    int quiet = 0;
    (void)QTest::qWaitFor(
        [&] {
          const QStringList now = outcome() + controlPositions();
          bool moving = false;
          for (QObject *popup : openPopups())
            moving = moving || !popup->property("opened").toBool();
          quiet = (!moving && now == last) ? quiet + 1 : 0;
          last = now;
          return quiet >= 4;
        },
        10000);
  }

  // A fresh copy of `place`, opened as a person opens it; the layer on top (the sheet or dialog
  // opened last, else the view), or null with the reason in `why`.
  QQuickItem *open(const Place &place, QString *why) {
    m_fixture.reset();
    m_navigator.asked.clear();
    if (ThemeNotifier::instance()->isLight())
      awaitTask(ThemeNotifier::toggleTheme());
    scriptService(m_fixture.server);
    const QVariantMap properties{{"notices", QVariant::fromValue(&m_fixture.notices)},
                                 {"navigator", QVariant::fromValue<QObject *>(&m_navigator)}};
    QQuickItem *layer = m_view.showFile(place.file, properties, place.size);
    if (!layer) {
      *why = QStringLiteral("the view was not made");
      return nullptr;
    }
    m_view.engine()->setNetworkAccessManagerFactory(&m_pictures);
    settle();
    for (const QString &name : place.opens) {
      const QList<QObject *> before = openPopups();
      QQuickItem *control = nullptr;
      if (!QTest::qWaitFor([&] { return (control = person::find(m_view.window(), name)); }) ||
          !clickAsPerson(control, why)) {
        *why = name + QStringLiteral(": ") + (control ? *why : QStringLiteral("not shown"));
        return nullptr;
      }
      settle();
      for (QObject *popup : openPopups())
        if (!before.contains(popup))
          layer = popup->property("contentItem").value<QQuickItem *>()->parentItem();
    }
    return layer;
  }

  // The controls with an action in `layer`. Of the rows of a long list (one name, five copies
  // and more in a row), the first and the last stand for the rest.
  QList<QQuickItem *> actionable(QQuickItem *layer) const {
    QList<QQuickItem *> found;
    collectActionable(layer, found);
    QList<QQuickItem *> kept;
    for (int start = 0; start < found.size();) {
      const QString name = found[start]->objectName();
      int end = start + 1;
      while (!name.isEmpty() && end < found.size() && found[end]->objectName() == name)
        ++end;
      if (end - start >= 5)
        kept << found[start] << found[end - 1];
      else
        kept << found.mid(start, end - start);
      start = end;
    }
    return kept;
  }

  // The control at `index` of a fresh copy of `place`, or null with the reason in `why`.
  QQuickItem *controlAt(const Place &place, int index, const QString &expected, QString *why) {
    QQuickItem *layer = open(place, why);
    if (!layer)
      return nullptr;
    QQuickItem *control = actionable(layer).value(index);
    if (!control || describe(control) != expected) {
      *why = QStringLiteral("a fresh copy has %1 in place of %2")
                 .arg(control ? describe(control) : QStringLiteral("nothing"), expected);
      return nullptr;
    }
    return control;
  }

  static QString difference(const QStringList &byClick, const QStringList &byAction) {
    QStringList lines;
    for (const QString &line : byClick)
      if (!byAction.contains(line))
        lines << QStringLiteral("    click only: ") + line;
    for (const QString &line : byAction)
      if (!byClick.contains(line))
        lines << QStringLiteral("    action only: ") + line;
    return lines.join(QLatin1Char('\n'));
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    m_pictures.picture = QUrl(m_fixture.server.baseUrl() + QStringLiteral("/picture.png"));
    ViewFixture::start();
    PlatformServices::install(&m_fixture.platform);
    // As when a screen reader runs: the controls take their accessible roles and names.
    TextFieldAccessible::install();
    QAccessible::setActive(true);
  }
  void cleanup() { m_view.close(); }

  void everyActionDoesWhatAClickDoes_data() {
    QTest::addColumn<Place>("place");
    for (const auto &[name, place] : places())
      QTest::newRow(name) << place;
  }

  void everyActionDoesWhatAClickDoes() {
    QFETCH(Place, place);
    QString why;
    QQuickItem *layer = open(place, &why);
    QVERIFY2(layer, qPrintable(why));
    QStringList controls;
    QList<QStringList> actions;
    for (QQuickItem *control : actionable(layer)) {
      controls << describe(control);
      actions << actionsOf(control);
    }
    QVERIFY2(!controls.isEmpty(), "no control with an action");

    QStringList faults;
    for (int i = 0; i < controls.size(); ++i) {
      // Clicked, where a person can click it; a disabled control does nothing.
      QQuickItem *control = controlAt(place, i, controls[i], &why);
      QVERIFY2(control, qPrintable(why));
      const bool enabled = control->isEnabled();
      if (enabled && !clickAsPerson(control, &why)) {
        faults << controls[i] + QStringLiteral(": a screen reader reaches it, a person cannot (") +
                      why + QStringLiteral(")");
        continue;
      }
      settle();
      const QStringList byClick = outcome();

      for (const QString &action : actions[i]) {
        control = controlAt(place, i, controls[i], &why);
        QVERIFY2(control, qPrintable(why));
        QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(action);
        settle();
        const QStringList byAction = outcome();
        if (byAction != byClick)
          faults << QStringLiteral("%1: %2 does not do what a click does\n%3")
                        .arg(controls[i], action, difference(byClick, byAction));
      }
    }
    qInfo().noquote() << controls.size() << "controls:" << controls.join(QStringLiteral(", "));
    // In full here: a failure's message is cut short.
    for (const QString &fault : faults)
      qInfo().noquote() << fault;
    QVERIFY2(
        faults.isEmpty(),
        qPrintable(QStringLiteral("%1 of %2 controls: ").arg(faults.size()).arg(controls.size()) +
                   faults.join(QLatin1Char('\n'))));
  }

  // What a screen reader finds in each place: every field named by its caption, every button by
  // what it does, each of them in the accessibility tree.
  void everyControlIsNamed_data() { everyActionDoesWhatAClickDoes_data(); }
  void everyControlIsNamed() {
    QFETCH(Place, place);
    QString why;
    QQuickItem *layer = open(place, &why);
    QVERIFY2(layer, qPrintable(why));
    QStringList nameless;
    QList<QQuickItem *> items{layer};
    while (!items.isEmpty()) {
      QQuickItem *item = items.takeFirst();
      if (!item->isVisible())
        continue;
      items << item->childItems();
      QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
      if (!iface)
        continue;
      const QAccessible::Role role = iface->role();
      const bool control = role == QAccessible::EditableText || role == QAccessible::Button ||
                           role == QAccessible::CheckBox || role == QAccessible::RadioButton ||
                           !actionsOf(item).isEmpty();
      if (!control)
        continue;
      if (iface->text(QAccessible::Name).trimmed().isEmpty())
        nameless << describe(item) + QStringLiteral(" role %1").arg(int(role));
      // A screen reader walks down from the window: the control must be among its parent's
      // children there.
      QAccessibleInterface *parent = iface->parent();
      if (!parent || parent->indexOfChild(iface) < 0)
        nameless << describe(item) + QStringLiteral(" is not in the accessibility tree");
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
  }

  // A password field is named by its caption (or, without one, by what it asks for) also once
  // Qt marks it as hidden for a screen reader, and while the operator shows and hides what was
  // typed.
  void passwordFieldsKeepTheirNames() {
    QString why;
    QVERIFY2(open({QStringLiteral("screens/profile/ProfileTabView.qml"),
                   ViewFixture::kAppSize,
                   {"profileOption1"}},
                  &why),
             qPrintable(why));
    const auto name = [](QQuickItem *input) {
      QQmlProperty(input, QStringLiteral("Accessible.passwordEdit"), qmlContext(input)).write(true);
      return QAccessible::queryAccessibleInterface(input)->text(QAccessible::Name);
    };
    const auto inputOf = [&](const char *field) {
      QQuickItem *item = m_view.item(QLatin1String(field));
      return item ? item->property("field").value<QQuickItem *>() : nullptr;
    };
    for (const auto &[field, caption] : {std::pair{"oldPasswordField", "كلمة المرور القديمة"},
                                         std::pair{"newPasswordField", "كلمة المرور الجديدة"},
                                         std::pair{"confirmationField", "تأكيد كلمة المرور"}}) {
      QQuickItem *input = inputOf(field);
      QVERIFY2(input, field);
      QCOMPARE(name(input), QString::fromUtf8(caption));
    }

    QVERIFY2(open({QStringLiteral("screens/login/LoginScreenView.qml"), ViewFixture::kAppSize, {}},
                  &why),
             qPrintable(why));
    QQuickItem *input = inputOf("passwordField");
    QVERIFY(input);
    QCOMPARE(name(input), QStringLiteral("كلمة المرور"));
    for (int press = 0; press < 2; ++press) {
      QVERIFY2(clickAsPerson(m_view.item(QStringLiteral("eyeButton")), &why), qPrintable(why));
      QTRY_COMPARE(input->property("echoMode").toInt(), press == 0 ? 0 : 2);
      QCOMPARE(name(input), QStringLiteral("كلمة المرور"));
    }
  }

  // A notice reaches a screen reader as an alert that says the notice.
  void noticesAreAlerts() {
    QQuickItem *bar =
        m_view.showFile(QStringLiteral("screens/common/NoticeBar.qml"),
                        {{"center", QVariant::fromValue(&m_fixture.notices)}, {"width", 460}});
    QVERIFY(bar);
    m_fixture.notices.show(QStringLiteral("تم الحفظ"));
    QQuickItem *alert = nullptr;
    QTRY_VERIFY([&] {
      QList<QQuickItem *> items{bar};
      while (!items.isEmpty() && !alert) {
        QQuickItem *item = items.takeFirst();
        items << item->childItems();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        if (item->isVisible() && iface && iface->role() == QAccessible::AlertMessage)
          alert = item;
      }
      return alert != nullptr;
    }());
    QCOMPARE(QAccessible::queryAccessibleInterface(alert)->text(QAccessible::Name),
             QStringLiteral("تم الحفظ"));
  }
};

int main(int argc, char *argv[]) {
  // Every place is opened afresh twice or three times per control: more than Qt's five minutes
  // for one test function (the test's own limit is CTest's).
  if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
    qputenv("QTEST_FUNCTION_TIMEOUT", "2400000");
  QApplication app(argc, argv);
  AccessibleActionsTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "test_accessible_actions.moc"
