// Remote devices and the PDF download.
#include "core/api_service.h"

#include "core/api/api_config.h"
#include "core/api/decoding.h"
#include "core/api/endpoint.h"
#include "core/api/request_builder.h"
#include "core/download_progress.h"
#include "core/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrlQuery>

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

using json = nlohmann::ordered_json;

// Held in a function-local static so that the setter and downloadFile share one value: 300 * 1000
// ms is five minutes. A download reads it once when its transfer starts, so a later change does
// not touch a running one.
int &downloadTimeLimitMs() {
  static int value = 300 * 1000;
  return value;
}

// The key of one "key=value" query part, percent-decoded.
QString queryKey(const QString &part) {
  // A part without "=" is all key. Decoding the key means that "tok%65n=x" is recognized as
  // "token" too.
  const qsizetype eq = part.indexOf(u'=');
  return QUrl::fromPercentEncoding(part.left(eq < 0 ? part.size() : eq).toLatin1());
}

// The address as it may be logged: the value of its "token" key (and any password) left out.
QString loggableAddress(const QUrl &url) {
  QUrl copy = url.adjusted(QUrl::RemovePassword);
  if (copy.hasQuery()) {
    // The query is split in its encoded form, so that an "&" inside a value, written %26, does not
    // cut the value in two. "token=abc&columns=3" comes out as "token=&columns=3".
    QStringList parts = copy.query(QUrl::FullyEncoded).split(u'&');
    for (QString &part : parts) {
      if (queryKey(part) == u"token")
        part = part.left(part.indexOf(u'=') < 0 ? part.size() : part.indexOf(u'=')) + u'=';
    }
    copy.setQuery(parts.join(u'&'), QUrl::StrictMode);
  }
  return copy.toString();
}

// Takes every form of the token's value out of an error text: platform errors may quote the
// address.
QString withoutToken(QString text, const QUrl &url) {
  const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
  // Also covers an address without a token. Removing a string of one to three characters would cut
  // pieces out of ordinary words in the message.
  if (token.size() < 4)
    return text;
  // An error may quote the token decoded, encoded as pdfUrl does it, or as the address spells it.
  // For "12|ab" both "12|ab" and "12%7Cab" are removed.
  for (const QString &form :
       {token, RequestBuilder::queryValue(token),
        QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyEncoded)})
    text.remove(form);
  return text;
}

// A file name that stays inside the temporary directory: separators become "_".
QString safeFileName(QString name) {
  for (QChar &c : name) {
    if (c == u'/' || c == u'\\' || c == QChar(0))
      c = u'_';
  }
  // Tested after the replacement: "../x" has become the harmless name ".._x", but "." and ".."
  // contain no separator and would name a directory.
  if (name.isEmpty() || name == u"." || name == u"..")
    throw DownloadError("Exception: Invalid file name");
  return name;
}

// This run's downloads: a folder of its own in the temporary directory that only this user can
// enter (0700), made when first needed (again when something cleared it) and removed at exit.
QString privateDownloadFolder() {
  static std::unique_ptr<QTemporaryDir> folder;
  if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir() ||
      !folder->path().startsWith(QDir::tempPath() + u'/')) {
    folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath("halcyte-XXXXXX"));
    if (!folder->isValid())
      throw DownloadError(
          ("Exception: Could not create the folder: " + folder->errorString()).toStdString());
  }
  return folder->path();
}

void logLine(const QString &line) {
  // Without noquote, Qt would put the text in quotes and escape characters in it.
  qCInfo(lcApi).noquote() << line;
}

} // namespace

// ---- remote devices
// -------------------------------------------------------------------------------

QCoro::Task<json> ApiService::getRemoteDevices() {
  Endpoint e;
  e.path = QStringLiteral("/remote-devices");
  e.rule = AnswerRule::DataWrapped;
  e.decoding = TextDecoding::Utf8;
  const Endpoint endpoint = e;
  const ApiResult result = co_await EndpointCall::perform(endpoint, std::nullopt);
  // Every failure, a missing token included, shows as no devices.
  const auto list = result.find("data");
  // An answer without a "data" array is treated like a failure, so callers can iterate over the
  // result without checking it.
  if (!Results::isSuccess(result) || list == result.end() || !list->is_array())
    co_return json::array();
  // `list` points into `result`, so the array is copied out before that local is destroyed.
  co_return *list;
}

QCoro::Task<ApiResult> ApiService::addRemoteDevice(json body) {
  Endpoint e;
  e.method = HttpMethod::Post;
  e.path = QStringLiteral("/remote-devices");
  e.rule = AnswerRule::DataWrapped;
  // Adding a device may be answered with 201 as well as 200.
  e.accepted = {200, 201};
  e.decoding = TextDecoding::Utf8;
  const Endpoint endpoint = e;
  co_return co_await EndpointCall::perform(endpoint, body);
}

