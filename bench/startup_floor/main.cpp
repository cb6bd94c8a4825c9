// The floor for the client's start-up and memory figures: a Material Qt Quick window with one
// button, the same fonts compiled in and loaded the same way, and the same start-up probe.
#include "app/startup_probe.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.woff"), QStringLiteral("*.woff2")},
                  QDir::Files, QDirIterator::Subdirectories);
  QString cairo;
  while (it.hasNext()) {
    const QString path = it.next();
    const int id = QFontDatabase::addApplicationFont(path);
    if (cairo.isEmpty() && path.contains(QStringLiteral("/cairo/")) && id >= 0)
      cairo = QFontDatabase::applicationFontFamilies(id).value(0);
  }
  QGuiApplication::setFont(QFont(cairo.isEmpty() ? QStringLiteral("Cairo") : cairo));

  QQmlApplicationEngine engine;
  if (StartupProbe::enabled())
    StartupProbe::watch(engine, QStringLiteral("loginButton"));
  engine.load(QUrl(QStringLiteral("qrc:/HalcyteFloor/startup_floor/Floor.qml")));
  return app.exec();
}
