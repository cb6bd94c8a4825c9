/*
 * Runs a screen's operations detached, catching what escapes them, and passes notices on to the
 * centre the view supplied. Without a notice centre, notices are dropped silently.
 */
#include "screens/common/screen_backend.h"

#include "core/logging.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {
QString typeName(const std::type_info &type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free; if it fails, the raw type
  // name is used.
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return QString::fromLatin1(status == 0 && readable ? readable.get() : type.name());
}
} // namespace

void ScreenBackend::launch(QCoro::Task<> &&task) {
  // A QCoro task starts at once and keeps running when its handle is dropped, so the local may go
  // out of scope here.
  QCoro::Task<> running = watch(std::move(task));
}

QCoro::Task<> ScreenBackend::watch(QCoro::Task<> task) {
  QPointer<ScreenBackend> self(this);
  // Read before the wait, since the screen may be gone when the failure is logged.
  const QString screen = QString::fromLatin1(metaObject()->className());
  QString escaped;
  try {
    co_await std::move(task);
    co_return;
  } catch (const std::exception &error) {
    escaped = typeName(typeid(error));
  } catch (...) {
    escaped = QStringLiteral("exception of unknown type");
  }
  qCWarning(lcUi).noquote() << screen + QStringLiteral(": an operation stopped on an unexpected ") +
                                   escaped;
  if (self)
    notifyFailure(tr("حدث خطأ غير متوقع"));
}

void ScreenBackend::setNotices(NoticeCenter *notices) {
  if (m_notices == notices)
    return;
  m_notices = notices;
  Q_EMIT noticesChanged();
}

// A part of a screen (a batch row of the cards tab) talks to the desktop its screen was given.
PlatformServices *ScreenBackend::platform() const {
  if (m_platform)
    return m_platform;
  // Climbs from parent to parent until one has a platform set; the current one is the last resort.
  if (const auto *holder = qobject_cast<const ScreenBackend *>(parent()))
    return holder->platform();
  return PlatformServices::current();
}

void ScreenBackend::notify(const QString &text, NoticeCenter::Kind kind, int durationMs) {
  if (m_notices)
    m_notices->show(text, kind, durationMs, m_noticeFont);
}

void ScreenBackend::notifyFailure(const QString &text, int durationMs) {
  if (m_notices)
    m_notices->showFailure(text, durationMs, m_noticeFont);
}
