/*
 * Shapes the service's requests and percent-encodes outside values; it keeps no state, so the
 * functions can be called in any order.
 */
#include "core/api/request_builder.h"

#include "core/api/api_config.h"

namespace RequestBuilder {

QNetworkRequest build(const QString &path, const std::optional<QString> &bearerToken) {
  // StrictMode makes a wrongly encoded path an invalid URL instead of letting Qt repair it.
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

std::optional<QString> pathSegment(const QString &value) {
  if (value.isEmpty() || value == u"." || value == u"..")
    return std::nullopt;
  // Percent-encoding leaves only ASCII, so Latin-1 loses nothing: "a/b" becomes "a%2Fb".
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString queryValue(const QString &value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace RequestBuilder
