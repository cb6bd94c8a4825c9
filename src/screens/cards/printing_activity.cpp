/*
 * Counts running print jobs in one process-wide object shared by C++ and QML, and signals only
 * when the count crosses between zero and above.
 */
#include "screens/cards/printing_activity.h"

PrintingActivity *PrintingActivity::instance() {
  static PrintingActivity *activity = new PrintingActivity;
  return activity;
}

PrintingActivity *PrintingActivity::create(QQmlEngine *, QJSEngine *) {
  PrintingActivity *activity = instance();
  // Keeps the QML engine from deleting the object that C++ callers also hold.
  QQmlEngine::setObjectOwnership(activity, QQmlEngine::CppOwnership);
  return activity;
}

void PrintingActivity::add(int delta) {
  const bool before = busy();
  // Going 0 to 1 or 1 to 0 signals; 1 to 2 does not.
  m_running += delta;
  if (busy() != before)
    Q_EMIT busyChanged();
}
