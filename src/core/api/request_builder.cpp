#include "core/api/request_builder.h"

#include "core/api/api_config.h"

namespace RequestBuilder {

QNetworkRequest build(const QString &path, const std::optional<QString> &bearerToken) {
  QNetworkRequest request(QUrl(ApiConfig::apiRoot() + path, QUrl::StrictMode));
  request.setRawHeader("Content-Type", "application/json");
  request.setRawHeader("Accept", "application/json");
  if (bearerToken)
    request.setRawHeader("Authorization", "Bearer " + bearerToken->toUtf8());
  request.setSslConfiguration(ApiConfig::sslConfiguration());
  return request;
}

QNetworkRequest buildPlain(const QUrl &url) {
  QNetworkRequest request(url);
  request.setSslConfiguration(ApiConfig::sslConfiguration());
  return request;
}

QString pathSegment(const QString &value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace RequestBuilder
