// Screenshots of every screen, sheet and dialog for a person to look at and for comparing two
// trees picture by picture. The client signs in to the stand-in service and is driven as a person
// drives it (real clicks at reachable controls); nothing is changed on the server.
//
//   xvfb-run -a -s '-screen 0 1400x1000x24' build/bin/screen-shots OUT_DIR
//       [--size 460x880 --size 1280x880 --size first-start ...] [--theme dark|light]
//       [--scale 1.25] [--data SNAPSHOT_DIR]
//
// `--size first-start` takes the size a first start gives the window on this screen (run it on
// an Xvfb screen of the size wanted, 1366x768 say); `--scale` sets Qt's scale factor, as
// QT_SCALE_FACTOR does, and the folders' names then end in @<factor>.
//
// The demo account's figures are drawn at random when it is seeded. For pictures that can be
// compared across runs, pass --data: the first run seeds SNAPSHOT_DIR, later runs start the
// service on a copy of it. Pictures land in OUT_DIR/<width>x<height>-<theme>/NN-<what>.png.
#include "app/desktop_platform.h"
#include "core/platform/platform_services.h"
#include "core/secure_store.h"
#include "core/theme_notifier.h"
#include "core/window_placement.h"
#include "support/stand_in_server.h"
#include "view/person.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QSet>
#include <QSize>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>

// Builds one picture folder for each pairing of window size and theme. main reads the options,
// redirects settings, starts one server and publishes its address in the environment, and then
// runs a fresh Session per folder. A Session loads the QML app, signs in and walks the tabs in a
// fixed order, where each step starts from the page the step before left behind. press and reach
// find items by name, shot turns a reached state into a numbered file, and closePopups returns to
// the page between steps. Failures are counted rather than thrown, and the sum decides the exit
// code.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
constexpr int kWait = 20000;
// Used both to start the server and to fill in the sign-in form, so the two always agree.
const QString kPassword = QStringLiteral("demo-pass-1");

// Copies files only, so an empty directory in the source does not appear in the target. Stops at
// the first file that cannot be copied and leaves those already copied in place.
bool copyTree(const QString &from, const QString &to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    // Keeps the part after the source root, with its leading slash: from "/a/data", the file
    // "/a/data/x/y.db" gives "/x/y.db", which is appended to the target root.
    const QString target = to + file.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy refuses to overwrite, so an existing target has to go first.
    QFile::remove(target);
    if (!QFile::copy(file, target))
      return false;
  }
  return true;
}

class Session {
public:
  Session(QSize size, bool light, QDir out) : m_size(size), m_light(light), m_out(std::move(out)) {}

