#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

#include <nlohmann/json.hpp>

class QPainter;

namespace halcyte::render {

// Cards are drawn in a 280 × 160 unit box; the sheet scales that box into each cell.
constexpr double kCardWidth = 280.0;
constexpr double kCardHeight = 160.0;

enum class CardLayout { Default, Classic, CustomImage };

struct CardDesign {
  QString title = QStringLiteral("WiFi Card");
  QColor accent = QColor(0xC2, 0x41, 0x0C);
  bool showPassword = true;
  bool showLogo = false;
  bool qrEnabled = false;
  bool showPrice = false;
  CardLayout layout = CardLayout::Default;
  QImage background; // the custom-image layout's picture; null for none
  // The picture already fitted, centred and shaded on a card-sized plate (see backgroundPlate).
  QImage plate;
  // Top-left corners of the custom-image elements, as fractions of the card.
  QPointF titleAt{0.5, 0.1};
  QPointF userAt{0.5, 0.4};
  QPointF passwordAt{0.5, 0.6};
  QPointF qrAt{0.8, 0.8};
  QPointF priceAt{0.2, 0.8};
};

// Reads a stored design; values of the wrong type keep their defaults.
CardDesign designFromSettings(const nlohmann::ordered_json &settings, QImage background);

// "#C2410C", "C2410C" and "80C2410C" (alpha first); anything else gives an invalid colour.
QColor parseColourText(const QString &text);

struct CardFace {
  QString username;
  QString password; // empty for user-name-only cards
  QString price;    // "10.00", empty when the batch has no plan
  QString currency; // "EGP"
  QString qrText;   // what the QR code carries: the router's login address with the card
};

void paintCard(QPainter &painter, const CardDesign &design, const CardFace &card);

// The custom-image background as one opaque picture of `pixels` size: PDF output cannot draw
// translucent gradients, so the shade is composed here once and not per card.
QImage backgroundPlate(const QImage &picture, QSize pixels);

} // namespace halcyte::render
