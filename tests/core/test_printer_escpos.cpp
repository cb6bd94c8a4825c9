// The bytes a card becomes, the Arabic raster lines, and the decoder that reads them back.
#include "core/printer/escpos_decoder.h"
#include "core/printer/escpos_encoder.h"
#include "core/printer/text_raster.h"
#include "core/printer_service.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
constexpr int kDots = 384;

QByteArray hex(const char *text) {
  return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Prefix of an ASCII line: ESC a 1 (centre), ESC E bold, GS ! size.
QByteArray centred(int size) {
  switch (size) {
  case 3:
    return hex("1b6101 1b4501 1d2111");
  case 1:
    return hex("1b6101 1b4501 1d2100");
  default:
    return hex("1b6101 1b4500 1d2100");
  }
}

// One expected piece of a card: literal bytes, or a raster line of `text` at size 1, centred.
struct Piece {
  QByteArray bytes;
  QString rasterText;
};

// A raster line starting at `pos` (its ESC a, then its bands), drawn as the printer places it on
// paper `dots` wide; pos moves past it. The bands must be at most kBandRows tall and no wider
// than the paper.
QImage readRaster(const QByteArray &stream, qsizetype &pos, int dots = kDots) {
  qsizetype end = pos;
  if (stream.mid(end, 2) == hex("1b61"))
    end += 3;
  const qsizetype firstBand = end;
  while (end + 8 <= stream.size() && stream.mid(end, 4) == hex("1d763000")) {
    const int width = uchar(stream[end + 4]) | (uchar(stream[end + 5]) << 8);
    const int band = uchar(stream[end + 6]) | (uchar(stream[end + 7]) << 8);
    if (band > EscPos::kBandRows || width > (dots + 7) / 8)
      return {};
    end += 8 + qsizetype(width) * band;
  }
  if (end == firstBand || end > stream.size())
    return {};
  EscPosDecoder decoder(dots);
  decoder.feed(stream.mid(pos, end - pos));
  pos = end;
  return decoder.finishPage();
}

QRect inkBounds(const QImage &mono) {
  QRect bounds;
  for (int y = 0; y < mono.height(); ++y)
    for (int x = 0; x < mono.width(); ++x)
      if (mono.pixelIndex(x, y) == 1)
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// Ink blobs of at least `minArea` pixels (8-connected); the dots of Arabic letters are smaller.
int largeBlobs(const QImage &mono, int minArea) {
  QImage seen(mono.size(), QImage::Format_Grayscale8);
  seen.fill(0);
  int blobs = 0;
  for (int y0 = 0; y0 < mono.height(); ++y0) {
    for (int x0 = 0; x0 < mono.width(); ++x0) {
      if (mono.pixelIndex(x0, y0) != 1 || seen.pixelColor(x0, y0).value() != 0)
        continue;
      int area = 0;
      QList<QPoint> todo{{x0, y0}};
      seen.setPixelColor(x0, y0, Qt::white);
      while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        ++area;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q(p.x() + dx, p.y() + dy);
            if (mono.rect().contains(q) && mono.pixelIndex(q) == 1 &&
                seen.pixelColor(q).value() == 0) {
              seen.setPixelColor(q, Qt::white);
              todo.append(q);
            }
          }
      }
      if (area >= minArea)
        ++blobs;
    }
  }
  return blobs;
}

QList<QImage> decodeAll(const QByteArray &bytes, int dots = kDots) {
  EscPosDecoder decoder(dots);
  decoder.feed(bytes);
  return decoder.takePages();
}
} // namespace

