#pragma once

#include <QObject>
#include <QTimer>
#include <qcorotask.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace await_signal_detail {
template <typename... Args> struct Value { using type = std::tuple<Args...>; };
template <typename Arg> struct Value<Arg> { using type = Arg; };
} // namespace await_signal_detail

// What awaitSignal gives back: the signal's argument (one), its arguments as a tuple (none or
// several), or nothing when the time ran out or the sender went first.
template <typename... Args>
using SignalResult = std::optional<typename await_signal_detail::Value<Args...>::type>;

// For a wait that a person ends (a dialog they answer): it has no time limit, and still ends
// when the object it waits on is destroyed.
inline constexpr std::chrono::milliseconds kUntilSenderGoes{-1};

namespace await_signal_detail {
// Lives until the event loop next runs after the wait ended, so that a timer or a queued call
// that was already on its way when the wait ended finds it and does nothing.
template <typename Result> struct Wait : QObject {
  QTimer timer;
  std::coroutine_handle<> waiter;
  Result result;
  bool done = false;
  QMetaObject::Connection fired;
  QMetaObject::Connection gone;

  void finish(Result outcome) {
    if (done)
      return;
    done = true;
    timer.stop();
    QObject::disconnect(fired);
    QObject::disconnect(gone);
    result = std::move(outcome);
    if (waiter)
      std::exchange(waiter, {}).resume();
  }
};

template <typename Sender, typename... Args> class Awaiter {
public:
  using Result = SignalResult<std::remove_cvref_t<Args>...>;
  template <typename Signal>
  Awaiter(Sender *sender, Signal signal, std::chrono::milliseconds limit)
      : m_wait(new Wait<Result>) {
    Wait<Result> *wait = m_wait;
    // The coroutine is resumed from the event loop, never from inside the sender's emit or its
    // destructor.
    wait->fired = QObject::connect(
        sender, signal, wait,
        [wait](const std::remove_cvref_t<Args> &...args) {
          if constexpr (sizeof...(Args) == 1)
            wait->finish(Result(std::in_place, args...));
          else
            wait->finish(Result(std::in_place, std::make_tuple(args...)));
        },
        Qt::QueuedConnection);
    wait->gone = QObject::connect(
        sender, &QObject::destroyed, wait, [wait] { wait->finish(std::nullopt); },
        Qt::QueuedConnection);
    if (limit.count() >= 0) {
      wait->timer.setSingleShot(true);
      QObject::connect(&wait->timer, &QTimer::timeout, wait,
                       [wait] { wait->finish(std::nullopt); });
      wait->timer.start(limit);
    }
  }
  Awaiter(Awaiter &&other) noexcept : m_wait(std::exchange(other.m_wait, nullptr)) {}
  Awaiter(const Awaiter &) = delete;
  Awaiter &operator=(const Awaiter &) = delete;
  ~Awaiter() {
    if (!m_wait)
      return;
    m_wait->done = true;
    m_wait->waiter = {};
    m_wait->timer.stop();
    QObject::disconnect(m_wait->fired);
    QObject::disconnect(m_wait->gone);
    m_wait->deleteLater();
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiter) noexcept { m_wait->waiter = waiter; }
  Result await_resume() { return std::move(m_wait->result); }

private:
  Wait<Result> *m_wait;
};
} // namespace await_signal_detail

// Waits for `signal` of `sender`, at most `limit` (kUntilSenderGoes: no time limit), and always
// ends when `sender` is destroyed; an emission before the wait began does not count. Nothing
// when the time ran out or the sender is gone: the caller must not touch it then.
template <typename Sender, typename Owner, typename... Args>
requires std::is_base_of_v<Owner, Sender> && std::is_base_of_v<QObject, Owner>
    QCoro::Task<SignalResult<std::remove_cvref_t<Args>...>>
    awaitSignal(Sender *sender, void (Owner::*signal)(Args...), std::chrono::milliseconds limit) {
  if (!sender)
    co_return std::nullopt;
  co_return co_await await_signal_detail::Awaiter<Sender, Args...>(sender, signal, limit);
}
