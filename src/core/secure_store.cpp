#include "core/secure_store.h"

#include "core/await_signal.h"
#include "core/logging.h"

#include <QHash>
#include <QPointer>
#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("halcyte");

bool &memoryOnly() {
  static bool value = false;
  return value;
}

// Values kept for this run only: the memory backend, or what the keyring could not take.
QHash<QString, QString> &memoryValues() {
  static QHash<QString, QString> values;
  return values;
}

// Logs only the first failure of the run; later calls return silently, whatever their reason.
void reportUnavailable(const QString &why) {
  static bool reported = false;
  if (reported)
    return;
  reported = true;
  qCWarning(lcStore).noquote() << "The keyring is unavailable; credentials are kept for this run "
                                  "only:"
                               << why;
}

template <typename JobT> QCoro::Task<QKeychain::Error> runJob(JobT *job) {
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  std::unique_ptr<JobT, void (*)(JobT *)> guard(job, [](JobT *j) { j->deleteLater(); });
  job->start();
  // The keyring may ask the person to unlock it first, which takes as long as it takes.
  if (!co_await awaitSignal(job, &QKeychain::Job::finished, kUntilSenderGoes))
    co_return QKeychain::OtherError;
  co_return job->error();
}

bool isUnavailable(QKeychain::Error error) {
  return error == QKeychain::NoBackendAvailable || error == QKeychain::AccessDenied ||
         error == QKeychain::AccessDeniedByUser || error == QKeychain::NotImplemented ||
         error == QKeychain::OtherError;
}

} // namespace

void SecureStore::useMemoryBackend() {
  memoryOnly() = true;
}

QCoro::Task<std::optional<QString>> SecureStore::read(QString key) {
  if (memoryOnly() || memoryValues().contains(key)) {
    const auto it = memoryValues().constFind(key);
    co_return it == memoryValues().constEnd() ? std::nullopt : std::optional<QString>(*it);
  }
  auto *job = new QKeychain::ReadPasswordJob(kService);
  job->setKey(key);
  const QKeychain::Error error = co_await runJob(job);
  if (error == QKeychain::NoError)
    co_return job->textData();
  if (error != QKeychain::EntryNotFound)
    reportUnavailable(job->errorString());
  co_return std::nullopt;
}

QCoro::Task<bool> SecureStore::write(QString key, QString value, WhenUnavailable fallback) {
  if (memoryOnly()) {
    memoryValues().insert(key, value);
    co_return true;
  }
  auto *job = new QKeychain::WritePasswordJob(kService);
  job->setKey(key);
  job->setTextData(value);
  const QKeychain::Error error = co_await runJob(job);
  if (error == QKeychain::NoError) {
    memoryValues().remove(key);
    co_return true;
  }
  if (isUnavailable(error))
    reportUnavailable(job->errorString());
  // A kept value hides any older one still in the keyring, because read() asks the map first; with
  // Drop, a value kept earlier goes too.
  if (fallback == WhenUnavailable::KeepForThisRun)
    memoryValues().insert(key, value);
  else
    memoryValues().remove(key);
  co_return false;
}

QCoro::Task<> SecureStore::remove(QString key) {
  memoryValues().remove(key);
  if (memoryOnly())
    co_return;
  auto *job = new QKeychain::DeletePasswordJob(kService);
  job->setKey(key);
  const QKeychain::Error error = co_await runJob(job);
  if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
    reportUnavailable(job->errorString());
}