  // Returns the number of pictures that could not be taken.
  int run() {
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->load(QUrl(QStringLiteral("qrc:/Halcyte/app/MyApp.qml")));
    if (m_engine->rootObjects().isEmpty())
      return 1;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    m_window->resize(m_size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
      return 1;

    shot(QStringLiteral("sign-in"), [&] { return reach(QStringLiteral("usernameField")); });
    if (!signIn())
      return m_failed + 1;
    if ((ThemeNotifier::themeMode() == ThemeNotifier::ThemeMode::Light) != m_light)
      press(QStringLiteral("themeButton"));
    QTest::qWait(800);
    shot(QStringLiteral("dashboard"), [&] { return reach(QStringLiteral("statCard")); });
    shot(QStringLiteral("package-dialog"), [&] {
      return press(QStringLiteral("packageButton")) && reach(QStringLiteral("packageTitle"));
    });
    closePopups();
    shot(QStringLiteral("country-sheet"), [&] {
      return press(QStringLiteral("currencyButton")) && reach(QStringLiteral("countryRow"));
    });
    closePopups();
    shot(QStringLiteral("reset-dialog"), [&] {
      return press(QStringLiteral("resetChip")) && reachText(QStringLiteral("تأكيد Reset"));
    });
    closePopups();
    shot(QStringLiteral("logout-dialog"), [&] {
      return press(QStringLiteral("logoutButton")) && reachText(QStringLiteral("خروج"));
    });
    closePopups();

    tab(1);
    shot(QStringLiteral("cards"), [&] { return reach(QStringLiteral("batchHeader")); });
    shot(QStringLiteral("generation-sheet"), [&] {
      return press(QStringLiteral("generateCardsButton")) && reach(QStringLiteral("countField"));
    });
    closePopups();
    shot(QStringLiteral("batch-open"), [&] {
      return pressStart(QStringLiteral("batchHeader")) && reach(QStringLiteral("printButton"));
    });
    shot(QStringLiteral("printer-dialog"), [&] {
      return press(QStringLiteral("printerButton")) && reach(QStringLiteral("printerCloseButton"));
    });
    closePopups();
    shot(QStringLiteral("pdf-dialog"), [&] {
      return press(QStringLiteral("shareButton")) && reach(QStringLiteral("pdfDownloadButton"));
    });
    closePopups();
    shot(QStringLiteral("batch-print-dialog"), [&] {
      return press(QStringLiteral("printBatchButton")) && reach(QStringLiteral("batchPrintStart"));
    });
    closePopups();
    shot(QStringLiteral("batch-delete-dialog"),
         [&] { return press(QStringLiteral("deleteButton")) && reachText(QStringLiteral("حذف")); });
    closePopups();
    shot(QStringLiteral("csv-export-saved"), [&] {
      // A notice takes no presses: it is waited for as shown, not as reachable.
      return pressAnyShown(QStringLiteral("csvButton")) &&
             QTest::qWaitFor([&] { return person::find(m_window, QStringLiteral("noticeBar")); },
                             kWait);
    });
    QTest::qWait(6500); // the notice goes
    shot(QStringLiteral("card-search"), [&] {
      return typeInto(QStringLiteral("cardSearchField"), QStringLiteral("1")) &&
             reach(QStringLiteral("cardSearchResult"));
    });
    shot(QStringLiteral("card-search-opened"), [&] {
      return press(QStringLiteral("cardSearchResult")) && reach(QStringLiteral("revealedMark"));
    });
    press(QStringLiteral("cardSearchClear"));

    tab(2);
    shot(QStringLiteral("plans"), [&] { return reach(QStringLiteral("editServiceButton")); });
    shot(QStringLiteral("plan-sheet"), [&] {
      return press(QStringLiteral("addServiceButton")) && reach(QStringLiteral("priceField"));
    });
    closePopups();
    shot(QStringLiteral("hotspot-designer"), [&] {
      return press(QStringLiteral("designerBanner")) && reach(QStringLiteral("backButton"));
    });
    press(QStringLiteral("backButton"));

    tab(3);
    shot(QStringLiteral("devices"), [&] { return reach(QStringLiteral("addButton")); });
    shot(QStringLiteral("device-dialog"), [&] {
      return press(QStringLiteral("addButton")) && reach(QStringLiteral("confirmAddButton"));
    });
    closePopups();
    shot(QStringLiteral("device-delete-dialog"),
         [&] { return press(QStringLiteral("deleteButton")) && reachText(QStringLiteral("حذف")); });
    closePopups();

    tab(4);
    shot(QStringLiteral("profile"), [&] { return reach(QStringLiteral("profileOption1")); });
    shot(QStringLiteral("password-sheet"), [&] {
      return press(QStringLiteral("profileOption1")) && reach(QStringLiteral("savePasswordButton"));
    });
    closePopups();
    shot(QStringLiteral("card-designer"), [&] {
      return press(QStringLiteral("profileOption0")) && reach(QStringLiteral("titleField"));
    });
    shot(QStringLiteral("unsaved-changes-dialog"), [&] {
      return press(QStringLiteral("swatch3")) && press(QStringLiteral("backButton")) &&
             reach(QStringLiteral("discardButton"));
    });
    press(QStringLiteral("discardButton"));

    m_engine.reset();
    return m_failed;
  }

private:
  QQuickItem *reach(const QString &name) { return person::waitReachable(m_window, name, kWait); }
  QQuickItem *reachText(const QString &shown) {
    return person::waitReachableText(m_window, shown, kWait);
  }

  // Waits for the item before clicking, so callers need no wait of their own. A failure is
  // reported on stderr and returned; callers that ignore the result carry on, and the next shot
  // shows whether the state was reached.
  bool press(const QString &name) {
    QQuickItem *item = reach(name);
    QString why;
    if (item && person::click(item, &why))
      return true;
    std::fprintf(stderr, "  could not press %s: %s\n", qPrintable(name),
                 item ? qPrintable(why) : "not found");
    return false;
  }

  // Presses the first item called `name` that a person can reach (a list has one per row, some
  // of them scrolled away).
  bool pressAnyShown(const QString &name) {
    QQuickItem *found = nullptr;
    std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
      if (found || !item->isVisible())
        return;
      if (item->objectName() == name && person::whyUnreachable(item).isEmpty()) {
        found = item;
        return;
      }
      for (QQuickItem *child : item->childItems())
        look(child);
    };
    const bool shown = QTest::qWaitFor(
        [&] {
          look(m_window->contentItem());
          return found != nullptr;
        },
        kWait);
    return shown && person::click(found);
  }

