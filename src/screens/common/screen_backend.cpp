#include "screens/common/screen_backend.h"

void ScreenBackend::setNotices(NoticeCenter *notices) {
  if (m_notices == notices)
    return;
  m_notices = notices;
  Q_EMIT noticesChanged();
}

PlatformServices *ScreenBackend::platform() const {
  return m_platform ? m_platform : PlatformServices::current();
}

void ScreenBackend::notify(const QString &text, NoticeCenter::Kind kind, int durationMs) {
  if (m_notices)
    m_notices->show(text, kind, durationMs, m_noticeFont);
}

void ScreenBackend::notifyFailure(const QString &text, int durationMs) {
  if (m_notices)
    m_notices->showFailure(text, durationMs, m_noticeFont);
}
