#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <stdexcept>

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

// Sends the request once and waits for the whole answer, over HTTP/1.1 on the calling thread's
// event loop, on a kept-alive connection when there is one. Only a GET is ever sent a second
// time, and only when its kept connection turns out to be closed before any answer byte: a
// repeated "generate" would be lost money. Redirects are not followed, cookies are neither
// stored nor sent, TLS errors are never ignored (the request's TLS configuration supplies the
// trusted authorities; certificate and host name are checked). Plain http goes only to this
// machine. Bodies held in memory are limited to a size no answer of the service comes near.
// timeoutMs bounds the whole exchange, 0 means no limit. Throws TransportError.
QCoro::Task<HttpAnswer> send(HttpMethod method, QNetworkRequest request,
                             std::optional<QByteArray> body, int timeoutMs = 0);

// A GET whose body, when the status is 200, is written to `sink` as it arrives instead of being
// held in memory; the answer then carries an empty body. Any other status's body is dropped.
// `timeoutMs` bounds the whole transfer. Throws TransportError, also when `sink` refuses a write.
QCoro::Task<HttpAnswer> fetchInto(QNetworkRequest request, QIODevice *sink, int timeoutMs);

} // namespace HttpTransport
