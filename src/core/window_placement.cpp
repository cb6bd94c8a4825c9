/*
 * Works out the window's opening frame from a saved one and the present screens, and keeps the
 * saved one in the preferences. place() reads no settings itself: it takes the kind of value
 * load() returns. It settles the size before the position, because pulling a frame onto a screen
 * relies on the frame already fitting.
 */
#include "core/window_placement.h"

#include "core/preferences.h"

#include <algorithm>

namespace WindowPlacement {
namespace {
const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kScreenKey = QStringLiteral("window/screen");
const QString kMaximizedKey = QStringLiteral("window/maximized");

// `size` no larger than `area` (where the area allows, no smaller than `minimum`).
QSize fitted(QSize size, QSize minimum, const QRect &area) {
  // The area wins over the minimum because its limit is applied last: a minimum width of 800 on an
  // area 600 wide gives 600.
  return {std::min(std::max(size.width(), minimum.width()), area.width()),
          std::min(std::max(size.height(), minimum.height()), area.height())};
}

QRect centred(QSize size, const QRect &area) {
  QRect frame(QPoint(0, 0), size);
  frame.moveCenter(area.center());
  return frame;
}

// `frame` moved the least distance that puts it wholly inside `area` (it already fits in size).
QRect pulledInside(QRect frame, const QRect &area) {
  // QRect's right() is left + width - 1, hence the + 1: in an area spanning 0 to 1919, a frame
  // 1000 wide can start at 920 at most. A wider frame than the area would put clamp's bounds in
  // the wrong order, which is undefined.
  frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
  frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
  return frame;
}
} // namespace

Placement place(const std::optional<Saved> &saved, const QList<Screen> &screens, QSize minimum) {
  if (screens.isEmpty())
    return {saved && saved->geometry.isValid() ? saved->geometry : QRect(QPoint(0, 0), minimum),
            {},
            saved && saved->maximized};
  const Screen &primary = screens.first();
  if (!saved || !saved->geometry.isValid()) {
    // A free area of 1920 by 1080 asks for 1536 by 864, before the minimum is applied.
    const QSize share(qRound(primary.available.width() * kFirstStartShare),
                      qRound(primary.available.height() * kFirstStartShare));
    return {centred(fitted(share, minimum, primary.available), primary.available), primary.name,
            false};
  }
  const auto home = std::find_if(screens.cbegin(), screens.cend(),
                                 [&](const Screen &s) { return s.name == saved->screen; });
  if (home == screens.cend()) {
    const QSize size = fitted(saved->geometry.size(), minimum, primary.available);
    return {centred(size, primary.available), primary.name, saved->maximized};
  }
  QRect frame(saved->geometry.topLeft(), fitted(saved->geometry.size(), minimum, home->available));
  return {pulledInside(frame, home->available), home->name, saved->maximized};
}

std::optional<Saved> load(const Preferences &preferences) {
  const QRect geometry = preferences.rectValue(kGeometryKey);
  if (!geometry.isValid())
    return std::nullopt;
  return Saved{geometry, preferences.stringValue(kScreenKey),
               preferences.boolValue(kMaximizedKey, false)};
}

void save(Preferences &preferences, const Saved &saved) {
  preferences.setRect(kGeometryKey, saved.geometry);
  preferences.setString(kScreenKey, saved.screen);
  preferences.setBool(kMaximizedKey, saved.maximized);
}

} // namespace WindowPlacement
