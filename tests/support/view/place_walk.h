#pragma once

#include <QQuickWindow>
#include <QString>

#include <functional>

// Every tab, sheet, dialog and both designers of the application in `window`, reached as a
// person reaches them (real clicks at reachable controls) without changing anything on the
// server: the order the screenshot tool takes its pictures in and the language test reads its
// texts in. Controls are found by name, never by a text they show, so the walk goes the same
// way in every language.
class PlaceWalk {
public:
  // Called once `place` is on screen.
  using AtPlace = std::function<void(const QString &place)>;

  PlaceWalk(QQuickWindow *window, AtPlace atPlace)
      : m_window(window), m_atPlace(std::move(atPlace)) {}

  // The sign-in screen as a place, then signing in; false when the main screen did not come.
  bool signIn(const QString &user, const QString &password);
  // Every place of the signed-in application; the number of places that did not come (each is
  // named on standard error).
  int walk();

  QQuickItem *reach(const QString &name);
  bool press(const QString &name);
  // Closes whatever sheets and dialogs are open and waits until they have gone.
  void closePopups();

private:
  void place(const QString &what, const std::function<bool()> &reachState);
  // A dialog's popup called `name`, once it is open.
  bool dialogOpen(const QString &name);
  // Presses a row at its leading picture, away from the buttons at its centre in a wide window.
  bool pressStart(const QString &name);
  // As reach, after turning the wheel over its page until it is wholly in view.
  QQuickItem *scrolledTo(const QString &name);
  void tab(int index);

  QQuickWindow *m_window;
  AtPlace m_atPlace;
  int m_failed = 0;
};
