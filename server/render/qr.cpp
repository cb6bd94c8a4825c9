/*
 * Encodes text as a QR matrix with libqrencode, then draws a matrix as one vector path of its dark
 * modules.
 */
#include "render/qr.h"

#include <qrencode.h>

namespace halcyte::render {

// Version 0 lets libqrencode choose the smallest symbol that fits. It returns null on failure,
// such as text too long for a symbol, and that becomes nullopt.
std::optional<QrMatrix> encodeQr(const std::string &text) {
  QRcode *code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
  if (!code)
    return std::nullopt;
  QrMatrix matrix;
  matrix.size = code->width;
  matrix.dark.resize(static_cast<size_t>(code->width * code->width));
  // Only the lowest bit of a libqrencode byte says dark or light; the higher bits describe the
  // module's role.
  for (size_t i = 0; i < matrix.dark.size(); ++i)
    matrix.dark[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return matrix;
}

QPainterPath qrPath(const QrMatrix &matrix, const QRectF &target, int quietModules) {
  QPainterPath path;
  // A code of 21 modules with a quiet zone of 2 divides the width by 25: a target 100 wide gives
  // modules of 4 and an origin 8 inside the corner.
  const double module = target.width() / (matrix.size + 2 * quietModules);
  const QPointF origin = target.topLeft() + QPointF(module * quietModules, module * quietModules);
  for (int y = 0; y < matrix.size; ++y) {
    for (int x = 0; x < matrix.size;) {
      if (!matrix.at(x, y)) {
        ++x;
        continue;
      }
      // Neighbouring dark modules join into one rectangle, so a run has no inner edges.
      int end = x;
      while (end < matrix.size && matrix.at(end, y))
        ++end;
      path.addRect(
          QRectF(origin.x() + x * module, origin.y() + y * module, (end - x) * module, module));
      x = end;
    }
  }
  path.setFillRule(Qt::WindingFill);
  return path;
}

} // namespace halcyte::render
