#include "core/api/http_transport.h"

#include <QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

// Serves the body once; reset() fails so a resend attempt ends in an error instead of a
// duplicate request.
class OneShotBody : public QIODevice {
public:
  explicit OneShotBody(QByteArray data, QObject *parent)
      : QIODevice(parent), m_data(std::move(data)) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  bool reset() override { return false; }
  qint64 bytesAvailable() const override {
    return (m_data.size() - m_pos) + QIODevice::bytesAvailable();
  }
  qint64 size() const override { return m_data.size(); }
  bool atEnd() const override { return m_pos >= m_data.size(); }

protected:
  qint64 readData(char *out, qint64 max) override {
    const qint64 n = std::min<qint64>(max, m_data.size() - m_pos);
    if (n <= 0)
      return m_pos >= m_data.size() ? -1 : 0;
    memcpy(out, m_data.constData() + m_pos, size_t(n));
    m_pos += n;
    return n;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

private:
  QByteArray m_data;
  qint64 m_pos = 0;
};

QNetworkAccessManager &manager() {
  // One manager per thread; everything here runs on the UI thread.
  thread_local QNetworkAccessManager instance;
  return instance;
}

// Network-layer failures (1–199) and protocol failures (301–399) carry no answer worth reading;
// content and server errors (201–299, 401–499) are ordinary HTTP statuses.
bool isTransportFailure(QNetworkReply::NetworkError error) {
  const int code = int(error);
  return (code >= 1 && code < 200) || (code >= 300 && code < 400);
}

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

} // namespace

namespace HttpTransport {

QCoro::Task<HttpAnswer> send(HttpMethod method, QNetworkRequest request,
                             std::optional<QByteArray> body, int timeoutMs) {
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);

  QNetworkReply *reply = nullptr;
  if (body) {
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    auto *device = new OneShotBody(*body, nullptr);
    reply = manager().sendCustomRequest(request, verbFor(method), device);
    device->setParent(reply);
  } else {
    reply = manager().sendCustomRequest(request, verbFor(method));
  }
  std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
      reply, [](QNetworkReply *r) { r->deleteLater(); });

  // The limit covers the whole transfer, not only silence on the line.
  bool timedOut = false;
  QTimer deadline;
  if (timeoutMs > 0) {
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
      timedOut = true;
      reply->abort();
    });
    deadline.start(timeoutMs);
  }

  co_await reply;
  deadline.stop();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (timedOut)
    throw TransportError("Operation timed out");
  if (!status.isValid() || isTransportFailure(reply->error()))
    throw TransportError(reply->errorString().toStdString());

  HttpAnswer answer;
  answer.status = status.toInt();
  answer.contentType = reply->rawHeader("Content-Type");
  answer.body = reply->readAll();
  co_return answer;
}

} // namespace HttpTransport
