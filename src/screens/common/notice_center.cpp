/*
 * Records a notice before signalling it, so whoever handles noticeShown already finds it at the
 * end of history().
 */
#include "screens/common/notice_center.h"

void NoticeCenter::show(const QString &text, Kind kind, int durationMs, Typeface typeface) {
  m_history.append({text, kind, durationMs, typeface});
  Q_EMIT noticeShown(text, kind, durationMs, typeface);
}

void NoticeCenter::showFailure(const QString &text, int durationMs, Typeface typeface) {
  show(text, Kind::Failure, durationMs, typeface);
}
