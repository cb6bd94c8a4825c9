#pragma once

#include "support/view/view_fixture.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>

#include <memory>

// The whole application in its own window, as it starts for a person, and the ways a person
// finds their way about it. Acting on what is found is left to person.h.
class AppFixture {
public:
  // Generous: the sanitizer build on a busy two-core machine is slow.
  static constexpr int kLong = 30000;

  AppFixture();
  ~AppFixture();

  // Loads the application's window at `size` and waits until it shows; false (with the QML
  // errors warned) when it does not.
  [[nodiscard]] bool open(QSize size = ViewFixture::kAppSize);
  void close();
  QQuickWindow *window() const { return m_window; }

  // The shown item called `name`; null if none.
  QQuickItem *find(const QString &name) const;
  // The shown item called `name` once a person could press it; null when it did not come.
  QQuickItem *reachable(const QString &name, int timeoutMs = kLong) const;
  QQuickItem *reachableText(const QString &shown, int timeoutMs = kLong) const;
  // As reachable, after turning the wheel over its list until it is wholly in view.
  QQuickItem *scrolledTo(const QString &name, int timeoutMs = kLong) const;

  // The text of the notice on screen; empty if none.
  QString notice() const;
  bool waitForNotice(const QString &part, int timeoutMs = kLong) const;

  // The main screen's current tab, -1 before signing in.
  int currentTab() const;
  // Presses the tab bar's tab `index` and waits for it to become current; false (with the
  // reason in `why`) when it cannot be pressed or does not become current.
  bool selectTab(int index, QString *why = nullptr) const;

private:
  std::unique_ptr<QQmlApplicationEngine> m_engine;
  QQuickWindow *m_window = nullptr;
};
