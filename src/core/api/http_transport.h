#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <stdexcept>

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

// Sends the request once and waits for the whole answer. A request with a body goes out through
// a one-shot upload device, so that the network stack cannot send it a second time when a
// connection closes before the answer: a repeated "generate" would be lost money.
// timeoutMs 0 means no limit. Throws TransportError.
QCoro::Task<HttpAnswer> send(HttpMethod method, QNetworkRequest request,
                             std::optional<QByteArray> body, int timeoutMs = 0);

} // namespace HttpTransport
