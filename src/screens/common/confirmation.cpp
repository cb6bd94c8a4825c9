/*
 * Makes a dialog awaitable: ask() opens it and suspends until answer() emits answered, which
 * happens after m_open is cleared, so the resumed operation may ask again.
 */
#include "screens/common/confirmation.h"

#include "core/await_signal.h"

QCoro::Task<Confirmation::Answer> Confirmation::ask() {
  if (m_open)
    co_return Answer::Closed;
  m_open = true;
  Q_EMIT openChanged();
  const auto yes = co_await awaitSignal(this, &Confirmation::answered, kUntilSenderGoes);
  if (!yes)
    co_return Answer::Closed; // this question, and the screen that asked it, are gone
  co_return *yes ? Answer::Yes : Answer::No;
}

void Confirmation::answer(bool yes) {
  if (!m_open)
    return;
  m_open = false;
  Q_EMIT openChanged();
  Q_EMIT answered(yes);
}
