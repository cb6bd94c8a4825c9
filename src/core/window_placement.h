#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class Preferences;

// Where the main window opens: sized to the screen on a first start, else where it was left.
namespace WindowPlacement {

// One screen as the window system reports it: its name and the area left free of panels.
struct Screen {
  QString name;
  QRect available;
};

// The window as it was left: its normal (not maximised) frame, its screen and whether it was
// maximised.
struct Saved {
  QRect geometry;
  QString screen;
  bool maximized = false;
};

struct Placement {
  QRect geometry;
  QString screen;
  bool maximized = false;
};

// The share of the screen's free width and height a first start takes.
inline constexpr double kFirstStartShare = 0.8;

// Where to open. `screens` lists the primary screen first; `minimum` is the smallest size the
// window accepts. With nothing saved, or a saved frame that makes no sense, the window takes
// about 80 % of the primary screen, centred. A saved frame is restored on its screen, shrunk to
// fit and pulled wholly onto it if the screen has become smaller; when that screen is gone the
// saved size is centred on the primary screen.
Placement place(const std::optional<Saved> &saved, const QList<Screen> &screens, QSize minimum);

// The placement kept in the settings file; nullopt when none was saved or it is unreadable.
std::optional<Saved> load(const Preferences &preferences);
void save(Preferences &preferences, const Saved &saved);

} // namespace WindowPlacement
