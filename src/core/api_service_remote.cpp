// Remote devices and the PDF download: operations whose answers do not follow the common rules.
#include "core/api_service.h"

#include "core/logging.h"

#include <stdexcept>

// Placeholders until the remote-device and download operations are built; they fail safely.
QCoro::Task<nlohmann::ordered_json> ApiService::getRemoteDevices() {
  co_return nlohmann::ordered_json::array();
}

QCoro::Task<ApiResult> ApiService::addRemoteDevice(nlohmann::ordered_json) {
  co_return Results::failure(QStringLiteral("Not available"));
}

QCoro::Task<ApiResult> ApiService::deleteRemoteDevice(qint64) {
  co_return Results::failure(QStringLiteral("Not available"));
}

QCoro::Task<QString> ApiService::downloadFile(QString, QString) {
  throw std::runtime_error("Not available");
  co_return QString();
}

void ApiService::setDownloadTimeLimitMs(int) {}
