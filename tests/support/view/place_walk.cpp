/*
 * Drives the window from screen to screen and hands control to the callback as a place comes up.
 * signIn goes first and ends once navTab0 can be pressed; walk then takes the tabs in order. place
 * is the common step: it runs a function that presses and waits, then either calls m_atPlace or
 * counts a failure in m_failed and lets the walk go on. The steps depend on their order, since a
 * popup left open or a designer not left would lie over the control pressed next.
 */
#include "support/view/place_walk.h"

#include "support/view/person.h"

#include <QQuickItem>
#include <QSet>
#include <QTest>

#include <cstdio>

namespace {
// Milliseconds for a single wait, not for a whole place: one that presses and then reaches can
// take two waits, about 40 s, before it counts as failed.
constexpr int kWait = 20000;

// Looks in two trees, because neither holds every popup: a closed one has no item in the scene and
// is found as a QObject child of the window, while one owned by an object outside that tree is
// found through its item, whose QObject parent is the popup. The set drops those met both ways,
// and the result has no fixed order.
QList<QObject *> popupsOf(QQuickWindow *window) {
  QSet<QObject *> popups;
  for (QObject *object : window->findChildren<QObject *>())
    if (object->inherits("QQuickPopup"))
      popups.insert(object);
  std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
    if (item->parent() && item->parent()->inherits("QQuickPopup"))
      popups.insert(item->parent());
    for (QQuickItem *child : item->childItems())
      walk(child);
  };
  walk(window->contentItem());
  return popups.values();
}
} // namespace

// A sign-in place that does not come is only counted here, and that count carries over into what
// walk returns. The fields are retyped, so text already in them is replaced, and loginButton is
// scrolled to first because press does not scroll.
bool PlaceWalk::signIn(const QString &user, const QString &password) {
  place(QStringLiteral("sign-in"), [&] { return reach(QStringLiteral("usernameField")); });
  QQuickItem *userField = scrolledTo(QStringLiteral("usernameField"));
  if (!userField || !person::retype(userField, user))
    return false;
  QQuickItem *passwordField = scrolledTo(QStringLiteral("passwordField"));
  if (!passwordField || !person::retype(passwordField, password) ||
      !scrolledTo(QStringLiteral("loginButton")))
    return false;
  return press(QStringLiteral("loginButton")) && reach(QStringLiteral("navTab0"));
}

int PlaceWalk::walk() {
  place(QStringLiteral("dashboard"), [&] { return reach(QStringLiteral("statCard")); });
  place(QStringLiteral("package-dialog"), [&] {
    return press(QStringLiteral("packageButton")) && reach(QStringLiteral("packageTitle"));
  });
  closePopups();
  place(QStringLiteral("country-sheet"), [&] {
    return press(QStringLiteral("currencyButton")) && reach(QStringLiteral("countryRow"));
  });
  closePopups();
  // Waits for the dialog's popup by name rather than for a control inside it, as dialogOpen also
  // holds out until the opening transition is over.
  place(QStringLiteral("reset-dialog"), [&] {
    return press(QStringLiteral("resetChip")) && dialogOpen(QStringLiteral("resetDialog"));
  });
  closePopups();
  place(QStringLiteral("logout-dialog"), [&] {
    return press(QStringLiteral("logoutButton")) && dialogOpen(QStringLiteral("logoutDialog"));
  });
  closePopups();

  tab(1);
  place(QStringLiteral("cards"), [&] { return reach(QStringLiteral("batchHeader")); });
  place(QStringLiteral("generation-sheet"), [&] {
    return press(QStringLiteral("generateCardsButton")) && reach(QStringLiteral("countField"));
  });
  closePopups();
  // No closePopups follows, so the dialogs after this are opened with the batch still open.
  place(QStringLiteral("batch-open"), [&] {
    return pressStart(QStringLiteral("batchHeader")) && reach(QStringLiteral("printButton"));
  });
  place(QStringLiteral("printer-dialog"), [&] {
    return press(QStringLiteral("printerButton")) && reach(QStringLiteral("printerCloseButton"));
  });
  closePopups();
  place(QStringLiteral("pdf-dialog"), [&] {
    return press(QStringLiteral("shareButton")) && reach(QStringLiteral("pdfDownloadButton"));
  });
  closePopups();
  place(QStringLiteral("batch-print-dialog"), [&] {
    return press(QStringLiteral("printBatchButton")) && reach(QStringLiteral("batchPrintStart"));
  });
  closePopups();
  place(QStringLiteral("batch-delete-dialog"), [&] {
    return press(QStringLiteral("deleteButton")) && dialogOpen(QStringLiteral("deleteDialog"));
  });
  closePopups();
  place(QStringLiteral("card-search"), [&] {
    QQuickItem *field = reach(QStringLiteral("cardSearchField"));
    // A first result has to show before the wait below starts. The stop button is also missing
    // while no search runs, so without this the wait could end before the search had begun.
    if (!field || !person::type(field, QStringLiteral("1")) ||
        !reach(QStringLiteral("cardSearchResult")))
      return false;
    // The search goes on through every batch, adding results; at its end, when its stop button
    // goes, they stay still.
    return QTest::qWaitFor(
        [&] { return !person::find(m_window, QStringLiteral("cardSearchStop")); }, kWait);
  });
  place(QStringLiteral("card-search-opened"), [&] {
    return press(QStringLiteral("cardSearchResult")) && reach(QStringLiteral("revealedMark"));
  });
  // A failure here is printed by press but not counted, as only place adds to m_failed.
  press(QStringLiteral("cardSearchClear"));

  tab(2);
  place(QStringLiteral("plans"), [&] { return reach(QStringLiteral("editServiceButton")); });
  place(QStringLiteral("plan-sheet"), [&] {
    return press(QStringLiteral("addServiceButton")) && reach(QStringLiteral("priceField"));
  });
  closePopups();
  place(QStringLiteral("hotspot-designer"), [&] {
    return press(QStringLiteral("designerBanner")) && reach(QStringLiteral("backButton"));
  });
  press(QStringLiteral("backButton"));

  tab(3);
  place(QStringLiteral("devices"), [&] { return reach(QStringLiteral("addButton")); });
  place(QStringLiteral("device-dialog"), [&] {
    return press(QStringLiteral("addButton")) && reach(QStringLiteral("confirmAddButton"));
  });
  closePopups();
  place(QStringLiteral("device-delete-dialog"), [&] {
    // Deleting is taken no further than the open dialog; closePopups then dismisses it without a
    // press on any of its buttons.
    return press(QStringLiteral("deleteButton")) && dialogOpen(QStringLiteral("deleteDialog"));
  });
  closePopups();

  tab(4);
  place(QStringLiteral("profile"), [&] { return reach(QStringLiteral("profileOption1")); });
  place(QStringLiteral("password-sheet"), [&] {
    return press(QStringLiteral("profileOption1")) && reach(QStringLiteral("savePasswordButton"));
  });
  closePopups();
  place(QStringLiteral("card-designer"), [&] {
    return press(QStringLiteral("profileOption0")) && reach(QStringLiteral("titleField"));
  });
  // The swatch is pressed before backButton so that there is a change to discard; the place is
  // reached when the question about it shows discardButton.
  place(QStringLiteral("unsaved-changes-dialog"), [&] {
    return press(QStringLiteral("swatch3")) && press(QStringLiteral("backButton")) &&
           reach(QStringLiteral("discardButton"));
  });
  press(QStringLiteral("discardButton"));
  return m_failed;
}

