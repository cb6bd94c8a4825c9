#include "app/app_start.h"

#include "app/desktop_platform.h"
#include "app/font_loader.h"
#include "app/qt_translations.h"
#include "app/startup_probe.h"
#include "app/text_field_accessible.h"
#include "app/window_keeper.h"
#include "core/api/api_config.h"
#include "core/app_language.h"
#include "core/build_settings.h"
#include "core/logging.h"
#include "core/theme_notifier.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

int runHalcyte(int argc, char *argv[]) {
  installStdoutLogging();
  // Qt Charts draws with widgets' painting code, so the application must be a QApplication.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("halcyte"));
  QApplication::setOrganizationName(QStringLiteral("halcyte"));
  QApplication::setApplicationDisplayName(QStringLiteral("HALCYTE"));
  QApplication::setApplicationVersion(QString::fromUtf8(BuildSettings::version));
  QApplication::setDesktopFileName(QStringLiteral("halcyte"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("HALCYTE hotspot-voucher client"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.process(app);

  TextFieldAccessible::install();
  // The language (stored, or HALCYTE_LANGUAGE for this run) is in place before any text is read.
  AppLanguage::init();
  QtTranslations::install();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QQuickStyle::setStyle(QStringLiteral("Material"));
  FontLoader::loadAll();

  static DesktopPlatform desktop;
  PlatformServices::install(&desktop);

  // The stored theme is in place before the first frame.
  auto init = ThemeNotifier::init();
  (void)init;

  QQmlApplicationEngine engine;
  // The module's QML files live under qrc:/Halcyte.
  engine.addImportPath(QStringLiteral("qrc:/"));
  QObject::connect(
      &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
      [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
  // Pictures that views fetch themselves trust the same authorities as the API client. Reading
  // the system's certificates takes a while, and nothing is fetched before the first frame.
  QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app, [](QObject *object) {
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window)
      return;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] { QSslConfiguration::setDefaultConfiguration(ApiConfig::sslConfiguration()); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  });
  if (StartupProbe::enabled())
    StartupProbe::watch(engine, QStringLiteral("loginButton"));
  engine.load(QUrl(QStringLiteral("qrc:/Halcyte/app/MyApp.qml")));
  // The window opens where it was left, or sized to the screen on a first start.
  if (!engine.rootObjects().isEmpty())
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first())) {
      new WindowKeeper(window);
      window->show();
    }
  return app.exec();
}
