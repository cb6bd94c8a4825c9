#include "core/api/http_transport.h"

#include "core/api/api_config.h"
#include "core/api/http1_client.h"

#include <QIODevice>

namespace {

QByteArray verbFor(HttpMethod method) {
  switch (method) {
  case HttpMethod::Get:
    return "GET";
  case HttpMethod::Post:
    return "POST";
  case HttpMethod::Put:
    return "PUT";
  case HttpMethod::Delete:
    return "DELETE";
  }
  return "GET";
}

Http1::Request toRequest(HttpMethod method, const QNetworkRequest &request,
                         std::optional<QByteArray> body) {
  // Plain http only to this machine, whoever asks.
  const QString refusal = ApiConfig::refusalFor(request.url());
  if (!refusal.isNull())
    throw TransportError(refusal.toStdString());
  // Built with its TLS configuration: a default-made one costs more than the whole request.
  Http1::Request out{.method = verbFor(method),
                     .url = request.url(),
                     .fields = {},
                     .body = {},
                     .tls = request.sslConfiguration()};
  const QList<QByteArray> names = request.rawHeaderList();
  out.fields.reserve(names.size());
  for (const QByteArray &name : names)
    out.fields.append({name, request.rawHeader(name)});
  // Every method but GET states its length, an empty body included.
  if (method != HttpMethod::Get)
    out.body = body.value_or(QByteArray());
  return out;
}

} // namespace

namespace HttpTransport {

QCoro::Task<HttpAnswer> send(HttpMethod method, QNetworkRequest request,
                             std::optional<QByteArray> body, int timeoutMs) {
  Http1::Request outgoing = toRequest(method, request, std::move(body));
  const Http1::Answer answer = co_await Http1::perform(std::move(outgoing), {}, timeoutMs);
  HttpAnswer out;
  out.status = answer.status;
  out.contentType = answer.contentType;
  out.body = answer.body;
  co_return out;
}

QCoro::Task<HttpAnswer> fetchInto(QNetworkRequest request, QIODevice *sink, int timeoutMs) {
  Http1::Request outgoing = toRequest(HttpMethod::Get, request, std::nullopt);
  const Http1::BodySink toSink = [sink](int status, QByteArrayView bytes) -> QString {
    if (status != 200)
      return {};
    if (sink->write(bytes.data(), bytes.size()) != bytes.size())
      return QStringLiteral("Could not write the file: ") + sink->errorString();
    return {};
  };
  const Http1::Answer answer = co_await Http1::perform(std::move(outgoing), toSink, timeoutMs);
  HttpAnswer out;
  out.status = answer.status;
  out.contentType = answer.contentType;
  co_return out;
}

} // namespace HttpTransport
