// Renders the application icon's SVG into the PNG sizes of the hicolor icon theme.
// usage: halcyte-render-icon ICON.svg OUTDIR SIZE...   (writes OUTDIR/SIZExSIZE/halcyte.png)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[]) {
  // The program name, the SVG, the folder and at least one size make four. Exit code 2 means bad
  // arguments, 1 a file that cannot be read or written.
  if (argc < 4) {
    std::fputs("usage: halcyte-render-icon ICON.svg OUTDIR SIZE...\n", stderr);
    return 2;
  }
  // Must come before QGuiApplication, which picks its platform when constructed. Offscreen needs
  // no display; a value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const QDir out(QString::fromLocal8Bit(argv[2]));
  for (int i = 3; i < argc; ++i) {
    const int size = QByteArray(argv[i]).toInt();
    // toInt() gives 0 for text that is no number, so "abc" is refused here too.
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "bad size %s\n", argv[i]);
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show wherever the icon is transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    const QString dir = QStringLiteral("%1x%1").arg(size);
    if (!out.mkpath(dir) || !image.save(out.filePath(dir + QStringLiteral("/halcyte.png")))) {
      std::fprintf(stderr, "cannot write the %dx%d icon\n", size, size);
      return 1;
    }
  }
  return 0;
}
