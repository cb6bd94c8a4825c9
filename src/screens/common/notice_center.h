#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The one way screens show a transient notice. The root window displays what arrives here, in
// the colour and for the time its kind calls for; tests read history().
class NoticeCenter : public QObject {
  Q_OBJECT
  QML_ELEMENT

public:
  // What a notice tells, which picks its colour: the plain default, a success (light green, or
  // one of the two deeper greens some screens use), a warning (orange) or a failure (red).
  enum class Kind { Info, Success, SuccessDark, SuccessMaterial, Warning, Failure };
  Q_ENUM(Kind)
  // The type a notice is set in: the window's own, or the Tajawal of the hotspot designer.
  enum class Typeface { Window, Tajawal };
  Q_ENUM(Typeface)

  struct Notice {
    QString text;
    Kind kind = Kind::Info;
    int durationMs = 0; // 0 = the kind's own duration
    Typeface typeface = Typeface::Window;
  };

  using QObject::QObject;

  Q_INVOKABLE void show(const QString &text, NoticeCenter::Kind kind = Kind::Info,
                        int durationMs = 0, NoticeCenter::Typeface typeface = Typeface::Window);
  Q_INVOKABLE void showFailure(const QString &text, int durationMs = 0,
                               NoticeCenter::Typeface typeface = Typeface::Window);

  const QList<Notice> &history() const { return m_history; }
  void clearHistory() { m_history.clear(); }

Q_SIGNALS:
  void noticeShown(const QString &text, NoticeCenter::Kind kind, int durationMs,
                   NoticeCenter::Typeface typeface);

private:
  QList<Notice> m_history;
};
