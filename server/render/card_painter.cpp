/*
 * Paints one card with a QPainter in one of three layouts and builds the design that controls it
 * from JSON settings. paintCard picks the layout function, and each of these draws from the origin
 * in card units, kCardWidth by kCardHeight, so the caller sets position and scale through the
 * painter's transform. The layouts share the helpers for fonts, squeezed text, the QR code and the
 * wifi symbol. backgroundPlate prepares a picture once for the custom image layout, so that it can
 * be reused for many cards.
 */
#include "render/card_painter.h"

#include "render/fonts.h"
#include "render/qr.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace halcyte::render {

namespace {

const QColor kWhite(Qt::white);
const QRectF kCard(0, 0, kCardWidth, kCardHeight);

QColor withAlpha(QColor colour, double alpha) {
  colour.setAlphaF(static_cast<float>(alpha));
  return colour;
}

QFont makeFont(const QString &family, int pixelSize, int weight = QFont::Normal) {
  QFont font;
  // The label family comes second so that it can supply characters the first family lacks. An
  // empty name leaves the application's default font.
  if (!family.isEmpty())
    font.setFamilies({family, labelFamily()});
  font.setPixelSize(pixelSize);
  font.setWeight(static_cast<QFont::Weight>(weight));
  // Hinting would snap glyphs to the pixel grid and change their widths with the scale, which
  // would upset layouts built on measured text.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QFont labelFont(int size, int weight = QFont::Normal) {
  return makeFont(labelFamily(), size, weight);
}
QFont valueFont(int size, int weight = QFont::Normal) {
  return makeFont(valueFamily(), size, weight);
}

// Measures against the painter's own device, so that the result matches how the text will be drawn
// there.
double textWidth(QPainter &p, const QFont &font, const QString &text) {
  return QFontMetricsF(font, p.device()).horizontalAdvance(text);
}

// Draws text in `box`, squeezing it sideways when it is wider than the box.
void drawText(QPainter &p, const QRectF &box, int flags, const QString &text, const QFont &font,
              const QColor &colour) {
  p.setFont(font);
  p.setPen(colour);
  const double width = textWidth(p, font, text);
  // The second test catches empty text and keeps a zero width out of the division below.
  if (width <= box.width() || width <= 0) {
    p.drawText(box, flags | Qt::TextSingleLine, text);
    return;
  }
  // Text 200 wide in a box of 150 is scaled to 0.75 of its width and keeps its height.
  const double squeeze = box.width() / width;
  p.save();
  p.translate(box.left(), box.top());
  p.scale(squeeze, 1.0);
  // The box is given in unscaled units, so after scaling it fills the target exactly. Horizontal
  // alignment no longer matters and is replaced by left.
  p.drawText(QRectF(0, 0, width, box.height()),
             (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft | Qt::TextSingleLine, text);
  p.restore();
}

void drawWifi(QPainter &p, const QRectF &box, const QColor &colour) {
  p.save();
  const double w = box.width();
  const QPointF base(box.center().x(), box.top() + w * 0.82);
  QPen pen(colour, w * 0.1, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Three arcs around one base point, with radii as fractions of the box width: in a box of 20
  // they are 5.6, 10 and 14.4.
  for (double r : {0.28, 0.5, 0.72}) {
    const double radius = r * w;
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // runs from 45 to 135 degrees and opens upwards.
    p.drawArc(QRectF(base.x() - radius, base.y() - radius, 2 * radius, 2 * radius), 45 * 16,
              90 * 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(base, w * 0.08, w * 0.08);
  p.restore();
}

// A scannable code: dark modules on a light square.
void drawQr(QPainter &p, const QRectF &box, const QString &text, const QColor &dark,
            const QColor &light) {
  const auto matrix = encodeQr(text.toStdString());
  // Text that cannot be encoded leaves the place empty, without even the light square.
  if (!matrix)
    return;
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  p.drawRect(box);
  p.setBrush(dark);
  p.drawPath(qrPath(*matrix, box));
  p.restore();
}

void drawLogoBadge(QPainter &p, double diameter, const QColor &disc, const QColor &symbol,
                   double symbolSize) {
  // Sits 10 units from the right edge and 5 from the top whatever its diameter.
  const QRectF circle(kCardWidth - 10 - diameter, 5, diameter, diameter);
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  p.drawEllipse(circle);
  const QRectF symbolBox(circle.center().x() - symbolSize / 2, circle.center().y() - symbolSize / 2,
                         symbolSize, symbolSize);
  drawWifi(p, symbolBox, symbol);
}

void paintDefault(QPainter &p, const CardDesign &d, const CardFace &c) {
  QPainterPath card;
  card.addRoundedRect(kCard, 15, 15);
  p.fillPath(card, kWhite);
  // The clip gives the square header band the card's rounded top corners. It is switched off again
  // before the outline, which straddles the path and would lose its outer half.
  p.setClipPath(card);
  p.fillRect(QRectF(0, 0, kCardWidth, 40), d.accent);
  p.setClipping(false);
  p.setPen(QPen(withAlpha(d.accent, 0.3), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(card);
  drawText(p, QRectF(10, 0, kCardWidth - 20, 40), Qt::AlignCenter, d.title,
           labelFont(14, QFont::Bold), kWhite);

  const QColor label(0, 0, 0, 115);
  const double left = 20, right = kCardWidth - 20, width = right - left;
  // The name stands at the right and takes its measured width plus 6; the value gets what remains
  // on the left and is squeezed if it is longer. top is the upper edge of a row 24 high.
  auto row = [&](double top, const QString &value, const QString &name) {
    const QFont nameFont = labelFont(12);
    const double nameWidth = textWidth(p, nameFont, name) + 6;
    drawText(p, QRectF(right - nameWidth, top, nameWidth, 24), Qt::AlignRight | Qt::AlignVCenter,
             name, nameFont, label);
    drawText(p, QRectF(left, top, width - nameWidth, 24), Qt::AlignLeft | Qt::AlignVCenter, value,
             valueFont(18, QFont::Bold), d.accent);
  };
  row(50, c.username, QStringLiteral("Username:"));
  if (d.showPassword && !c.password.isEmpty())
    row(82, c.password, QStringLiteral("Password:"));

  const bool qr = d.qrEnabled && !c.qrText.isEmpty();
  const bool price = d.showPrice && !c.price.isEmpty();
  // Wide enough for the price and for the caption above it, whichever is longer, so neither is
  // squeezed.
  const double priceWidth = price ? std::max(textWidth(p, valueFont(16, QFont::Bold), c.price),
                                             textWidth(p, labelFont(10), QStringLiteral("السعر"))) +
                                        4
                                  : 0;
  // Code and price are centred as one group. With a price width of 56 the group is 40 + 20 + 56 =
  // 116 wide, and the price starts 60 after the code.
  const double total = (qr ? 40 : 0) + (qr && price ? 20 : 0) + priceWidth;
  double x = (kCardWidth - total) / 2;
  const double bottom = kCardHeight - 10;
  if (qr) {
    drawQr(p, QRectF(x, bottom - 40, 40, 40), c.qrText, Qt::black, kWhite);
    x += 60;
  }
  if (price) {
    drawText(p, QRectF(x, bottom - 38, priceWidth, 14), Qt::AlignCenter, QStringLiteral("السعر"),
             labelFont(10), label);
    drawText(p, QRectF(x, bottom - 24, priceWidth, 22), Qt::AlignCenter, c.price,
             valueFont(16, QFont::Bold), d.accent);
  }
  if (d.showLogo)
    drawLogoBadge(p, 28, kWhite, Qt::black, 20);
}

void paintClassic(QPainter &p, const CardDesign &d, const CardFace &c) {
  QPainterPath card;
  card.addRoundedRect(kCard, 10, 10);
  p.fillPath(card, QColor(0xFF, 0xFB, 0xF0));
  p.setClipPath(card);
  p.fillRect(QRectF(0, 0, 6, kCardHeight), d.accent);
  p.setClipping(false);
  p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(card);

  const QColor dark(0x42, 0x42, 0x42), grey(0x9E, 0x9E, 0x9E);
  const double left = 22, right = kCardWidth - 16;
  // y is a running position that moves down as parts are drawn: the title is at 12, the line at
  // 38, the first row at 44 and the second at 70.
  double y = 12;
  drawWifi(p, QRectF(left, y + 2, 16, 16), d.accent);
  drawText(p, QRectF(left + 22, y, right - left - 22, 20), Qt::AlignLeft | Qt::AlignVCenter,
           d.title, labelFont(13, QFont::Bold), dark);
  y += 20;
  p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 0.8));
  p.drawLine(QPointF(left, y + 6), QPointF(right, y + 6));
  y += 12;
  // Captures y by reference and advances it by 26, so the order of the calls decides the order of
  // the rows.
  auto row = [&](const QString &name, const QString &value) {
    const QFont nameFont = labelFont(11);
    const double nameWidth = textWidth(p, nameFont, name);
    drawText(p, QRectF(left, y, nameWidth + 2, 22), Qt::AlignLeft | Qt::AlignVCenter, name,
             nameFont, grey);
    drawText(p, QRectF(left + nameWidth + 2, y, right - left - nameWidth - 2, 22),
             Qt::AlignLeft | Qt::AlignVCenter, value, valueFont(14, QFont::DemiBold), dark);
    y += 26;
  };
  row(QStringLiteral("Username: "), c.username);
  if (d.showPassword && !c.password.isEmpty())
    row(QStringLiteral("Password: "), c.password);

  const bool qr = d.qrEnabled && !c.qrText.isEmpty();
  const bool price = d.showPrice && !c.price.isEmpty();
  // x is the right edge still free. A code takes 34 plus a gap of 10 from it, so the price ends 44
  // further left than on a card without one.
  double x = right;
  const double bottom = kCardHeight - 12;
  if (qr) {
    x -= 34;
    // The light colour equals the card's paper colour, so the square around the code does not
    // show.
    drawQr(p, QRectF(x, bottom - 34, 34, 34), c.qrText, dark, QColor(0xFF, 0xFB, 0xF0));
    x -= 10;
  }
  if (price) {
    const QString text = c.currency.isEmpty() ? c.price : c.price + ' ' + c.currency;
    const QFont font = valueFont(13, QFont::Bold);
    const double width = textWidth(p, font, text) + 2;
    drawText(p, QRectF(x - width, bottom - 20, width, 20), Qt::AlignRight | Qt::AlignVCenter, text,
             font, d.accent);
  }
}

void paintCustomImage(QPainter &p, const CardDesign &d, const CardFace &c) {
  QPainterPath card;
  card.addRoundedRect(kCard, 15, 15);
  // The clip stays on for the entire layout, so elements placed near the edge are cut at the
  // rounded corners. The restore at the end removes it.
  p.save();
  p.setClipPath(card);
  if (d.background.isNull()) {
    // Opaque stops: the accent fading towards the paper's white.
    const QColor faded =
        QColor::fromRgbF(d.accent.redF() * 0.6f + 0.4f, d.accent.greenF() * 0.6f + 0.4f,
                         d.accent.blueF() * 0.6f + 0.4f);
    // The fade runs from corner to corner. Each channel ends at 0.6 of its value plus 0.4, so 0
    // becomes 0.4 and 1 stays 1.
    QLinearGradient fill(kCard.topLeft(), kCard.bottomRight());
    fill.setColorAt(0, d.accent);
    fill.setColorAt(1, faded);
    p.fillRect(kCard, fill);
  } else {
    // A plate already held in the design is used as it is. Otherwise it is composed again for this
    // card, which costs more when many cards share one background.
    const QImage plate =
        d.plate.isNull() ? backgroundPlate(d.background, QSize(560, 320)) : d.plate;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(kCard, plate);
  }

  const QColor soft(255, 255, 255, 179);
  // Positions in the design are fractions of the card, so (0.5, 0.5) is its centre whatever the
  // card's size.
  auto at = [](QPointF fraction) {
    return QPointF(fraction.x() * kCardWidth, fraction.y() * kCardHeight);
  };
  // The value comes first and the name follows to its right. The value's box is measured from its
  // own text, so a long value is not squeezed but pushes the name along.
  auto valueWithLabel = [&](QPointF corner, const QString &value, const QString &name) {
    const QFont valueF = valueFont(16, QFont::Bold);
    const double valueWidth = textWidth(p, valueF, value);
    drawText(p, QRectF(corner.x() + 4, corner.y() + 2, valueWidth + 2, 22),
             Qt::AlignLeft | Qt::AlignVCenter, value, valueF, kWhite);
    drawText(p, QRectF(corner.x() + 4 + valueWidth + 6, corner.y() + 2, 40, 22),
             Qt::AlignLeft | Qt::AlignVCenter, name, labelFont(10), soft);
  };

  const QPointF title = at(d.titleAt);
  const QFont titleFont = labelFont(14, QFont::Bold);
  const double titleWidth = textWidth(p, titleFont, d.title) + 2;
  // The title is drawn twice: a translucent black copy one unit to the right and below, then the
  // white one over it. Swapping the two would put the shadow on top.
  drawText(p, QRectF(title + QPointF(5, 3), QSizeF(titleWidth, 20)),
           Qt::AlignLeft | Qt::AlignVCenter, d.title, titleFont, QColor(0, 0, 0, 138));
  drawText(p, QRectF(title + QPointF(4, 2), QSizeF(titleWidth, 20)),
           Qt::AlignLeft | Qt::AlignVCenter, d.title, titleFont, kWhite);
  valueWithLabel(at(d.userAt), c.username, QStringLiteral("User:"));
  if (d.showPassword && !c.password.isEmpty())
    valueWithLabel(at(d.passwordAt), c.password, QStringLiteral("Pass:"));
  if (d.qrEnabled && !c.qrText.isEmpty())
    drawQr(p, QRectF(at(d.qrAt) + QPointF(4, 2), QSizeF(40, 40)), c.qrText, Qt::black, kWhite);
  if (d.showPrice && !c.price.isEmpty()) {
    const QPointF corner = at(d.priceAt) + QPointF(4, 2);
    const QFont priceFont = valueFont(16, QFont::Bold);
    // The minimum of 30 leaves room for the caption when the price is very short.
    const double width = std::max(textWidth(p, priceFont, c.price), 30.0) + 2;
    drawText(p, QRectF(corner, QSizeF(width, 14)), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("السعر"), labelFont(10), soft);
    drawText(p, QRectF(corner + QPointF(0, 14), QSizeF(width, 22)),
             Qt::AlignLeft | Qt::AlignVCenter, c.price, priceFont, kWhite);
  }
  if (d.showLogo)
    drawLogoBadge(p, 26, QColor(255, 255, 255, 77), kWhite, 18);
  p.restore();
}

} // namespace

QImage backgroundPlate(const QImage &picture, QSize pixels) {
  QImage plate(pixels, QImage::Format_RGB32);
  // The format has no transparency, and this black remains visible wherever the picture does not
  // cover the card.
  plate.fill(Qt::black);
  QPainter p(&plate);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(pixels.width() / kCardWidth, pixels.height() / kCardHeight);
  // A picture larger than the card is scaled down to fit; a smaller one keeps its size.
  QSizeF size = picture.size();
  // A picture twice as wide as the card and just as high is halved in both directions, which
  // leaves black bands above and below it.
  if (size.width() > kCardWidth || size.height() > kCardHeight)
    size.scale(kCard.size(), Qt::KeepAspectRatio);
  p.drawImage(
      QRectF(QPointF((kCardWidth - size.width()) / 2, (kCardHeight - size.height()) / 2), size),
      picture);
  // Darkens the top and bottom by about half and the middle by a fifth, which helps the white text
  // of the custom image layout stand out.
  QLinearGradient shade(0, 0, 0, kCardHeight);
  shade.setColorAt(0, QColor(0, 0, 0, 128));
  shade.setColorAt(0.5, QColor(0, 0, 0, 51));
  shade.setColorAt(1, QColor(0, 0, 0, 128));
  p.fillRect(kCard, shade);
  return plate;
}

QColor parseColourText(const QString &text) {
  QString digits = text;
  digits.remove('#');
  // Six digits carry no alpha and are made opaque, so #336699 is read as FF336699. Eight digits
  // are taken with alpha first.
  if (digits.size() == 6)
    digits.prepend(QStringLiteral("FF"));
  bool ok = false;
  // Any other length skips the conversion and leaves ok false, so it ends as an invalid colour
  // just like text that is not hexadecimal.
  const uint argb = digits.size() == 8 ? digits.toUInt(&ok, 16) : 0;
  if (!ok)
    return {};
  return QColor::fromRgba(argb);
}

// Each helper writes its target only when the key exists with the expected type, so a missing or
// mistyped setting keeps the default from CardDesign. The plate is not built here; a caller that
// paints many cards can set it.
CardDesign designFromSettings(const nlohmann::ordered_json &s, QImage background) {
  CardDesign d;
  auto text = [&](const char *key, QString &out) {
    if (auto it = s.find(key); it != s.end() && it->is_string())
      out = QString::fromStdString(it->get<std::string>());
  };
  auto flag = [&](const char *key, bool &out) {
    if (auto it = s.find(key); it != s.end() && it->is_boolean())
      out = it->get<bool>();
  };
  // Both coordinates must be numbers, otherwise neither is used and the default position stays
  // whole.
  auto point = [&](const char *x, const char *y, QPointF &out) {
    auto ix = s.find(x), iy = s.find(y);
    if (ix != s.end() && iy != s.end() && ix->is_number() && iy->is_number())
      out = QPointF(ix->get<double>(), iy->get<double>());
  };
  text("custom_title", d.title);
  QString colour;
  text("accent_color", colour);
  // Missing or unreadable colour text gives an invalid colour, which leaves the default accent in
  // place.
  if (const QColor parsed = parseColourText(colour); parsed.isValid())
    d.accent = parsed;
  flag("show_password", d.showPassword);
  flag("show_logo", d.showLogo);
  flag("qr_enabled", d.qrEnabled);
  flag("show_price", d.showPrice);
  QString layout;
  text("template_type", layout);
  // An unknown or missing layout name selects the default layout.
  d.layout = layout == QLatin1String("classic")        ? CardLayout::Classic
             : layout == QLatin1String("custom_image") ? CardLayout::CustomImage
                                                       : CardLayout::Default;
  point("pos_title_x", "pos_title_y", d.titleAt);
  point("pos_user_x", "pos_user_y", d.userAt);
  point("pos_pass_x", "pos_pass_y", d.passwordAt);
  point("pos_qr_x", "pos_qr_y", d.qrAt);
  point("pos_price_x", "pos_price_y", d.priceAt);
  d.background = std::move(background);
  return d;
}

void paintCard(QPainter &painter, const CardDesign &design, const CardFace &card) {
  // The layouts change pen, brush, font and clipping without undoing all of it, so the state is
  // saved here and the next card starts from the caller's settings.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  switch (design.layout) {
  case CardLayout::Classic:
    paintClassic(painter, design, card);
    break;
  case CardLayout::CustomImage:
    paintCustomImage(painter, design, card);
    break;
  case CardLayout::Default:
    paintDefault(painter, design, card);
    break;
  }
  painter.restore();
}

} // namespace halcyte::render
