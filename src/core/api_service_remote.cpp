// Remote devices and the PDF download.
#include "core/api_service.h"

#include "core/api/api_config.h"
#include "core/api/decoding.h"
#include "core/api/endpoint.h"
#include "core/api/request_builder.h"
#include "core/logging.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrlQuery>

#include <sys/stat.h>

#include <filesystem>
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

// The permissions a file written the ordinary way would get (the temporary file starts at 0600).
QFileDevice::Permissions ordinaryPermissions() {
  // The mask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a mask of 022 this gives 0644: the owner reads and writes, group and others only read.
  const mode_t mode = 0666 & ~mask;
  QFileDevice::Permissions result;
  if (mode & S_IRUSR)
    result |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
  if (mode & S_IWUSR)
    result |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
  if (mode & S_IRGRP)
    result |= QFileDevice::ReadGroup;
  if (mode & S_IWGRP)
    result |= QFileDevice::WriteGroup;
  if (mode & S_IROTH)
    result |= QFileDevice::ReadOther;
  if (mode & S_IWOTH)
    result |= QFileDevice::WriteOther;
  return result;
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

QCoro::Task<QString> ApiService::downloadFile(QString url, QString fileName) {
  const QUrl address(url);
  logLine(QStringLiteral("Downloading from: ") + loggableAddress(address));
  try {
    // The name and the address are both checked before a file is created or a connection used. The
    // check throws inside the try block, so its error is logged like the others.
    const QString target = QDir(QDir::tempPath()).filePath(safeFileName(fileName));
    const QString refusal = ApiConfig::refusalFor(address);
    // A null string means "no refusal"; an empty but non-null one would still refuse.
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
        co_await HttpTransport::fetchInto(request, &part, downloadTimeLimitMs());
    logLine(QStringLiteral("Download Response Status: ") + QString::number(answer.status));
    // fetchInto has dropped the body of such an answer, so the part file is empty; its destructor
    // deletes it as the exception leaves the block.
    if (answer.status != 200) {
      logLine(QStringLiteral("Download failed with status: ") + QString::number(answer.status));
      throw DownloadError("Exception: Server returned status: " + std::to_string(answer.status));
    }
    // Buffered bytes must reach the file before the rename, so that a full disk is noticed while
    // the old target is still in place.
    if (!part.flush())
      throw DownloadError(
          ("Exception: Could not write the file: " + part.errorString()).toStdString());
    // Done before the rename, so that the target does not appear under its final name with the
    // private 0600 permissions.
    part.setPermissions(ordinaryPermissions());
    std::error_code renameError;
    // Both names are in the same directory, so the rename replaces an existing target in one step.
    // The error_code overload reports failure without throwing, which lets the message be worded
    // here.
    std::filesystem::rename(QFile::encodeName(part.fileName()).toStdString(),
                            QFile::encodeName(target).toStdString(), renameError);
    if (renameError)
      throw DownloadError("Exception: Could not save the file: " + renameError.message());
    // Switched off only after the rename succeeded; until then each early exit relies on automatic
    // removal to clear the part file.
    part.setAutoRemove(false);
    logLine(QStringLiteral("File saved to: ") + target);
    co_return target;
  } catch (const std::exception &error) {
    // DownloadError texts thrown above already start with "Exception: "; others, such as a
    // TransportError, get the prefix here, so it appears once.
    const bool ours = dynamic_cast<const DownloadError *>(&error) != nullptr;
    const QString text = withoutToken((ours ? QString() : QStringLiteral("Exception: ")) +
                                          QString::fromUtf8(error.what()),
                                      address);
    logLine(QStringLiteral("Download error detailed: ") + text);
    // Whatever failed, the caller sees a single exception type, and its text has been through
    // withoutToken.
    throw DownloadError(text.toStdString());
  }
}