class PrinterEscPos : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cardBytes_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("usernameOnly");

    QTest::newRow("with password") << "Gold 1GB"
                                   << "u123"
                                   << "p456" << false;
    QTest::newRow("user name only") << "Gold 1GB"
                                    << "u123"
                                    << "p456" << true;
    QTest::newRow("empty values are still sent") << ""
                                                 << ""
                                                 << "" << false;
  }

  void cardBytes() {
    QFETCH(QString, service);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, usernameOnly);

    const QByteArray separator = centred(1) + QByteArray(32, '-') + "\n";
    QList<Piece> expected{{"\n", {}},
                          {centred(3) + service.toLatin1() + "\n", {}},
                          {separator, {}},
                          {{}, QStringLiteral("User / اسم المستخدم")},
                          {centred(3) + user.toLatin1() + "\n", {}}};
    if (!usernameOnly) {
      expected << Piece{"\n", {}} << Piece{{}, QStringLiteral("Pass / كلمة المرور")}
               << Piece{centred(3) + password.toLatin1() + "\n", {}};
    }
    expected << Piece{separator, {}} << Piece{centred(1) + "Halcyte System\n", {}}
             << Piece{"\n\n\n", {}} << Piece{hex("1d564200"), {}};

    const QByteArray stream =
        EscPos::encode(PrinterService::cardLayout(service, user, password, usernameOnly), kDots);
    qsizetype pos = 0;
    for (const Piece &piece : expected) {
      if (piece.rasterText.isEmpty()) {
        QCOMPARE(stream.mid(pos, piece.bytes.size()).toHex(' '), piece.bytes.toHex(' '));
        pos += piece.bytes.size();
        continue;
      }
      const QImage line = readRaster(stream, pos);
      QVERIFY2(!line.isNull(), qPrintable(piece.rasterText));
      QCOMPARE(line, TextRaster::render(piece.rasterText, 1, 1, kDots));
      // Centred on the paper.
      const QRect ink = inkBounds(line);
      QVERIFY(qAbs(ink.center().x() - kDots / 2) <= 4);
    }
    QCOMPARE(pos, stream.size());
    // The decoded card is one page: a cut ends it.
    QCOMPARE(decodeAll(EscPos::initialize() + stream).size(), 1);
  }

  void arabicReadsRightToLeftAndJoined() {
    // Alef, the tallest letter, begins the word, so it must stand at its right end.
    const QImage word = TextRaster::render(QStringLiteral("اسم"), 1, 0, kDots);
    QVERIFY(!word.isNull());
    const QRect ink = inkBounds(word);
    int topX = -1;
    for (int y = ink.top(); y <= ink.bottom() && topX < 0; ++y)
      for (int x = ink.left(); x <= ink.right(); ++x)
        if (word.pixelIndex(x, y) == 1) {
          topX = x;
          break;
        }
    QVERIFY2(topX > ink.left() + ink.width() * 2 / 3, "alef is not at the right end");

    // Joined letters: "مستخد" is one stroke and the final "م" a second; six separate letters
    // would be six blobs.
    QVERIFY(largeBlobs(TextRaster::render(QStringLiteral("مستخدم"), 1, 0, kDots), 30) <= 3);

    // A label starting with Latin text keeps the Latin part on the left.
    const QImage label = TextRaster::render(QStringLiteral("User / اسم المستخدم"), 1, 0, kDots);
    const QImage latin = TextRaster::render(QStringLiteral("User /"), 1, 0, kDots);
    QCOMPARE(inkBounds(label).left(), inkBounds(latin).left());

    // An Arabic plan name reads right to left as a whole: its first word ends up at the right
    // edge even when Latin text follows it.
    auto rightEnd = [](const QImage &line) {
      const QImage end = line.copy(kDots - 40, 0, 40, line.height());
      return end.copy(inkBounds(end));
    };
    const QImage name = TextRaster::render(QStringLiteral("باقة 1GB"), 3, 2, kDots);
    const QImage firstWord = TextRaster::render(QStringLiteral("باقة"), 3, 2, kDots);
    QCOMPARE(rightEnd(name), rightEnd(firstWord));
  }

  void linesOnlyAsciiStaysText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("raster");
    QTest::newRow("ascii") << "Gold 1GB ~!@#" << false;
    QTest::newRow("arabic") << "باقة ذهبية" << true;
    QTest::newRow("latin accent") << "Café" << true;
    QTest::newRow("arabic digits") << "٣٠ يوم" << true;
  }

  void linesOnlyAsciiStaysText() {
    QFETCH(QString, text);
    QFETCH(bool, raster);
    for (int dots : {384, 576}) {
      const QByteArray bytes = EscPos::textLine(text, 3, 1, dots);
      QCOMPARE(bytes.startsWith(hex("1b6101 1d763000")), raster);
      if (raster) {
        qsizetype pos = 0;
        const QImage line = readRaster(bytes, pos, dots);
        QCOMPARE(pos, bytes.size());
        QCOMPARE(line, TextRaster::render(text, 3, 1, dots));
      }
    }
  }

  void rasterLinesCarryOnlyTheirInk_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("dots");
    QTest::newRow("label") << "User / اسم المستخدم" << 1 << 384;
    QTest::newRow("two lines, double size") << "باقة شهرية مميزة 30 جيجا لمدة شهر" << 3 << 384;
    QTest::newRow("double height, 80 mm") << "كلمة المرور" << 2 << 576;
    QTest::newRow("narrow odd paper") << "مرحبا" << 1 << 100;
  }

  void rasterLinesCarryOnlyTheirInk() {
    // Each band is cut to its ink about the alignment's anchor; what the printer draws from
    // the bands is still exactly the line as drawn, at every alignment.
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(int, dots);
    for (int alignment : {0, 1, 2}) {
      const QImage drawn = TextRaster::render(text, size, alignment, dots);
      QVERIFY(!drawn.isNull());
      const QByteArray bytes = EscPos::textLine(text, size, alignment, dots);
      qsizetype pos = 0;
      QCOMPARE(readRaster(bytes, pos, dots), drawn);
      QCOMPARE(pos, bytes.size());
      const qsizetype paperWide = qsizetype(drawn.height()) * ((dots + 7) / 8);
      if (dots % 8 == 0)
        QVERIFY2(bytes.size() < paperWide * 85 / 100,
                 qPrintable(QStringLiteral("%1 of %2").arg(bytes.size()).arg(paperWide)));
    }
  }

  void aCardFitsItsBudget() {
    // A plan name wrapped to two Arabic lines: the largest card in everyday use.
    const QByteArray card = EscPos::encode(
        PrinterService::cardLayout(QStringLiteral("باقة شهرية مميزة 30 جيجا لمدة شهر"),
                                   QStringLiteral("u8462913"), QStringLiteral("p5517"), false),
        kDots);
    qInfo() << "card bytes:" << card.size();
    QVERIFY(card.size() <= 8 * 1024);
    QCOMPARE(decodeAll(EscPos::initialize() + card).size(), 1);
  }

  void sizesAndAlignments() {
    // Golden bytes of every size and alignment code.
    QCOMPARE(EscPos::textLine("A", 0, 0, kDots).toHex(' '),
             hex("1b6100 1b4500 1d2100 41 0a").toHex(' '));
    QCOMPARE(EscPos::textLine("A", 1, 2, kDots).toHex(' '),
             hex("1b6102 1b4501 1d2100 41 0a").toHex(' '));
    QCOMPARE(EscPos::textLine("A", 2, 1, kDots).toHex(' '),
             hex("1b6101 1b4501 1d2101 41 0a").toHex(' '));
    QCOMPARE(EscPos::textLine("A", 3, 1, kDots).toHex(' '),
             hex("1b6101 1b4501 1d2111 41 0a").toHex(' '));

    // Raster lines honour the alignment themselves.
    const QString text = QStringLiteral("مرحبا");
    const int left = inkBounds(TextRaster::render(text, 1, 0, kDots)).left();
    const QRect centre = inkBounds(TextRaster::render(text, 1, 1, kDots));
    const int right = inkBounds(TextRaster::render(text, 1, 2, kDots)).right();
    QVERIFY(left <= 2);
    QVERIFY(right >= kDots - 3);
    QVERIFY(qAbs(centre.center().x() - kDots / 2) <= 4);
    // Double height is twice as tall as the normal size but no wider; size 3 is both.
    const QRect normal = inkBounds(TextRaster::render(text, 1, 1, kDots));
    const QRect tall = inkBounds(TextRaster::render(text, 2, 1, kDots));
    const QRect big = inkBounds(TextRaster::render(text, 3, 1, kDots));
    QVERIFY(tall.height() > normal.height() * 3 / 2);
    QVERIFY(qAbs(tall.width() - normal.width()) <= normal.width() / 5);
    QVERIFY(big.width() > normal.width() * 3 / 2 && big.height() > normal.height() * 3 / 2);
  }

  void controlCharactersCannotCommandThePrinter() {
    // A name from the server carrying ESC @ and GS V would reset the printer or cut the paper.
    const QString hostile = QStringLiteral("ab\x1b@\x1dV\x01\ncd");
    QCOMPARE(EscPos::textLine(hostile, 0, 0, kDots).toHex(' '),
             (hex("1b6100 1b4500 1d2100") + "ab @ V  cd\n").toHex(' '));
  }

  void decoderDrawsLikeThePrinter() {
    const QList<QImage> pages =
        decodeAll(hex("1b40") + centred(3) + "AB\n" + hex("1b6100") + "x\n" + hex("1d564200"));
    QCOMPARE(pages.size(), 1);
    const QImage page = pages.first();
    QCOMPARE(page.width(), kDots);
    // "AB" double width and height, centred: 2 × 24 dots wide cells around the middle.
    const QRect big = inkBounds(page.copy(0, 0, kDots, 48));
    QVERIFY(big.left() >= kDots / 2 - 24 && big.right() < kDots / 2 + 24);
    QVERIFY(big.height() > 24);
    // "x" normal size at the left edge, on the next line.
    const QRect small = inkBounds(page.copy(0, 48, kDots, 30));
    QVERIFY(small.left() < 12 && small.height() < 24);
  }

  void decoderReadsAnySplit() {
    const QByteArray card = EscPos::initialize() +
                            EscPos::encode(PrinterService::cardLayout(QStringLiteral("باقة شهرية"),
                                                                      QStringLiteral("u1"),
                                                                      QStringLiteral("p2"), false),
                                           kDots);
    const QList<QImage> whole = decodeAll(card);
    QCOMPARE(whole.size(), 1);
    for (int chunk : {1, 3, 7, 500}) {
      EscPosDecoder decoder(kDots);
      for (qsizetype pos = 0; pos < card.size(); pos += chunk)
        decoder.feed(card.mid(pos, chunk));
      QCOMPARE(decoder.pendingBytes(), 0);
      QCOMPARE(decoder.takePages(), whole);
    }
  }

  void decoderSkipsWhatLeavesNoMark() {
    const QByteArray stream =
        hex("1b40 1b7411 100401 1b700019fa 1d286b0300314500 1b5a") + "X\n" + hex("1d5600");
    EscPosDecoder decoder(kDots);
    decoder.feed(stream);
    const QList<QImage> pages = decoder.takePages();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(decoder.pendingBytes(), 0);
    QCOMPARE(decoder.unknownCommands(), 1); // ESC Z
    QVERIFY(inkBounds(pages.first()).width() <= EscPosDecoder::kCellWidth);
  }

  void decoderSurvivesGarbage() {
    QRandomGenerator random(20240601);
    EscPosDecoder decoder(kDots);
    // A raster header claiming 4 GB is not waited for.
    decoder.feed(hex("1d763000ffffffff"));
    QByteArray noise(64 * 1024, '\0');
    for (char &c : noise)
      c = char(random.bounded(256));
    for (qsizetype pos = 0; pos < noise.size(); pos += 4096)
      decoder.feed(noise.mid(pos, 4096));
    decoder.feed(hex("1d5600"));
    for (const QImage &page : decoder.takePages())
      QVERIFY(page.height() <= EscPosDecoder::kMaxPageHeight);
  }
};

QTEST_MAIN(PrinterEscPos)
#include "test_printer_escpos.moc"
