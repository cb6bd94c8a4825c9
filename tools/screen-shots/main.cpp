// Screenshots of every screen, sheet and dialog for a person to look at and for comparing two
// trees picture by picture. The client signs in to the stand-in service and is driven as a person
// drives it (real clicks at reachable controls); nothing is changed on the server.
//
//   xvfb-run -a -s '-screen 0 1400x1000x24' build/bin/screen-shots OUT_DIR
//       [--size 460x880 --size 1280x880 --size first-start ...] [--theme dark|light]
//       [--scale 1.25] [--language en] [--data SNAPSHOT_DIR]
//
// `--size first-start` takes the size a first start gives the window on this screen (run it on
// an Xvfb screen of the size wanted, 1366x768 say); `--scale` sets Qt's scale factor, as
// QT_SCALE_FACTOR does, and the folders' names then end in @<factor>; `--language en` takes them
// in English (folders ending in -en), Arabic being the default.
//
// The demo account's figures are drawn at random when it is seeded. For pictures that can be
// compared across runs, pass --data: the first run seeds SNAPSHOT_DIR, later runs start the
// service on a copy of it. Pictures land in OUT_DIR/<width>x<height>-<theme>/NN-<what>.png.
#include "app/desktop_platform.h"
#include "core/app_language.h"
#include "core/platform/platform_services.h"
#include "core/secure_store.h"
#include "core/theme_notifier.h"
#include "core/window_placement.h"
#include "support/stand_in_server.h"
#include "view/place_walk.h"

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

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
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

    PlaceWalk walk(m_window, [this](const QString &what) { shot(what); });
    if (!walk.signIn(QStringLiteral("demo"), kPassword))
      return m_failed + 1;
    if ((ThemeNotifier::themeMode() == ThemeNotifier::ThemeMode::Light) != m_light)
      walk.press(QStringLiteral("themeButton"));
    QTest::qWait(800);
    m_failed += walk.walk();
    m_engine.reset();
    return m_failed;
  }

private:
  void shot(const QString &what) {
    ++m_step;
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
  QString language = QStringLiteral("ar");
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
    } else if (arg == QLatin1String("--language") && !args.isEmpty()) {
      language = args.takeFirst();
    } else if (arg == QLatin1String("--data") && !args.isEmpty()) {
      snapshot = args.takeFirst();
    } else if (outDir.isEmpty() && !arg.startsWith(u'-')) {
      outDir = arg;
    } else {
      std::fprintf(stderr, "usage: screen-shots OUT_DIR [--size WxH|first-start]... "
                           "[--theme dark|light]... [--scale FACTOR] [--language ar|en] "
                           "[--data SNAPSHOT_DIR]\n");
      return 2;
    }
  }
  if (outDir.isEmpty() || !AppLanguage::fromCode(language))
    return 2;
  qputenv("HALCYTE_LANGUAGE", language.toUtf8());
  AppLanguage::init();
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
      const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
      const QDir out(QStringLiteral("%1/%2x%3-%4%5%6")
                         .arg(outDir)
                         .arg(size.width())
                         .arg(size.height())
                         .arg(theme)
                         .arg(language == u"ar" ? QString() : QStringLiteral("-") + language)
                         .arg(scale.isEmpty() ? QString() : QStringLiteral("@") + scale));
      QDir().mkpath(out.path());
      std::printf("%dx%d %s\n", size.width(), size.height(), qPrintable(theme));
      failed += Session(size, theme == QLatin1String("light"), out).run();
    }
  }
  std::printf("%s\n", failed ? "some pictures could not be taken" : "all pictures taken");
  return failed ? 1 : 0;
}
