#pragma once

#include "core/platform/platform_services.h"
#include "screens/common/notice_center.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

// What every screen's C++ side shares: where its notices go and which desktop it talks to.
// Both are handed in by the view (or a test); nothing is pulled from a global.
class ScreenBackend : public QObject {
  Q_OBJECT
  Q_PROPERTY(NoticeCenter *notices READ notices WRITE setNotices NOTIFY noticesChanged)

public:
  using QObject::QObject;

  NoticeCenter *notices() const { return m_notices; }
  void setNotices(NoticeCenter *notices);

  PlatformServices *platform() const;
  void setPlatform(PlatformServices *platform) { m_platform = platform; }

  // Lets an operation that the view started run to its end on its own: nobody waits for it.
  // The operation checks after each wait that its screen still exists. An exception that
  // escapes it is logged (its type, never its text, which may quote what the service sent)
  // and told to the operator as a failure; the screen stays as the operation's unwinding left it.
  void launch(QCoro::Task<> &&task);

Q_SIGNALS:
  void noticesChanged();

protected:
  void notify(const QString &text, NoticeCenter::Kind kind = NoticeCenter::Kind::Info,
              int durationMs = 0);
  void notifyFailure(const QString &text, int durationMs = 0);
  // The type of this screen's notices.
  void setNoticeFont(NoticeCenter::Typeface typeface) { m_noticeFont = typeface; }

private:
  QCoro::Task<> watch(QCoro::Task<> task);

  QPointer<NoticeCenter> m_notices;
  PlatformServices *m_platform = nullptr;
  NoticeCenter::Typeface m_noticeFont = NoticeCenter::Typeface::Window;
};
