#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTest>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

// A self-signed certificate for 127.0.0.1 and localhost (and `extraName`, when given), written
// into `dir` by the openssl tool.
struct CertFiles {
  QString certFile; // cert.pem
  QString keyFile;  // key.pem (RSA, unencrypted)
  bool isValid() const { return !certFile.isEmpty() && !keyFile.isEmpty(); }
};
CertFiles makeSelfSignedCert(const QString &dir, const QString &extraName = {});

// The default TLS configuration plus `caFile` as one more trusted authority.
QSslConfiguration trustingConfiguration(const QString &caFile);

// From now on every message logged is kept in capturedLog() as well; it still reaches the
// handler that was there before.
void captureLog();
// What was logged since captureLog(), in order; a test may clear it.
QStringList &capturedLog();

// Writes `bytes` to the file `name` in `dir`; its path, or empty when it could not be written.
QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes);

// The bytes of tests/fixtures/<name> without the final line break; empty (with a warning) if it
// cannot be read.
QByteArray fixture(const QString &name);

// Thrown by awaitTask when the coroutine has not finished in time.
class AwaitTimeout : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace test_detail {
template <typename T> struct Outcome {
  bool done = false;
  std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
  std::exception_ptr error;
};

template <typename T>
QCoro::Task<> collectOutcome(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      out->value.emplace();
    } else {
      T value = co_await task;
      out->value.emplace(std::move(value));
    }
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}
} // namespace test_detail

// Runs `task` on the event loop until it finishes and returns its value or rethrows its
// exception. QCoro::waitFor may hang on a throwing task; this gives up after `timeoutMs` with
// AwaitTimeout (the coroutine itself then keeps running, so it must not outlive its captures).
template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 10000) {
  auto out = std::make_shared<test_detail::Outcome<T>>();
  auto running = test_detail::collectOutcome(std::move(task), out);
  if (!QTest::qWaitFor([&] { return out->done; }, timeoutMs))
    throw AwaitTimeout("coroutine did not finish within " + std::to_string(timeoutMs) + " ms");
  if (out->error)
    std::rethrow_exception(out->error);
  if constexpr (!std::is_void_v<T>)
    return std::move(*out->value);
}

// Calls `start` (which returns a QCoro::Task) and awaits it as awaitTask does; `start` may be a
// coroutine lambda capturing locals by reference, since it stays alive until the task ends.
template <typename Start> auto runCoroutine(Start &&start, int timeoutMs = 10000) {
  return awaitTask(std::forward<Start>(start)(), timeoutMs);
}
