#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

// An HTTP/1.1 client that runs on the thread that calls it (the UI thread), driven by its event
// loop: one socket per connection, kept alive and reused for the next request to the same
// scheme, host and port.
namespace Http1 {

struct Request {
  QByteArray method; // GET, POST, PUT, DELETE
  QUrl url;          // http or https; checked by the caller
  QList<std::pair<QByteArray, QByteArray>> fields;
  std::optional<QByteArray> body; // sent with its Content-Length; none for a GET
  QSslConfiguration tls;
};

struct Answer {
  int status = 0;
  QByteArray contentType;
  QByteArray body; // empty when the body went to a sink
};

// Receives the body as it arrives, once the status is known. Returns an error text to stop the
// transfer, or an empty string.
using BodySink = std::function<QString(int status, QByteArrayView bytes)>;

// The largest body held in memory; larger ones are refused.
constexpr qint64 kMaxBodyInMemory = 64 * 1024 * 1024;

// The request's first line and header fields, and its body: what goes on the wire. Refuses
// (nullopt) a field whose name is not a token or whose value holds a line break or NUL, so
// that no value can add a field or a request of its own.
std::optional<QByteArray> requestBytes(const Request &request);

// Sends the request and waits for the whole answer. A request goes out once: only a GET whose
// reused connection turns out to be closed before any answer byte is sent again, once, on a new
// connection. Redirects are answers like any other. `timeoutMs` bounds the whole exchange,
// connecting included; 0 means no limit. Without a sink the body is kept (up to
// kMaxBodyInMemory). Throws TransportError.
QCoro::Task<Answer> perform(Request request, BodySink sink, int timeoutMs);

} // namespace Http1
