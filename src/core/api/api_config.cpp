/*
 * Works out the address the client calls and the TLS settings it uses. The base is chosen on each
 * call: a non-empty override wins, then HALCYTE_BASE_URL, then the build-time value. Trailing
 * slashes are cut on each route, so apiRoot can append its path directly.
 */
#include "core/api/api_config.h"

#include "core/build_settings.h"
#include "core/logging.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>

namespace {
QString &overriddenBase() {
  static QString value;
  return value;
}

QString baseUrl() {
  if (!overriddenBase().isEmpty())
    return overriddenBase();
  const QString fromEnv = qEnvironmentVariable("HALCYTE_BASE_URL");
  QString base = fromEnv.isEmpty() ? QString::fromUtf8(BuildSettings::baseUrl) : fromEnv;
  while (base.endsWith(u'/'))
    base.chop(1);
  return base;
}

bool isLoopbackHost(const QString &host) {
  if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
    return true;
  QHostAddress address;
  // Only literals are matched and names are not looked up: an IPv4 or IPv6 loopback literal
  // passes, while a name other than localhost fails even if it resolves to one.
  return address.setAddress(host) && address.isLoopback();
}

QSslConfiguration buildSslConfiguration() {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  const QString caFile = qEnvironmentVariable("HALCYTE_CA_FILE");
  if (!caFile.isEmpty()) {
    const auto certificates = QSslCertificate::fromPath(caFile, QSsl::Pem);
    if (certificates.isEmpty())
      qCWarning(lcApi) << "No certificate could be read from HALCYTE_CA_FILE" << caFile;
    else
      config.addCaCertificates(certificates);
  }
  return config;
}
} // namespace

namespace ApiConfig {

QString apiRoot() {
  return baseUrl() + QStringLiteral("/api/mobile/v1");
}

QString refusalFor(const QUrl &url) {
  if (!url.isValid() || url.host().isEmpty())
    return QStringLiteral("Invalid service address");
  const QString scheme = url.scheme().toLower();
  if (scheme == u"https")
    return {};
  if (scheme == u"http" && isLoopbackHost(url.host()))
    return {};
  return QStringLiteral("Refusing an unencrypted connection to %1").arg(url.host());
}

QSslConfiguration sslConfiguration() {
  // Built once, on the first call; a later change to HALCYTE_CA_FILE has no effect in this
  // process.
  static const QSslConfiguration config = buildSslConfiguration();
  return config;
}

void overrideBaseUrl(const QString &base) {
  QString value = base;
  while (value.endsWith(u'/'))
    value.chop(1);
  overriddenBase() = value;
}

} // namespace ApiConfig
