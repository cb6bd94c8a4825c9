#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <stdexcept>

class DownloadProgress;
class QIODevice;

// What the server answered: status, content type and body bytes, untouched.
struct HttpAnswer {
  int status = 0;
  QByteArray contentType;
  QByteArray body;
};

// A failure below HTTP: no connection, TLS refused, a connection closed early, a time limit.
class TransportError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class HttpMethod { Get, Post, Put, Delete };

namespace HttpTransport {

// Sends the request through the application's one network access manager and waits for the
// whole answer, on the calling thread's event loop (the UI thread). The desktop's and the
// environment's proxy settings apply; gzip and deflate answers are unpacked; HTTP/2 is used where
// the server offers it; connections and TLS sessions are reused. POST, PUT and DELETE go out
// through a one-shot upload device, so that the network stack cannot send them a second time
// when a kept connection closes before the answer: a repeated "generate" would be lost money.
// Redirects are not followed, cookies are neither stored nor sent, TLS errors are never ignored
// (the request's TLS configuration supplies the trusted authorities). Plain http goes only to
// this machine; a header value that would break its line is refused. Bodies held in memory are
// limited to 64 MiB. timeoutMs bounds the whole exchange, 0 means no limit. Throws
// TransportError.
QCoro::Task<HttpAnswer> send(HttpMethod method, QNetworkRequest request,
                             std::optional<QByteArray> body, int timeoutMs = 0);

// Opens `connections` TLS connections to the service at `url` ahead of the requests that will
// use them (the tabs' first fetches right after sign-in run side by side, and each would
// otherwise pay its own connection and TLS handshake). Nothing for plain http or a refused
// address.
void warmUp(const QUrl &url, int connections);

// A GET whose body, when the status is 200, is written to `sink` as it arrives instead of being
// held in memory; the answer then carries an empty body. Any other status's body is dropped.
// `timeoutMs` bounds the whole transfer. `progress`, when given, hears of every piece received
// and can stop the transfer. Throws TransportError, also when `sink` refuses a write or the
// transfer was cancelled.
QCoro::Task<HttpAnswer> fetchInto(QNetworkRequest request, QIODevice *sink, int timeoutMs,
                                  DownloadProgress *progress = nullptr);

} // namespace HttpTransport
