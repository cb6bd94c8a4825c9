#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <optional>

namespace RequestBuilder {

// The one place that shapes a request to the service: the address below the API root, the
// JSON content headers, the client's language as Accept-Language ("ar" or "en", so that the
// service's own messages come in it) and, when a token is given, "Authorization: Bearer <token>".
// `path` must already be percent-encoded where it carries outside values (see pathSegment).
QNetworkRequest build(const QString &path, const std::optional<QString> &bearerToken);

// A plain GET to a full address with no headers of ours but the language (the PDF download).
QNetworkRequest buildPlain(const QUrl &url);

// Percent-encodes one outside value for use as a whole path segment, so that it can neither
// change the path nor add a parameter; letters, digits and "-._~" stay as they are, so ordinary
// batch numbers go out unchanged. Empty, "." and ".." yield nothing: the network stack resolves
// dot segments (even percent-encoded ones), so such a value would address another resource.
std::optional<QString> pathSegment(const QString &value);

// Percent-encodes one outside value for use as a query value ("&", "=", "#" and the like
// included).
QString queryValue(const QString &value);

} // namespace RequestBuilder
