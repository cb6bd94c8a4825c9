/*
 * Builds network requests with the client's language and TLS configuration already set, and
 * encodes outside values so that callers can join them into an address.
 */
#include "core/api/request_builder.h"

#include "core/api/api_config.h"
#include "core/app_language.h"

namespace RequestBuilder {

QNetworkRequest build(const QString &path, const std::optional<QString> &bearerToken) {
  // Strict parsing leaves the URL empty and invalid when the path holds a malformed percent
  // sequence, where the tolerant default would quietly repair it into another address.
  QNetworkRequest request(QUrl(ApiConfig::apiRoot() + path, QUrl::StrictMode));
  request.setRawHeader("Content-Type", "application/json");
  request.setRawHeader("Accept", "application/json");
  request.setRawHeader("Accept-Language", AppLanguage::code().toLatin1());
  if (bearerToken)
    request.setRawHeader("Authorization", "Bearer " + bearerToken->toUtf8());
  request.setSslConfiguration(ApiConfig::sslConfiguration());
  return request;
}

QNetworkRequest buildPlain(const QUrl &url) {
  QNetworkRequest request(url);
  request.setRawHeader("Accept-Language", AppLanguage::code().toLatin1());
  request.setSslConfiguration(ApiConfig::sslConfiguration());
  return request;
}

std::optional<QString> pathSegment(const QString &value) {
  if (value.isEmpty() || value == u"." || value == u"..")
    return std::nullopt;
  // "12/3" becomes "12%2F3" and stays one segment; the encoded form is pure ASCII, so Latin-1
  // loses nothing.
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString queryValue(const QString &value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace RequestBuilder
