// Screenshots of every screen, sheet and dialog for a person to look at and for comparing two
// trees picture by picture. The client signs in to the stand-in service and is driven as a person
// drives it (real clicks at reachable controls); nothing is changed on the server.
//
//   xvfb-run -a -s '-screen 0 1400x1000x24' build/bin/screen-shots OUT_DIR
//       [--size 460x880 --size 1280x880 ...] [--theme dark|light] [--data SNAPSHOT_DIR]
//
// The demo account's figures are drawn at random when it is seeded. For pictures that can be
// compared across runs, pass --data: the first run seeds SNAPSHOT_DIR, later runs start the
// service on a copy of it. Pictures land in OUT_DIR/<width>x<height>-<theme>/NN-<what>.png.
#include "app/desktop_platform.h"
#include "core/platform/platform_services.h"
#include "core/secure_store.h"
#include "core/theme_notifier.h"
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
#include <QSet>
#include <QSize>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
constexpr int kWait = 20000;
const QString kPassword = QStringLiteral("demo-pass-1");

bool copyTree(const QString &from, const QString &to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + file.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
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

    shot(QStringLiteral("sign-in"), [&] { return reach(QStringLiteral("loginButton")); });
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

    tab(1);
    shot(QStringLiteral("cards"), [&] { return reach(QStringLiteral("batchHeader")); });
    shot(QStringLiteral("generation-sheet"), [&] {
      return press(QStringLiteral("generateCardsButton")) && reach(QStringLiteral("countField"));
    });
    closePopups();
    shot(QStringLiteral("batch-open"), [&] {
      return press(QStringLiteral("batchHeader")) && reach(QStringLiteral("printButton"));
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
      return press(QStringLiteral("printBatchButton")) && reach(QStringLiteral("batchPrintFrom"));
    });
    closePopups();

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

  bool press(const QString &name) {
    QQuickItem *item = reach(name);
    QString why;
    if (item && person::click(item, &why))
      return true;
    std::fprintf(stderr, "  could not press %s: %s\n", qPrintable(name),
                 item ? qPrintable(why) : "not found");
    return false;
  }

  bool signIn() {
    QQuickItem *user = reach(QStringLiteral("usernameField"));
    QQuickItem *password = reach(QStringLiteral("passwordField"));
    return user && password && person::retype(user, QStringLiteral("demo")) &&
           person::retype(password, kPassword) && press(QStringLiteral("loginButton")) &&
           reach(QStringLiteral("navTab0"));
  }

  void tab(int index) {
    press(QStringLiteral("navTab%1").arg(index));
    QTest::qWait(300);
  }

  // Closes whatever sheets and dialogs are open, as the tool's way back to the page beneath.
  void closePopups() {
    QSet<QObject *> popups;
    for (QObject *object : m_window->findChildren<QObject *>())
      if (object->inherits("QQuickPopup"))
        popups.insert(object);
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
      if (item->parent() && item->parent()->inherits("QQuickPopup"))
        popups.insert(item->parent());
      for (QQuickItem *child : item->childItems())
        walk(child);
    };
    walk(m_window->contentItem());
    for (QObject *popup : popups) {
      if (popup->property("visible").toBool())
        QMetaObject::invokeMethod(popup, "close");
    }
    QTest::qWait(700);
  }

  void shot(const QString &what, const std::function<bool()> &reachState) {
    ++m_step;
    if (!reachState()) {
      std::fprintf(stderr, "  %s: the screen did not come\n", qPrintable(what));
      ++m_failed;
      return;
    }
    QTest::qWait(900); // entrances, sheets and lists settle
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
      const QStringList wh = args.takeFirst().split(u'x');
      sizes << QSize(wh.value(0).toInt(), wh.value(1).toInt());
    } else if (arg == QLatin1String("--theme") && !args.isEmpty()) {
      themes << args.takeFirst();
    } else if (arg == QLatin1String("--data") && !args.isEmpty()) {
      snapshot = args.takeFirst();
    } else if (outDir.isEmpty() && !arg.startsWith(u'-')) {
      outDir = arg;
    } else {
      std::fprintf(stderr, "usage: screen-shots OUT_DIR [--size WxH]... [--theme dark|light]... "
                           "[--data SNAPSHOT_DIR]\n");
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
  DesktopPlatform desktop;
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
      const QDir out(QStringLiteral("%1/%2x%3-%4")
                         .arg(outDir)
                         .arg(size.width())
                         .arg(size.height())
                         .arg(theme));
      QDir().mkpath(out.path());
      std::printf("%dx%d %s\n", size.width(), size.height(), qPrintable(theme));
      failed += Session(size, theme == QLatin1String("light"), out).run();
    }
  }
  std::printf("%s\n", failed ? "some pictures could not be taken" : "all pictures taken");
  return failed ? 1 : 0;
}
