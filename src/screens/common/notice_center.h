#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The one way screens show a transient notice. The root window displays what arrives here;
// tests read history().
class NoticeCenter : public QObject {
  Q_OBJECT
  QML_ELEMENT

public:
  struct Notice {
    QString text;
    QColor color;       // invalid = the default colour
    int durationMs = 0; // 0 = the default duration
    QString fontFamily; // empty = the window's own font
  };

  using QObject::QObject;

  Q_INVOKABLE void show(const QString &text, const QColor &color = QColor(), int durationMs = 0,
                        const QString &fontFamily = QString());
  Q_INVOKABLE void showFailure(const QString &text, int durationMs = 0,
                               const QString &fontFamily = QString());

  const QList<Notice> &history() const { return m_history; }
  void clearHistory() { m_history.clear(); }

Q_SIGNALS:
  void noticeShown(const QString &text, const QColor &color, int durationMs,
                   const QString &fontFamily);

private:
  QList<Notice> m_history;
};