  bool typeInto(const QString &name, const QString &text) {
    QQuickItem *field = reach(name);
    return field && person::type(field, text);
  }

  // Presses a row at its leading picture, away from the buttons at its centre in a wide window.
  bool pressStart(const QString &name) {
    QQuickItem *item = reach(name);
    if (!item)
      return false;
    const QPointF at = item->mapToScene(QPointF(30, item->height() / 2));
    if (QQuickItem *top = person::topmostAt(m_window, at); top != item && !item->isAncestorOf(top))
      return press(name);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    return true;
  }

  // As reach, after turning the wheel over its page until it is wholly in view.
  QQuickItem *scrolledTo(const QString &name) {
    QQuickItem *item = nullptr;
    if (QTest::qWaitFor([&] { return (item = person::find(m_window, name)) != nullptr; }, kWait))
      person::scrollIntoView(item);
    return reach(name);
  }

  bool signIn() {
    QQuickItem *user = scrolledTo(QStringLiteral("usernameField"));
    if (!user || !person::retype(user, QStringLiteral("demo")))
      return false;
    QQuickItem *password = scrolledTo(QStringLiteral("passwordField"));
    if (!password || !person::retype(password, kPassword) ||
        !scrolledTo(QStringLiteral("loginButton")))
      return false;
    return press(QStringLiteral("loginButton")) && reach(QStringLiteral("navTab0"));
  }

  void tab(int index) {
    press(QStringLiteral("navTab%1").arg(index));
    QTest::qWait(300);
  }

  // Closes whatever sheets and dialogs are open, as the tool's way back to the page beneath.
  void closePopups() {
    // Popups are gathered in two ways, and the set keeps one found by both from being closed
    // twice.
    QSet<QObject *> popups;
    for (QObject *object : m_window->findChildren<QObject *>())
      if (object->inherits("QQuickPopup"))
        popups.insert(object);
    // A popup's visual item sits in the window's item tree while its QObject parent is the popup
    // itself, so this walk finds popups that are not QObject descendants of the window.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
      if (item->parent() && item->parent()->inherits("QQuickPopup"))
        popups.insert(item->parent());
      for (QQuickItem *child : item->childItems())
        walk(child);
    };
    walk(m_window->contentItem());
    for (QObject *popup : popups) {
      // The class is matched by name and driven through its "visible" property and "close" method,
      // so no private Qt header is needed.
      if (popup->property("visible").toBool())
        QMetaObject::invokeMethod(popup, "close");
    }
    // Closing may be animated; the pause keeps a fading popup from covering the next click or
    // picture.
    QTest::qWait(700);
  }

  // reachState performs the clicks that lead to the screen and tells whether it came. Lambdas that
  // return the item from reach convert to bool, with null meaning failure.
  void shot(const QString &what, const std::function<bool()> &reachState) {
    // Counted before the attempt, so a missed picture leaves a gap and later files keep their
    // numbers, which comparing two runs depends on.
    ++m_step;
    if (!reachState()) {
      std::fprintf(stderr, "  %s: the screen did not come\n", qPrintable(what));
      ++m_failed;
      return;
    }
    QTest::qWait(900); // entrances, sheets and lists settle
    // Pads the step to two digits: step 3 with "cards" becomes "03-cards.png".
    const QString path =
        m_out.filePath(QStringLiteral("%1-%2.png").arg(m_step, 2, 10, QLatin1Char('0')).arg(what));
    if (!m_window->grabWindow().save(path))
      ++m_failed;
    std::printf("wrote %s\n", qPrintable(path));
  }

  QSize m_size;
  bool m_light;
  QDir m_out;
  std::unique_ptr<QQmlApplicationEngine> m_engine;
  QQuickWindow *m_window = nullptr;
  int m_step = 0;
  int m_failed = 0;
};
} // namespace

