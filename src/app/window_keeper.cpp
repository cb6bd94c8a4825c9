/*
 * Puts a window back where it was left and saves its place as it changes. The constructor restores
 * first and connects the signals afterwards; each move, resize or state change then restarts one
 * 300 ms timer, whose timeout calls store. store refreshes the remembered normal frame when it can
 * and writes that frame, the screen name and the maximised flag together.
 */
#include "app/window_keeper.h"

#include "core/preferences.h"
#include "core/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

WindowKeeper::WindowKeeper(QWindow *window) : QObject(window), m_window(window) {
  restore();
  m_settled.setSingleShot(true);
  m_settled.setInterval(300);
  for (auto signal :
       {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
    connect(window, signal, &m_settled, qOverload<>(&QTimer::start));
  connect(window, &QWindow::windowStateChanged, &m_settled, qOverload<>(&QTimer::start));
  // Written each time the window settles, not only on an orderly quit: a session that ends by a
  // signal or a logout keeps the place too.
  connect(&m_settled, &QTimer::timeout, this, &WindowKeeper::store);
  connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowKeeper::store);
}

void WindowKeeper::restore() {
  QList<WindowPlacement::Screen> screens;
  // The primary screen goes first and is skipped in the loop, so each screen is listed once.
  QScreen *primary = QGuiApplication::primaryScreen();
  if (primary)
    screens << WindowPlacement::Screen{primary->name(), primary->availableGeometry()};
  for (QScreen *screen : QGuiApplication::screens())
    if (screen != primary)
      screens << WindowPlacement::Screen{screen->name(), screen->availableGeometry()};

  const WindowPlacement::Placement placement = WindowPlacement::place(
      WindowPlacement::load(Preferences()), screens, m_window->minimumSize());
  for (QScreen *screen : QGuiApplication::screens())
    if (screen->name() == placement.screen)
      m_window->setScreen(screen);
  m_window->setGeometry(placement.geometry);
  // Kept before maximising, so a window that stays maximised all session still saves this frame.
  m_normalGeometry = placement.geometry;
  if (placement.maximized)
    m_window->setWindowStates(Qt::WindowMaximized);
}

void WindowKeeper::noteNormalGeometry() {
  // A maximised, full-screen, minimised or hidden window leaves the last normal frame as it was.
  if (m_window->windowStates() == Qt::WindowNoState && m_window->isVisible())
    m_normalGeometry = m_window->geometry();
}

void WindowKeeper::store() {
  noteNormalGeometry();
  if (!m_normalGeometry.isValid())
    return;
  Preferences preferences;
  WindowPlacement::save(preferences, {m_normalGeometry,
                                      m_window->screen() ? m_window->screen()->name() : QString(),
                                      m_window->windowStates().testFlag(Qt::WindowMaximized)});
}
