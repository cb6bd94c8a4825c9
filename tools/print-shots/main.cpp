// Screenshots of the printing views for a person to look at, in both themes: the printer chooser
// with its three sections (a pty standing in for a USB printer, a remembered network printer),
// a batch printing, and a batch paused by a printer that went dark inside a card. Run it on a
// real display (Xvfb), where Material's shader effects draw:
//
//   xvfb-run -a -s '-screen 0 1280x1000x24' build/bin/print-shots OUT_DIR
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/printer/network_printers.h"
#include "core/printer/thermal_printer.h"
#include "core/printer/usb_printers.h"
#include "core/printer_service.h"
#include "core/secure_store.h"
#include "core/theme_notifier.h"
#include "screens/cards/cards_batch_printer.h"
#include "support/loopback_printer.h"
#include "support/test_http_server.h"

#include <QApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
QByteArray pageAnswer(int page, int perPage, int cards) {
  QStringList list;
  for (int card = (page - 1) * perPage + 1; card <= std::min(cards, page * perPage); ++card)
    list << QStringLiteral(R"({"username":"u%1","password":"p%2","status":"new"})")
                .arg(4821 + card)
                .arg(card * 37 % 1000);
  return QStringLiteral(R"({"success":true,"data":{"data":[%1],"next_page_url":%2}})")
      .arg(list.join(u','),
           page * perPage < cards ? QStringLiteral("\"x\"") : QStringLiteral("null"))
      .toUtf8();
}

// Delegates and popups are found by the visual tree, not by QObject parents.
QQuickItem *findItem(QQuickItem *item, const QString &name) {
  for (QQuickItem *child : item->childItems()) {
    if (QQuickItem *found = child->objectName() == name ? child : findItem(child, name))
      return found;
  }
  return nullptr;
}

bool save(QQuickWindow *window, const QString &path) {
  QTest::qWait(400); // transitions settle
  const bool ok = window->grabWindow().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
  return ok;
}
} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: print-shots OUT_DIR\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  QQuickStyle::setStyle(QStringLiteral("Material"));
  SecureStore::useMemoryBackend();

  // A USB printer: the far end of a raw pty.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  grantpt(master);
  unlockpt(master);
  const int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  qputenv(UsbPrinters::kPathOverrideVariable, ptsname(master));

  TestHttpServer server;
  server.listen();
  ApiConfig::overrideBaseUrl(server.baseUrl());
  server.route(
      "GET", "/api/mobile/v1/batches",
      ScriptedResponse::json(
          200,
          R"({"success":true,"data":[{"batch_number":"B1","service":{"name":"باقة يومية 1GB"},)"
          R"("router":{"name":"Main"},"cards_count":40,"created_at":"2026-12-14 10:30"}]})"));

  int exitCode = 0;
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  for (const bool light : {false, true}) {
    if ((ThemeNotifier::themeMode() == ThemeNotifier::ThemeMode::Light) != light)
      QCoro::waitFor(ThemeNotifier::toggleTheme());
    const QString theme = light ? QStringLiteral("light") : QStringLiteral("dark");
    QCoro::waitFor(ApiService::saveToken(QStringLiteral("t")));
    LoopbackPrinter printer;
    printer.listen();
    ThermalPrinter::instance().forget();
    QCoro::waitFor(PrinterService::connect(NetworkPrinters::fromAddress(printer.address())));
    NetworkPrinters::remember(NetworkPrinters::fromAddress(QStringLiteral("192.168.1.87:9100")));

    // Framed as the application frames its screens: its window, theme and font.
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import QtQuick.Controls
      import QtQuick.Controls.Material
      import Halcyte
      import Halcyte.Ui
      ApplicationWindow {
        width: 460; height: 880; visible: true
        Material.theme: Theme.isLight ? Material.Light : Material.Dark
        Material.primary: Theme.primary
        Material.accent: Theme.primary
        Material.background: Theme.screenBackground
        Material.foreground: Theme.bodyText
        font.family: Fonts.cairo
        property alias view: view
        CardsTabView { id: view; anchors.fill: parent }
      })",
                      QUrl(QStringLiteral("qrc:/shots.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return 1;
    }
    auto *view = window->property("view").value<QQuickItem *>();
    (void)QTest::qWaitForWindowExposed(window.get());
    QTest::qWait(1500);

    QMetaObject::invokeMethod(view, "showPrinterDialog");
    QTest::qWait(800);
    exitCode |=
        !save(window.get(), out.filePath(QStringLiteral("printer-dialog-%1.png").arg(theme)));
    for (QObject *dialog : view->findChildren<QObject *>()) {
      if (QString::fromLatin1(dialog->metaObject()->className())
              .startsWith(QLatin1String("PrinterSelectionDialogView")))
        QMetaObject::invokeMethod(dialog, "close");
    }
    QTest::qWait(400);

    // A batch of 40 in pages of 10; the printer goes dark inside card 23.
    for (int page = 1; page <= 4; ++page)
      server.enqueue(ScriptedResponse::json(200, pageAnswer(page, 10, 40)));
    auto *header = findItem(window->contentItem(), QStringLiteral("printBatchButton"));
    if (!header) {
      std::fprintf(stderr, "no batch row\n");
      return 1;
    }
    QMetaObject::invokeMethod(header, "clicked");
    QTest::qWait(600);
    auto *batch = window->findChild<CardsBatchPrinter *>();
    auto *start = findItem(window->contentItem(), QStringLiteral("batchPrintStart"));
    if (!batch || !start) {
      std::fprintf(stderr, "no batch print dialog\n");
      return 1;
    }
    exitCode |= !save(window.get(), out.filePath(QStringLiteral("batch-range-%1.png").arg(theme)));
    printer.cutAfter = 1 << 30;
    bool shot = false;
    QObject::connect(batch, &CardsBatchPrinter::progressChanged, window.get(), [&] {
      if (batch->printed() == 14 && !shot) {
        shot = true;
        printer.cutAfter = printer.allBytes().size() + 4000;
      }
    });
    QMetaObject::invokeMethod(start, "clicked");
    // Slow the printer's answers down just enough to catch it working.
    (void)QTest::qWaitFor([&] { return shot; }, 10000);
    const QString progress = out.filePath(QStringLiteral("batch-progress-%1.png").arg(theme));
    exitCode |= !window->grabWindow().save(progress);
    std::printf("wrote %s\n", qPrintable(progress));
    (void)QTest::qWaitFor([&] { return batch->state() == CardsBatchPrinter::State::Paused; },
                          20000);
    exitCode |= !save(window.get(), out.filePath(QStringLiteral("batch-paused-%1.png").arg(theme)));
    batch->cancel();
    QTest::qWait(300);
    // What the printer received, drawn as it would print.
    QFile bytes(out.filePath(QStringLiteral("tcp-received-%1.bin").arg(theme)));
    if (bytes.open(QIODevice::WriteOnly))
      bytes.write(printer.allBytes());
  }
  ::close(slave);
  ::close(master);
  return exitCode;
}
