#include "core/api/http_transport.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <cstring>
#include <functional>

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
    std::memcpy(out, m_data.constData() + m_pos, size_t(n));
    m_pos += n;
    return n;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

private:
  QByteArray m_data;
  qint64 m_pos = 0;
};

QPointer<QNetworkAccessManager> &managerInstance() {
  static QPointer<QNetworkAccessManager> instance;
  return instance;
}

QNetworkAccessManager &manager() {
  // Everything here runs on the UI thread. It goes while the application object still exists:
  // closing its pooled TLS connections later, from the network thread's clean-up, warns.
  QPointer<QNetworkAccessManager> &instance = managerInstance();
  if (!instance) {
    instance = new QNetworkAccessManager(QCoreApplication::instance());
    qAddPostRoutine([] { delete managerInstance().data(); });
  }
  return *instance;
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

void applyCommonAttributes(QNetworkRequest &request) {
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  // Each call stands alone: nothing the server set earlier rides along with a later request.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
}

QNetworkReply *start(HttpMethod method, QNetworkRequest request, const QByteArray &body) {
  applyCommonAttributes(request);
  if (method == HttpMethod::Get)
    return manager().sendCustomRequest(request, verbFor(method));
  // Without buffering, the network stack cannot rewind the body either.
  request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
  request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
  auto *device = new OneShotBody(body, nullptr);
  QNetworkReply *reply = manager().sendCustomRequest(request, verbFor(method), device);
  device->setParent(reply);
  return reply;
}

using ReplyGuard = std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)>;

ReplyGuard guarded(QNetworkReply *reply) {
  return ReplyGuard(reply, [](QNetworkReply *r) {
    // Our handlers capture the caller's frame, which is about to go.
    QObject::disconnect(r, nullptr, nullptr, nullptr);
    r->deleteLater();
  });
}

// Waits for the reply to finish, aborting it when `timeoutMs` (over the whole transfer, not only
// silence on the line) passes; throws TransportError for failures below HTTP.
QCoro::Task<int> finish(QNetworkReply *reply, int timeoutMs, std::function<QString()> sinkError) {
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
  if (!reply->isFinished())
    co_await reply;
  deadline.stop();

  if (timedOut)
    throw TransportError("Operation timed out");
  if (sinkError) {
    const QString why = sinkError();
    if (!why.isEmpty())
      throw TransportError(why.toStdString());
  }
  if (reply->error() == QNetworkReply::ContentReSendError)
    throw TransportError("Connection closed before the answer arrived; the request was not "
                         "sent again");
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid() || isTransportFailure(reply->error()))
    throw TransportError(reply->errorString().toStdString());
  co_return status.toInt();
}

} // namespace

namespace HttpTransport {

QCoro::Task<HttpAnswer> send(HttpMethod method, QNetworkRequest request,
                             std::optional<QByteArray> body, int timeoutMs) {
  const QByteArray payload = body.value_or(QByteArray());
  const ReplyGuard reply = guarded(start(method, request, payload));
  const std::function<QString()> noSink;
  HttpAnswer answer;
  answer.status = co_await finish(reply.get(), timeoutMs, noSink);
  answer.contentType = reply->rawHeader("Content-Type");
  answer.body = reply->readAll();
  co_return answer;
}

QCoro::Task<HttpAnswer> fetchInto(QNetworkRequest request, QIODevice *sink, int timeoutMs) {
  const ReplyGuard reply = guarded(start(HttpMethod::Get, request, QByteArray()));
  QString writeError;
  const auto drain = [&writeError, sink, r = reply.get()] {
    const QByteArray chunk = r->readAll();
    if (!writeError.isEmpty() ||
        r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
      return;
    if (sink->write(chunk) != chunk.size()) {
      writeError = QStringLiteral("Could not write the file: ") + sink->errorString();
      r->abort();
    }
  };
  QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
  const std::function<QString()> sinkError = [&writeError] { return writeError; };
  HttpAnswer answer;
  answer.status = co_await finish(reply.get(), timeoutMs, sinkError);
  drain();
  if (!writeError.isEmpty())
    throw TransportError(writeError.toStdString());
  answer.contentType = reply->rawHeader("Content-Type");
  co_return answer;
}

} // namespace HttpTransport
