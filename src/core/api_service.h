#pragma once

#include "core/api_result.h"

#include <QString>
#include <qcorotask.h>

#include <optional>
#include <stdexcept>

// How downloadFile fails; what() is the text shown after "فشل التحميل: ".
class DownloadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
// The operator stopped the download (DownloadProgress::cancel); no file was left.
class DownloadCancelled : public DownloadError {
public:
  using DownloadError::DownloadError;
};

class DownloadProgress;

// The only component that talks to the service: one static operation per endpoint. Every
// operation yields a value; only downloadFile reports failure by throwing.
class ApiService {
public:
  // Opens connections to the service ahead of the sign-in (TCP and TLS handshakes done while the
  // operator types), so that the login and the tabs' first fetches find them ready.
  static void prepareConnections();
  static QCoro::Task<ApiResult> login(QString username, QString password);
  static QCoro::Task<> saveToken(QString token);
  static QCoro::Task<std::optional<QString>> getToken();
  static QCoro::Task<> removeToken();

  static QCoro::Task<ApiResult> getDashboardStats();
  static QCoro::Task<ApiResult> resetDashboardStats();
  static QCoro::Task<ApiResult> changeCurrency(QString country, QString currency);

  static QCoro::Task<ApiResult> getBatches();
  static QCoro::Task<ApiResult> getBatchCards(QString batchNumber, qint64 page);
  static QCoro::Task<ApiResult> generateCards(nlohmann::ordered_json request);
  static QCoro::Task<ApiResult> deleteBatch(QString batchNumber);
  // Writes the answer to `fileName` in this run's private folder of the temporary directory
  // (downloadFolder(); the file replaced, readable by this user only) and yields the path.
  // Throws DownloadError, whose what() is the error's text, on any failure.
  static QCoro::Task<QString> downloadFile(QString url, QString fileName);
  // The same, reporting what has arrived to `progress` (may be null), which can also stop it:
  // DownloadCancelled is thrown then.
  static QCoro::Task<QString> downloadFile(QString url, QString fileName,
                                           DownloadProgress *progress);
  // The private folder downloads go to (0700, inside the temporary directory); empty when it
  // cannot be made.
  static QString downloadFolder();
  // Removes a file that downloadFile wrote, once it has been copied or is not wanted; any other
  // path is left alone.
  static void discardDownload(const QString &path);
  // The address of a batch's PDF sheet, the token in its query; every value is percent-encoded.
  // Empty when the batch number cannot stand in an address (empty, "." or "..").
  static QString pdfUrl(const QString &batchNumber, const QString &token, qint64 columns,
                        qint64 rows);

  static QCoro::Task<ApiResult> getServices();
  static QCoro::Task<ApiResult> createService(nlohmann::ordered_json body);
  static QCoro::Task<ApiResult> updateService(qint64 id, nlohmann::ordered_json body);
  static QCoro::Task<ApiResult> getRouters();
  static QCoro::Task<nlohmann::ordered_json> getRemoteDevices(); // a JSON array
  static QCoro::Task<ApiResult> addRemoteDevice(nlohmann::ordered_json body);
  static QCoro::Task<ApiResult> deleteRemoteDevice(qint64 id);
  static QCoro::Task<ApiResult> changePassword(QString oldPassword, QString newPassword,
                                               QString confirmation);

  static QCoro::Task<ApiResult> getPrintSettings();
  static QCoro::Task<ApiResult> storePrintSettings(nlohmann::ordered_json settings);
  static QCoro::Task<ApiResult> saveHotspotSettings(nlohmann::ordered_json settings);

  // The time limit of downloadFile over the whole transfer (300 s); tests shorten it.
  static void setDownloadTimeLimitMs(int milliseconds);
};
