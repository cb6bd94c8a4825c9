/*
 * Adds each notice to the history before announcing it, so listeners already find it there.
 */
#include "app/notice_center.h"

void NoticeCenter::show(const QString &text, const QColor &color, int durationMs) {
  m_history.append({text, color, durationMs});
  Q_EMIT noticeShown(text, color, durationMs);
}

void NoticeCenter::showFailure(const QString &text, int durationMs) {
  show(text, QColor("#FF5252"), durationMs);
}
