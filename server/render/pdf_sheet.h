#pragma once

#include "render/card_painter.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace halcyte::render {

struct Sheet {
  int columns = 3; // clamped to 1..10
  int rows = 10;   // clamped to 1..20
  QString title;   // document title and page footer
  CardDesign design;
  std::vector<CardFace> cards;
};

// A4 pages of columns × rows cards, light cut lines between them.
QByteArray renderSheet(const Sheet &sheet);

} // namespace halcyte::render
