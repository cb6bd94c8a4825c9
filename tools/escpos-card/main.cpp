// Writes the ESC/POS bytes of one voucher card to standard output.
//
//   escpos-card [--dots N] [--fonts DIR] SERVICE USER [PASSWORD]
//
// Without a password the card is a user-name-only card.
#include "core/build_settings.h"
#include "core/printer/escpos_encoder.h"
#include "core/printer_service.h"

#include <QCommandLineParser>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

namespace {
// Standard output carries the bytes; every diagnostic line goes elsewhere.
void toStderr(QtMsgType, const QMessageLogContext &, const QString &message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
}
} // namespace

int main(int argc, char *argv[]) {
  qInstallMessageHandler(toStderr);
  // QGuiApplication picks its platform plugin while it is constructed, so the default has to be in
  // the environment before that. A value already set by the caller wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Writes the bytes of one voucher card."));
  parser.addHelpOption();
  QCommandLineOption dotsOption(
      QStringLiteral("dots"), QStringLiteral("Paper width in dots (384 for 58 mm, 576 for 80 mm)."),
      QStringLiteral("N"), QString::number(BuildSettings::printerDots));
  parser.addOption(dotsOption);
  QCommandLineOption fontsOption(
      QStringLiteral("fonts"),
      QStringLiteral("Load the fonts in DIR first (assets/fonts/cairo prints as the app does)."),
      QStringLiteral("DIR"));
  parser.addOption(fontsOption);
  parser.addPositionalArgument(QStringLiteral("service"), QStringLiteral("The plan's name."));
  parser.addPositionalArgument(QStringLiteral("user"), QStringLiteral("The user name."));
  parser.addPositionalArgument(QStringLiteral("password"), QStringLiteral("The password."),
                               QStringLiteral("[password]"));
  parser.process(app);
  const QStringList args = parser.positionalArguments();
  bool dotsOk = false;
  const int dots = parser.value(dotsOption).toInt(&dotsOk);
  // Widths must fill whole bytes of eight dots: 384 passes as 48 bytes, while 380 leaves 4 dots
  // over and is refused. A value that is no number clears dotsOk. showHelp ends the process with
  // status 2, so the code below can count on two or three arguments.
  if (args.size() < 2 || args.size() > 3 || !dotsOk || dots < 8 || dots > 4096 || dots % 8 != 0)
    parser.showHelp(2);

  if (parser.isSet(fontsOption)) {
    // Only files directly in the directory are taken, not those in subdirectories. They are
    // registered before the card is laid out and encoded below.
    QDirIterator it(parser.value(fontsOption), {QStringLiteral("*.woff"), QStringLiteral("*.ttf")},
                    QDir::Files);
    while (it.hasNext())
      QFontDatabase::addApplicationFont(it.next());
  }
  // The count decides, not the content: an empty third argument still makes a card with a
  // password. With two arguments, value(2) yields an empty string where args[2] would be out of
  // range.
  const bool usernameOnly = args.size() == 2;
  const QByteArray bytes =
      EscPos::initialize() +
      EscPos::encode(PrinterService::cardLayout(args[0], args[1], args.value(2), usernameOnly),
                     dots);
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  // Bytes may still sit in the stdio buffer, so flushing here lets a failed last write show up in
  // the exit status.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
