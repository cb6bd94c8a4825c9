// The floor for the client's start-up and memory figures: a Material Qt Quick window with one
// button, the same fonts compiled in and loaded the same way, the same start-up probe, and the
// size the client opens at on a first start (drawing more pixels costs time and memory).
#include "app/startup_probe.h"
#include "core/window_placement.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>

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
  auto *window = engine.rootObjects().isEmpty()
                     ? nullptr
                     : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
  if (!window)
    return 1;
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  QRect frame(QPoint(), free.size() * WindowPlacement::kFirstStartShare);
  frame.moveCenter(free.center());
  window->setGeometry(frame);
  window->show();
  return app.exec();
}