QCoro::Task<ApiResult> ApiService::deleteRemoteDevice(qint64 id) {
  Endpoint e;
  e.method = HttpMethod::Delete;
  e.path = QStringLiteral("/remote-devices/") + QString::number(id);
  e.rule = AnswerRule::BodyIgnored;
  e.failureText = FailureText::StatusOnly;
  const Endpoint endpoint = e;
  co_return co_await EndpointCall::perform(endpoint, std::nullopt);
}

// ---- PDF download
// ---------------------------------------------------------------------------------

QString ApiService::pdfUrl(const QString &batchNumber, const QString &token, qint64 columns,
                           qint64 rows) {
  // An empty result tells the caller that no address exists; it must be tested before downloading.
  const std::optional<QString> segment = RequestBuilder::pathSegment(batchNumber);
  if (!segment)
    return {};
  // Batch "B 7", token "12|ab", 3 columns and 8 rows end in
  // "/batches/B%207/pdf?token=12%7Cab&columns=3&rows=8".
  return ApiConfig::apiRoot() + QStringLiteral("/batches/") + *segment +
         QStringLiteral("/pdf?token=") + RequestBuilder::queryValue(token) +
         QStringLiteral("&columns=") + QString::number(columns) + QStringLiteral("&rows=") +
         QString::number(rows);
}

void ApiService::setDownloadTimeLimitMs(int milliseconds) {
  downloadTimeLimitMs() = milliseconds;
}

QString ApiService::downloadFolder() {
  try {
    return privateDownloadFolder();
  } catch (const DownloadError &) {
    return {};
  }
}

void ApiService::discardDownload(const QString &path) {
  const QFileInfo file(path);
  const QString folder = downloadFolder();
  if (!folder.isEmpty() && file.absolutePath() == folder)
    QFile::remove(path);
}

QCoro::Task<QString> ApiService::downloadFile(QString url, QString fileName) {
  co_return co_await downloadFile(std::move(url), std::move(fileName), nullptr);
}

QCoro::Task<QString> ApiService::downloadFile(QString url, QString fileName,
                                              DownloadProgress *progress) {
  const QUrl address(url);
  logLine(QStringLiteral("Downloading from: ") + loggableAddress(address));
  const QPointer<DownloadProgress> watched(progress);
  try {
    const QString name = safeFileName(fileName);
    const QString target = QDir(privateDownloadFolder()).filePath(name);
    const QString refusal = ApiConfig::refusalFor(address);
    if (!refusal.isNull())
      throw DownloadError(("Exception: " + refusal).toStdString());

    // The body goes to a fresh private file first and replaces the target only once complete,
    // so that a failed download leaves no half file and a planted link is never followed.
    QTemporaryFile part(target + QStringLiteral(".XXXXXX.part"));
    if (!part.open())
      throw DownloadError(
          ("Exception: Could not create the file: " + part.errorString()).toStdString());
    const QNetworkRequest request = RequestBuilder::buildPlain(address);
    const HttpAnswer answer =
        co_await HttpTransport::fetchInto(request, &part, downloadTimeLimitMs(), progress);
    logLine(QStringLiteral("Download Response Status: ") + QString::number(answer.status));
    if (answer.status != 200) {
      logLine(QStringLiteral("Download failed with status: ") + QString::number(answer.status));
      throw DownloadError("Exception: Server returned status: " + std::to_string(answer.status));
    }
    if (!part.flush())
      throw DownloadError(
          ("Exception: Could not write the file: " + part.errorString()).toStdString());
    // The sheet holds the cards' passwords: the file stays 0600, as the temporary file began.
    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(part.fileName()).toStdString(),
                            QFile::encodeName(target).toStdString(), renameError);
    if (renameError)
      throw DownloadError("Exception: Could not save the file: " + renameError.message());
    part.setAutoRemove(false);
    logLine(QStringLiteral("File saved to: ") + target);
    co_return target;
  } catch (const std::exception &error) {
    const bool ours = dynamic_cast<const DownloadError *>(&error) != nullptr;
    const QString text = withoutToken((ours ? QString() : QStringLiteral("Exception: ")) +
                                          QString::fromUtf8(error.what()),
                                      address);
    logLine(QStringLiteral("Download error detailed: ") + text);
    if (watched && watched->cancelled())
      throw DownloadCancelled(text.toStdString());
    throw DownloadError(text.toStdString());
  }
}
