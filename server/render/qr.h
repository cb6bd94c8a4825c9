#pragma once

#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <string>
#include <vector>

namespace halcyte::render {

struct QrMatrix {
  int size = 0;
  std::vector<bool> dark;
  bool at(int x, int y) const { return dark[static_cast<size_t>(y * size + x)]; }
};

std::optional<QrMatrix> encodeQr(const std::string &text);

// The dark modules as one path of row runs, scaled into `target` (a square), leaving a quiet
// zone of `quietModules` around the code.
QPainterPath qrPath(const QrMatrix &matrix, const QRectF &target, int quietModules = 2);

} // namespace halcyte::render
