#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QUrl>

// Where the service lives and how it is reached. The build-time base address may be overridden at
// run time by HALCYTE_BASE_URL (local servers, tests); HALCYTE_CA_FILE adds one trusted CA.
namespace ApiConfig {

// The base address followed by "/api/mobile/v1", without a trailing slash.
QString apiRoot();

// Null when the address may be used; otherwise why it is refused. Plain http is accepted only
// for a loopback host, so the token never crosses a network unencrypted.
QString refusalFor(const QUrl &url);

// The TLS settings every request uses: the system's CAs plus the optional extra one.
QSslConfiguration sslConfiguration();

// Tests point the client at their own server without touching the environment.
void overrideBaseUrl(const QString &baseUrl);

} // namespace ApiConfig
