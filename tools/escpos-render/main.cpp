// Draws an ESC/POS byte stream as a thermal printer would print it.
//
//   escpos-render [--dots N] INPUT|- OUTPUT.png
//
// Pages ended by a cut are stacked top to bottom with a dashed line where the paper was cut.
#include "core/build_settings.h"
#include "core/printer/escpos_decoder.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {
// Sums the heights first, then paints. Each page adds a gap and the last one is taken off again:
// pages of 100 and 50 rows give 112 + 62 - 12 = 162 rows, with the dashed line at row 106 and the
// second page starting at row 112.
QImage stack(const QList<QImage> &pages, int dots) {
  constexpr int kGap = 12;
  int height = 0;
  for (const QImage &page : pages)
    height += page.height() + kGap;
  // An empty list would give a height of -12, and QImage needs at least one row to be paintable.
  QImage out(dots, std::max(1, height - kGap), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, and the gaps and any space beside a narrower page are
  // never painted over.
  out.fill(Qt::white);
  QPainter painter(&out);
  int y = 0;
  for (qsizetype i = 0; i < pages.size(); ++i) {
    painter.drawImage(0, y, pages[i]);
    y += pages[i].height();
    if (i + 1 < pages.size()) {
      painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
      painter.drawLine(0, y + kGap / 2, dots, y + kGap / 2);
      y += kGap;
    }
  }
  return out;
}
} // namespace

int main(int argc, char *argv[]) {
  // Drawing text needs a platform, never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Draws an ESC/POS byte stream as a PNG."));
  parser.addHelpOption();
  QCommandLineOption dotsOption(
      QStringLiteral("dots"), QStringLiteral("Paper width in dots (384 for 58 mm, 576 for 80 mm)."),
      QStringLiteral("N"), QString::number(BuildSettings::printerDots));
  parser.addOption(dotsOption);
  parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("The bytes; - for stdin."));
  parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG to write."));
  parser.process(app);
  const QStringList args = parser.positionalArguments();
  bool dotsOk = false;
  const int dots = parser.value(dotsOption).toInt(&dotsOk);
  // Any width from 8 to 4096 passes here, multiples of eight or not. showHelp exits with status 2,
  // so both arguments exist below.
  if (args.size() != 2 || !dotsOk || dots < 8 || dots > 4096)
    parser.showHelp(2);

  QFile input;
  // The comma expression sets the file name before opening, and its result is that of open().
  const bool opened = args[0] == u"-"
                          ? input.open(stdin, QIODevice::ReadOnly)
                          : (input.setFileName(args[0]), input.open(QIODevice::ReadOnly));
  if (!opened) {
    std::fprintf(stderr, "escpos-render: cannot read %s\n", qPrintable(args[0]));
    return 1;
  }
  EscPosDecoder decoder(dots);
  decoder.feed(input.readAll());
  // Finished pages are taken before the remainder is closed off, so that paper after the last cut
  // ends up at the bottom of the picture.
  QList<QImage> pages = decoder.takePages();
  const QImage rest = decoder.finishPage();
  if (!rest.isNull())
    pages.append(rest);
  // A truncated stream or unknown commands are only reported; whatever was decoded is still drawn,
  // and the exit status does not change.
  if (decoder.pendingBytes() > 0)
    std::fprintf(stderr, "escpos-render: the stream ends inside a command (%d bytes left)\n",
                 decoder.pendingBytes());
  if (decoder.unknownCommands() > 0)
    std::fprintf(stderr, "escpos-render: %d unknown command(s) skipped\n",
                 decoder.unknownCommands());
  // Stops before saving, so an existing output file is left as it was.
  if (pages.isEmpty()) {
    std::fprintf(stderr, "escpos-render: nothing would be printed\n");
    return 1;
  }
  // Naming the format makes the output a PNG whatever suffix the path has.
  if (!stack(pages, dots).save(args[1], "PNG")) {
    std::fprintf(stderr, "escpos-render: cannot write %s\n", qPrintable(args[1]));
    return 1;
  }
  return 0;
}
