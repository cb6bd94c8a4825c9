#include "screens/common/notice_center.h"

void NoticeCenter::show(const QString &text, Kind kind, int durationMs, const QString &fontFamily) {
  m_history.append({text, kind, durationMs, fontFamily});
  Q_EMIT noticeShown(text, kind, durationMs, fontFamily);
}

void NoticeCenter::showFailure(const QString &text, int durationMs, const QString &fontFamily) {
  show(text, Kind::Failure, durationMs, fontFamily);
}