QQuickItem *PlaceWalk::reach(const QString &name) {
  return person::waitReachable(m_window, name, kWait);
}

// Prints the reason on failure, so callers may ignore the result. "not found" stands for a null
// from reach, which also covers an item that exists but stayed out of reach for the whole of
// kWait.
bool PlaceWalk::press(const QString &name) {
  QQuickItem *item = reach(name);
  QString why;
  if (item && person::click(item, &why))
    return true;
  std::fprintf(stderr, "  could not press %s: %s\n", qPrintable(name),
               item ? qPrintable(why) : "not found");
  return false;
}

// Closing only starts the exit transition, and a popup stays visible until that ends, hence the
// wait on `visible`. The popups are gathered anew at every look, so one that appears meanwhile is
// waited for too.
void PlaceWalk::closePopups() {
  for (QObject *popup : popupsOf(m_window))
    if (popup->property("visible").toBool())
      QMetaObject::invokeMethod(popup, "close");
  (void)QTest::qWaitFor(
      [&] {
        for (QObject *popup : popupsOf(m_window))
          if (popup->property("visible").toBool())
            return false;
        return true;
      },
      kWait);
}

void PlaceWalk::place(const QString &what, const std::function<bool()> &reachState) {
  if (!reachState()) {
    std::fprintf(stderr, "  %s: the screen did not come\n", qPrintable(what));
    ++m_failed;
    return;
  }
  m_atPlace(what);
}

// `opened` turns true only after the enter transition, unlike `visible`, so the callback does not
// see a dialog halfway through its entrance.
bool PlaceWalk::dialogOpen(const QString &name) {
  return QTest::qWaitFor(
      [&] {
        for (QObject *popup : popupsOf(m_window))
          if (popup->objectName() == name && popup->property("opened").toBool())
            return true;
        return false;
      },
      kWait);
}

// The point is 30 from the left edge at half height: (30, 36) in a row 72 high. If something other
// than the row or a descendant of it would take the press there, the row is pressed at its centre
// instead.
bool PlaceWalk::pressStart(const QString &name) {
  QQuickItem *item = reach(name);
  if (!item)
    return false;
  const QPointF at = item->mapToScene(QPointF(30, item->height() / 2));
  if (QQuickItem *top = person::topmostAt(m_window, at); top != item && !item->isAncestorOf(top))
    return press(name);
  // Sent directly because person::click aims at the centre.
  QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
  return true;
}

// Waits first for the item to be merely visible, since reach asks for it to lie wholly inside the
// window, which a field below the fold does not until the wheel has turned. The result of
// scrolling is ignored because reach decides.
QQuickItem *PlaceWalk::scrolledTo(const QString &name) {
  QQuickItem *item = nullptr;
  if (QTest::qWaitFor([&] { return (item = person::find(m_window, name)) != nullptr; }, kWait))
    person::scrollIntoView(item);
  return reach(name);
}

// Waits for currentTab to change, not just for the click, because names such as deleteButton and
// deleteDialog are used in more than one tab and could otherwise be looked up in the one being
// left.
void PlaceWalk::tab(int index) {
  press(QStringLiteral("navTab%1").arg(index));
  (void)QTest::qWaitFor(
      [&] {
        QQuickItem *main = person::find(m_window, QStringLiteral("mainScreen"));
        return main && main->property("currentTab").toInt() == index;
      },
      kWait);
}
