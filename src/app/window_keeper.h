#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class QWindow;

// Opens the main window where the settings file says it was left (or sized to the screen on a
// first start) and writes its place back whenever it has been moved, resized, maximised or
// restored, and when the application quits.
class WindowKeeper : public QObject {
  Q_OBJECT
public:
  explicit WindowKeeper(QWindow *window);

private:
  void restore();
  void noteNormalGeometry();
  void store();

  QWindow *m_window;
  // The last frame the window had while neither maximised nor full screen: what a restart
  // restores underneath a maximised window.
  QRect m_normalGeometry;
  // A frame is taken once the window has stood still for a moment: while it is being maximised
  // its size may change before its state says so.
  QTimer m_settled;
};
