#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <optional>

namespace RequestBuilder {

// The one place that shapes a request to the service: the address below the API root, the
// JSON content headers and, when a token is given, "Authorization: Bearer <token>".
// `path` must already be percent-encoded where it carries outside values (see pathSegment).
QNetworkRequest build(const QString &path, const std::optional<QString> &bearerToken);

// A plain GET to a full address with no headers of ours (the PDF download).
QNetworkRequest buildPlain(const QUrl &url);

// Percent-encodes one value for use inside a path segment or query value, so that it cannot
// change the path or add a parameter. Ordinary batch numbers and ids come out unchanged.
QString pathSegment(const QString &value);

} // namespace RequestBuilder
