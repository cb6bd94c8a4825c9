/*
 * Records each notice before announcing it, so a slot that reads the history already finds the
 * entry; failures take the same path in a fixed red.
 */
#include "screens/common/notice_center.h"

void NoticeCenter::show(const QString &text, const QColor &color, int durationMs,
                        const QString &fontFamily) {
  m_history.append({text, color, durationMs, fontFamily});
  Q_EMIT noticeShown(text, color, durationMs, fontFamily);
}

void NoticeCenter::showFailure(const QString &text, int durationMs, const QString &fontFamily) {
  show(text, QColor("#FF5252"), durationMs, fontFamily);
}
