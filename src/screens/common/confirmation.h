#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

// "Ask, then act": a screen holds one per question, awaits ask() and acts on the answer; its
// view opens its dialog while `open` is true and hands the person's answer to answer(). When
// the screen goes while the question is open, the waiting operation ends with Closed from the
// event loop, after the screen is gone, and nothing is emitted on the way.
class Confirmation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("a screen's question")
  Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
  enum class Answer { Yes, No, Closed };

  using QObject::QObject;

  bool isOpen() const { return m_open; }
  // Opens the question and waits for its answer. A second ask while it is open is Closed at
  // once, so one answer never serves two operations.
  QCoro::Task<Answer> ask();
  // The person's answer; closing the dialog any other way counts as no. Ignored while closed.
  Q_INVOKABLE void answer(bool yes);

Q_SIGNALS:
  void openChanged();
  void answered(bool yes);

private:
  bool m_open = false;
};
