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

  struct Notice {
    QString text;
    Kind kind = Kind::Info;
    int durationMs = 0; // 0 = the kind's own duration
    QString fontFamily; // empty = the window's own font
  };

  using QObject::QObject;

  Q_INVOKABLE void show(const QString &text, NoticeCenter::Kind kind = Kind::Info,
                        int durationMs = 0, const QString &fontFamily = QString());
  Q_INVOKABLE void showFailure(const QString &text, int durationMs = 0,
                               const QString &fontFamily = QString());

  const QList<Notice> &history() const { return m_history; }
  void clearHistory() { m_history.clear(); }

Q_SIGNALS:
  void noticeShown(const QString &text, NoticeCenter::Kind kind, int durationMs,
                   const QString &fontFamily);

private:
  QList<Notice> m_history;
};
