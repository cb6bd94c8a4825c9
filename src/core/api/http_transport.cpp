#include "core/api/http_transport.h"

#include "core/api/api_config.h"
#include "core/download_progress.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <cstring>
#include <functional>

namespace {

// No answer of the service comes near this; anything larger is refused rather than held.
constexpr qint64 kMaxBodyInMemory = 64 * 1024 * 1024;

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
    // The desktop's proxy settings and http_proxy, https_proxy and no_proxy: operators behind a
    // proxy reach the service through it.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    instance = new QNetworkAccessManager(QCoreApplication::instance());
    instance->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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

bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return true;
  return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

// The network stack writes header values as given: a stored value with a line break in it would
// add a field, or a request of its own.
bool isSendableField(const QByteArray &name, const QByteArray &value) {
  if (name.isEmpty())
    return false;
  for (const char c : name)
    if (!isTokenChar(c))
      return false;
  for (const char c : value)
    if (c == '\r' || c == '\n' || c == '\0')
      return false;
  return true;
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

void checkSendable(const QNetworkRequest &request) {
  // Plain http only to this machine, whoever asks.
  const QString refusal = ApiConfig::refusalFor(request.url());
  if (!refusal.isNull())
    throw TransportError(refusal.toStdString());
  for (const QByteArray &name : request.rawHeaderList())
    if (!isSendableField(name, request.rawHeader(name)))
      throw TransportError("The request has a header field that cannot be sent");
}

void applyCommonAttributes(QNetworkRequest &request) {
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
  // Each call stands alone: nothing the server set earlier rides along with a later request.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
  // Connections may share and keep TLS sessions, so a new one can resume instead of a full
  // handshake where the TLS backend offers it.
  QSslConfiguration tls = request.sslConfiguration();
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  tls.setAllowedNextProtocols(
      {QSslConfiguration::ALPNProtocolHTTP2, QSslConfiguration::NextProtocolHttp1_1});
  tls.setSslOption(QSsl::SslOptionDisableSessionSharing, false);
  tls.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
  request.setSslConfiguration(tls);
}

QNetworkReply *start(HttpMethod method, QNetworkRequest request, const QByteArray &body) {
  checkSendable(request);
  applyCommonAttributes(request);
  if (method == HttpMethod::Get)
    return manager().get(request);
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
    if (!r->isFinished())
      r->abort();
    r->deleteLater();
  });
}

// Waits for the reply to finish, aborting it when `timeoutMs` (over the whole transfer, not only
// silence on the line) passes or when `refusal` names a reason to stop; throws TransportError for
// failures below HTTP.
QCoro::Task<int> finish(QNetworkReply *reply, int timeoutMs, const QString &refusal) {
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
  if (!refusal.isEmpty())
    throw TransportError(refusal.toStdString());
  if (reply->error() == QNetworkReply::ContentReSendError)
    throw TransportError("Connection closed before the answer arrived; the request was not "
                         "sent again");
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid() || isTransportFailure(reply->error()))
    throw TransportError(reply->errorString().toStdString());
  co_return status.toInt();
}

// Stops the reply with `why` as its failure; the first reason stays.
void refuse(QNetworkReply *reply, QString &refusal, const QString &why) {
  if (!refusal.isEmpty())
    return;
  refusal = why;
  reply->abort();
}

} // namespace

namespace HttpTransport {

QCoro::Task<HttpAnswer> send(HttpMethod method, QNetworkRequest request,
                             std::optional<QByteArray> body, int timeoutMs) {
  const ReplyGuard reply = guarded(start(method, request, body.value_or(QByteArray())));
  HttpAnswer answer;
  QString refusal;
  const QString tooLarge =
      QStringLiteral("The answer is larger than %1 MiB").arg(kMaxBodyInMemory / (1024 * 1024));
  // Read as it arrives, so the limit holds for the decompressed body too.
  const auto take = [&answer, &refusal, &tooLarge, r = reply.get()] {
    if (!refusal.isEmpty())
      return;
    if (r->bytesAvailable() + answer.body.size() > kMaxBodyInMemory) {
      refuse(r, refusal, tooLarge);
      return;
    }
    answer.body.append(r->readAll());
  };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(),
                   [&refusal, &tooLarge, r = reply.get()] {
                     const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
                     if (length.isValid() && length.toLongLong() > kMaxBodyInMemory)
                       refuse(r, refusal, tooLarge);
                   });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
  answer.status = co_await finish(reply.get(), timeoutMs, refusal);
  take();
  if (!refusal.isEmpty())
    throw TransportError(refusal.toStdString());
  answer.contentType = reply->rawHeader("Content-Type");
  co_return answer;
}

void warmUp(const QUrl &url, int connections) {
  if (url.scheme() != u"https" || !ApiConfig::refusalFor(url).isNull())
    return;
  QNetworkRequest probe(url);
  probe.setSslConfiguration(ApiConfig::sslConfiguration());
  applyCommonAttributes(probe);
  for (int i = 0; i < connections; ++i)
    manager().connectToHostEncrypted(url.host(), quint16(url.port(443)), probe.sslConfiguration());
}

QCoro::Task<HttpAnswer> fetchInto(QNetworkRequest request, QIODevice *sink, int timeoutMs,
                                  DownloadProgress *progress) {
  if (progress && progress->cancelled())
    throw TransportError("Cancelled");
  const ReplyGuard reply = guarded(start(HttpMethod::Get, request, QByteArray()));
  QString refusal;
  // The cancel handler captures this frame: it goes when the frame does.
  struct Disconnect {
    QMetaObject::Connection connection;
    ~Disconnect() { QObject::disconnect(connection); }
  } cancelling;
  if (progress) {
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, progress,
                     &DownloadProgress::report);
    cancelling.connection = QObject::connect(
        progress, &DownloadProgress::cancelRequested, reply.get(),
        [&refusal, r = reply.get()] { refuse(r, refusal, QStringLiteral("Cancelled")); });
  }
  const auto drain = [&refusal, sink, r = reply.get()] {
    const QByteArray chunk = r->readAll();
    if (!refusal.isEmpty() || r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
      return;
    if (sink->write(chunk) != chunk.size())
      refuse(r, refusal, QStringLiteral("Could not write the file: ") + sink->errorString());
  };
  QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
  HttpAnswer answer;
  answer.status = co_await finish(reply.get(), timeoutMs, refusal);
  drain();
  if (!refusal.isEmpty())
    throw TransportError(refusal.toStdString());
  answer.contentType = reply->rawHeader("Content-Type");
  co_return answer;
}

} // namespace HttpTransport