int main(int argc, char **argv) {
  // Qt reads its scale factor when the application starts.
  for (int i = 1; i + 1 < argc; ++i)
    if (qstrcmp(argv[i], "--scale") == 0)
      qputenv("QT_SCALE_FACTOR", argv[i + 1]);
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("halcyte-screen-shots"));
  QApplication::setApplicationName(QStringLiteral("halcyte-screen-shots"));
  QStringList args = app.arguments().mid(1);
  QList<QSize> sizes;
  QStringList themes;
  QString snapshot;
  QString outDir;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == QLatin1String("--size") && !args.isEmpty()) {
      const QString size = args.takeFirst();
      if (size == QLatin1String("first-start")) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        sizes << WindowPlacement::place(std::nullopt,
                                        {{screen->name(), screen->availableGeometry()}}, QSize())
                     .geometry.size();
        continue;
      }
      const QStringList wh = size.split(u'x');
      sizes << QSize(wh.value(0).toInt(), wh.value(1).toInt());
    } else if (arg == QLatin1String("--scale") && !args.isEmpty()) {
      args.takeFirst(); // taken before the application started
    } else if (arg == QLatin1String("--theme") && !args.isEmpty()) {
      themes << args.takeFirst();
    } else if (arg == QLatin1String("--data") && !args.isEmpty()) {
      snapshot = args.takeFirst();
    } else if (outDir.isEmpty() && !arg.startsWith(u'-')) {
      outDir = arg;
    } else {
      std::fprintf(stderr, "usage: screen-shots OUT_DIR [--size WxH|first-start]... "
                           "[--theme dark|light]... [--scale FACTOR] [--data SNAPSHOT_DIR]\n");
      return 2;
    }
  }
  if (outDir.isEmpty())
    return 2;
  if (sizes.isEmpty())
    sizes << QSize(460, 880);
  if (themes.isEmpty())
    themes << QStringLiteral("dark") << QStringLiteral("light");

  // The tool's settings and keyring stay out of the person's own.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
  SecureStore::useMemoryBackend();
  QQuickStyle::setStyle(QStringLiteral("Material"));
  // Saving (a batch's CSV) goes to the tool's scratch folder instead of asking.
  struct ShotsDesktop : DesktopPlatform {
    QString folder;
    QCoro::Task<std::optional<QString>> chooseSaveFile(QString suggestedName, QString,
                                                       QString) override {
      std::optional<QString> path = folder + QLatin1Char('/') + suggestedName;
      co_return path;
    }
  } desktop;
  desktop.folder = home.path();
  PlatformServices::install(&desktop);

  StandInServer server;
  const bool seeded = !snapshot.isEmpty() && QFileInfo::exists(snapshot + QStringLiteral("/data"));
  if (seeded && !copyTree(snapshot + QStringLiteral("/data"), server.dataDir())) {
    std::fprintf(stderr, "could not copy %s\n", qPrintable(snapshot));
    return 1;
  }
  QString why;
  if (!server.start(kPassword, &why)) {
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
  }
  if (!snapshot.isEmpty() && !seeded)
    copyTree(server.dataDir(), snapshot + QStringLiteral("/data"));
  qputenv("HALCYTE_BASE_URL", server.baseUrl().toUtf8());
  qputenv("HALCYTE_CA_FILE", server.caFile().toUtf8());

  int failed = 0;
  for (const QSize size : sizes) {
    for (const QString &theme : themes) {
      const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
      const QDir out(QStringLiteral("%1/%2x%3-%4%5")
                         .arg(outDir)
                         .arg(size.width())
                         .arg(size.height())
                         .arg(theme)
                         .arg(scale.isEmpty() ? QString() : QStringLiteral("@") + scale));
      QDir().mkpath(out.path());
      std::printf("%dx%d %s\n", size.width(), size.height(), qPrintable(theme));
      failed += Session(size, theme == QLatin1String("light"), out).run();
    }
  }
  std::printf("%s\n", failed ? "some pictures could not be taken" : "all pictures taken");
  return failed ? 1 : 0;
}
