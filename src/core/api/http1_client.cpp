/*
 * Sends one HTTP/1.1 request and reads its answer, keeping connections open between requests.
 * perform turns the request into bytes once, leases a socket from the Pool or lets an Exchange
 * open one, then waits for the Exchange to end. The Exchange writes the bytes, feeds what arrives
 * to the parser and passes body pieces to the sink when there is one. Afterwards perform gives the
 * socket back or discards it; each socket must go one of these two ways, as the Pool owns it but
 * does not track it while it is in use.
 */
#include "core/api/http1_client.h"

#include "core/api/http1_parser.h"
#include "core/api/http_transport.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <vector>

namespace Http1 {
namespace {

// A changing request takes a kept connection only when it was in use this recently: a server
// drops idle connections after a while, and such a request cannot be sent again when its
// connection turns out to be closed.
constexpr qint64 kFreshForChangingMs = 2000;
constexpr qint64 kIdleLimitMs = 60 * 1000;
constexpr int kIdlePerTarget = 4;
constexpr size_t kIdleInAll = 8;

const char kNotSentAgain[] =
    "Connection closed before the answer arrived; the request was not sent again";

bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return true;
  switch (c) {
  case '!':
  case '#':
  case '$':
  case '%':
  case '&':
  case '\'':
  case '*':
  case '+':
  case '-':
  case '.':
  case '^':
  case '_':
  case '`':
  case '|':
  case '~':
    return true;
  default:
    return false;
  }
}

bool isSendableField(const QByteArray &name, const QByteArray &value) {
  if (name.isEmpty())
    return false;
  for (const char c : name)
    if (!isTokenChar(c))
      return false;
  // A line break in a value would end the field early and turn the rest into a new header line, so
  // one bad character makes requestBytes give up the whole request.
  for (const char c : value)
    if (c == '\r' || c == '\n' || c == '\0')
      return false;
  return true;
}

bool hasField(const QList<std::pair<QByteArray, QByteArray>> &fields, QByteArrayView name) {
  for (const auto &field : fields)
    if (name.compare(field.first, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// The languages the desktop's locale asks for, English as the fallback.
const QByteArray &acceptLanguage() {
  static const QByteArray value = [] {
    // ar_EG becomes "ar-EG,en,*" and en_US becomes "en-US,*". The value is computed once, so a
    // locale changed later is not seen.
    const QByteArray name = QLocale::system().name().replace(u'_', u'-').toLatin1();
    if (name == "C")
      return QByteArray("en,*");
    if (name.startsWith("en-"))
      return name + ",*";
    return name + ",en,*";
  }();
  return value;
}

int defaultPort(const QUrl &url) {
  return url.scheme() == u"https" ? 443 : 80;
}

// The port is always spelled out, so an https URL without a port and one with 443 share
// connections.
QString targetKey(const QUrl &url) {
  return url.scheme() + QStringLiteral("://") + url.host() + u':' +
         QString::number(url.port(defaultPort(url)));
}

// Kept-alive connections, idle between requests, by target. Owns every socket, in use or not.
class Pool : public QObject {
public:
  using QObject::QObject;

  struct Lease {
    QAbstractSocket *socket = nullptr; // null: open a new one
    bool reused = false;
  };

  Lease take(const QString &key, const QSslConfiguration &tls, bool changing) {
    const qint64 freshEnough = changing ? kFreshForChangingMs : kIdleLimitMs;
    // The most recently used first: the least likely to have been closed by the server.
    for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it) {
      // The TLS settings must match too, or a request could travel over a connection opened under
      // other rules. The limit is exclusive: at 2000 ms a changing request skips the entry, while
      // a GET still takes it at 59999 ms.
      if (it->key != key || !(it->tls == tls) || it->since.elapsed() >= freshEnough)
        continue;
      QAbstractSocket *socket = it->socket;
      m_idle.erase(std::next(it).base());
      // giveBack connects the idle handlers anew each time, so they are removed here and do not
      // pile up.
      QObject::disconnect(socket, nullptr, this, nullptr);
      if (isUsable(socket))
        return {socket, true};
      discard(socket);
      break;
    }
    return {};
  }

  QAbstractSocket *open(const QUrl &url, const QSslConfiguration &tls) {
    if (url.scheme() == u"https") {
      auto *socket = new QSslSocket(this);
      QSslConfiguration config = tls;
      config.setPeerVerifyMode(QSslSocket::VerifyPeer);
      // The parser reads HTTP/1 only, so no other protocol is offered in the handshake.
      config.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
      socket->setSslConfiguration(config);
      return socket;
    }
    return new QTcpSocket(this);
  }

  void giveBack(const QString &key, const QSslConfiguration &tls, QAbstractSocket *socket) {
    // Stale entries go first, so they do not count against the limits. A fifth connection to one
    // target is discarded; a ninth in all pushes out the oldest.
    dropStale();
    int sameTarget = 0;
    for (const Idle &idle : m_idle)
      sameTarget += idle.key == key ? 1 : 0;
    if (sameTarget >= kIdlePerTarget || !isUsable(socket)) {
      discard(socket);
      return;
    }
    if (m_idle.size() >= kIdleInAll)
      discardIdle(m_idle.front().socket);
    Idle idle{key, tls, socket, {}};
    idle.since.start();
    m_idle.push_back(std::move(idle));
    // Anything on an idle connection (the server closing it, or bytes nobody asked for) ends it.
    const auto end = [this, socket] { discardIdle(socket); };
    connect(socket, &QAbstractSocket::readyRead, this, end);
    connect(socket, &QAbstractSocket::disconnected, this, end);
    connect(socket, &QAbstractSocket::errorOccurred, this, end);
  }

  void discard(QAbstractSocket *socket) {
    // Disconnected first, so that the signals abort causes do not come back into the pool.
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    // It may be in the middle of emitting a signal.
    socket->deleteLater();
  }

private:
  struct Idle {
    QString key;
    QSslConfiguration tls;
    QAbstractSocket *socket;
    QElapsedTimer since;
  };

  static bool isUsable(QAbstractSocket *socket) {
    // Unread bytes would be taken by the next request for the start of its answer.
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0)
      return false;
    auto *tls = qobject_cast<QSslSocket *>(socket);
    return !tls || tls->isEncrypted();
  }

  void discardIdle(QAbstractSocket *socket) {
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
      if (it->socket == socket) {
        m_idle.erase(it);
        discard(socket);
        return;
      }
    }
  }

  void dropStale() {
    while (!m_idle.empty() && m_idle.front().since.elapsed() >= kIdleLimitMs)
      discardIdle(m_idle.front().socket);
  }

  std::vector<Idle> m_idle; // oldest first
};

QPointer<Pool> &poolInstance() {
  static QPointer<Pool> instance;
  return instance;
}

Pool &pool() {
  // It goes while the application object still exists, and with it every socket.
  QPointer<Pool> &instance = poolInstance();
  if (!instance) {
    instance = new Pool(QCoreApplication::instance());
    qAddPostRoutine([] { delete poolInstance().data(); });
  }
  return *instance;
}

} // namespace

// One request and its answer over one connection: opens it when there is none, sends the
// request once, reads the answer as it arrives.
class Exchange : public QObject {
  Q_OBJECT
public:
  enum class Outcome { Pending, Answered, ClosedBeforeAnswer, Failed };

  // Request, bytes and sink are held by reference and must outlive the exchange; perform keeps
  // them in its coroutine frame. A sink takes the body away as it arrives; without one it gathers
  // in memory, limited by kMaxBodyInMemory.
  Exchange(const Request &request, const QByteArray &bytes, const BodySink &sink)
      : m_request(request), m_bytes(bytes), m_sink(sink),
        m_parser(Http1AnswerParser::Limits{.maxBody = sink ? -1 : kMaxBodyInMemory}) {}

  void start(QAbstractSocket *socket) {
    const bool ready = socket != nullptr;
    m_socket = socket ? socket : pool().open(m_request.url, m_request.tls);
    auto *tls = qobject_cast<QSslSocket *>(m_socket);
    connect(m_socket, &QAbstractSocket::readyRead, this, &Exchange::readAvailable);
    connect(m_socket, &QAbstractSocket::disconnected, this, &Exchange::connectionEnded);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &Exchange::connectionEnded);
    // A leased socket is connected already, so its connected and encrypted signals will not come
    // again. send can fail at once, which is why perform tests the outcome before it waits.
    if (ready) {
      send();
      return;
    }
    connect(m_socket, &QAbstractSocket::connected, this,
            [this] { m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    const QString host = m_request.url.host();
    const auto port = quint16(m_request.url.port(defaultPort(m_request.url)));
    if (tls) {
      connect(tls, &QSslSocket::encrypted, this, &Exchange::send);
      // The errors are recorded and not ignored, so the socket gives up; connectionEnded then
      // reports these texts instead of the socket's own.
      connect(tls, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &error : errors)
          texts.append(error.errorString());
        m_tlsRefusal = QStringLiteral("SSL handshake failed: ") + texts.join(u"; ");
      });
      tls->connectToHostEncrypted(host, port);
    } else {
      connect(m_socket, &QAbstractSocket::connected, this, &Exchange::send);
      m_socket->connectToHost(host, port);
    }
  }

  // Ends the exchange; the connection is not used again.
  void fail(const QString &why) {
    // The first outcome stands: a deadline that fires after the answer changes nothing.
    if (m_outcome != Outcome::Pending)
      return;
    m_error = why;
    end(Outcome::Failed);
  }

  Outcome outcome() const { return m_outcome; }
  const QString &error() const { return m_error; }
  QAbstractSocket *socket() const { return m_socket; }
  // Whether the connection can carry the next request.
  bool reusable() const {
    return m_outcome == Outcome::Answered && m_parser.keepAlive() && !m_extra;
  }
  int status() const { return m_parser.status(); }
  QByteArray contentType() const { return m_parser.field("Content-Type"); }
  QByteArray takeBody() { return m_parser.takeBody(); }

Q_SIGNALS:
  void ended();

private:
  void send() {
    if (m_outcome != Outcome::Pending || m_sent)
      return;
    m_sent = true;
    // The socket buffers the whole request, so a short count means an error and not a partial
    // write to continue.
    if (m_socket->write(m_bytes) != m_bytes.size()) {
      fail(QStringLiteral("Could not send the request: ") + m_socket->errorString());
      return;
    }
    m_socket->flush();
  }

  void readAvailable() {
    if (m_outcome != Outcome::Pending || !m_sent)
      return;
    char buffer[16 * 1024];
    // Reads until the socket is empty: 40 KB waiting take three rounds, of 16, 16 and 8 KB. Each
    // round passes the body on before it tests for the end, so the last piece reaches the sink
    // too.
    for (;;) {
      const qint64 n = m_socket->read(buffer, sizeof buffer);
      if (n <= 0)
        return;
      const qsizetype used = m_parser.feed(QByteArrayView(buffer, qsizetype(n)));
      if (m_parser.failed()) {
        fail(m_parser.error());
        return;
      }
      if (!passBody())
        return;
      if (m_parser.done()) {
        // Bytes past the answer: the connection no longer lines up with requests.
        m_extra = used < n || m_socket->bytesAvailable() > 0;
        end(Outcome::Answered);
        return;
      }
    }
  }

  void connectionEnded() {
    // One failure can emit both errorOccurred and disconnected; the second call stops here.
    if (m_outcome != Outcome::Pending)
      return;
    if (!m_sent) {
      fail(m_tlsRefusal.isEmpty() ? m_socket->errorString() : m_tlsRefusal);
      return;
    }
    readAvailable(); // what came with the close
    if (m_outcome != Outcome::Pending)
      return;
    // An answer without a length ends when the connection does, so the parser is told of the close
    // before it is asked whether it is done.
    m_parser.closed();
    if (m_parser.done()) {
      if (passBody())
        end(Outcome::Answered);
      return;
    }
    m_error = m_parser.error();
    // Once part of an answer has arrived this counts as Failed, and perform does not repeat it.
    end(m_parser.started() ? Outcome::Failed : Outcome::ClosedBeforeAnswer);
  }

  // Hands the body read so far to the sink, if there is one.
  bool passBody() {
    if (!m_sink || !m_parser.headComplete())
      return true;
    const QByteArray bytes = m_parser.takeBody();
    if (bytes.isEmpty())
      return true;
    // A non-empty text from the sink stops the transfer and becomes the error.
    const QString refusal = m_sink(m_parser.status(), bytes);
    if (refusal.isEmpty())
      return true;
    fail(refusal);
    return false;
  }

  void end(Outcome outcome) {
    m_outcome = outcome;
    // The socket is not closed here: perform decides about it after the wait.
    QObject::disconnect(m_socket, nullptr, this, nullptr);
    // The awaiting coroutine resumes from the event loop, not inside this call.
    Q_EMIT ended();
  }

  const Request &m_request;
  const QByteArray &m_bytes;
  const BodySink &m_sink;
  Http1AnswerParser m_parser;
  QAbstractSocket *m_socket = nullptr;
  Outcome m_outcome = Outcome::Pending;
  QString m_error;
  QString m_tlsRefusal;
  bool m_sent = false;
  bool m_extra = false;
};

std::optional<QByteArray> requestBytes(const Request &request) {
  const QUrl &url = request.url;
  QUrl::FormattingOptions format =
      QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded;
  QByteArray target;
  // A request line needs a path: an address with only the query x=1 is sent as "/?x=1".
  if (url.path().isEmpty()) {
    QUrl rooted = url;
    rooted.setPath(QStringLiteral("/"));
    target = rooted.toEncoded(format);
  } else {
    target = url.toEncoded(format | QUrl::NormalizePathSegments);
  }
  QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
  // url.host() gives an IPv6 address without the brackets the Host field needs: ::1 on port 8080
  // becomes [::1]:8080.
  if (host.contains(':'))
    host = '[' + host + ']';
  if (url.port() != -1 && url.port() != defaultPort(url))
    host += ':' + QByteArray::number(url.port());

  QByteArray out;
  out.reserve(256 + (request.body ? request.body->size() : 0));
  // Piece by piece: no temporaries.
  const auto line = [&out](QByteArrayView name, QByteArrayView value) {
    out.append(name).append(": ").append(value).append("\r\n");
  };
  out.append(request.method).append(' ').append(target).append(" HTTP/1.1\r\n");
  line("Host", host);
  for (const auto &[name, value] : request.fields) {
    if (!isSendableField(name, value))
      return std::nullopt;
    line(name, value);
  }
  if (request.body)
    line("Content-Length", QByteArray::number(request.body->size()));
  line("Connection", "keep-alive");
  if (!hasField(request.fields, "Accept-Language"))
    line("Accept-Language", acceptLanguage());
  if (!hasField(request.fields, "User-Agent"))
    line("User-Agent", "Mozilla/5.0");
  out.append("\r\n");
  if (request.body)
    out.append(*request.body);
  return out;
}

QCoro::Task<Answer> perform(Request request, BodySink sink, int timeoutMs) {
  const std::optional<QByteArray> bytes = requestBytes(request);
  if (!bytes)
    throw TransportError("The request has a header field that cannot be sent");
  const QString key = targetKey(request.url);
  const bool changing = request.method != "GET";

  Exchange *current = nullptr;
  std::optional<QTimer> deadline;
  // Zero or less means no deadline. The one timer spans both attempts, so a repeat does not extend
  // the time allowed.
  if (timeoutMs > 0) {
    deadline.emplace();
    deadline->setSingleShot(true);
    // current is null between exchanges, so a late timeout touches no destroyed object.
    QObject::connect(&*deadline, &QTimer::timeout, [&current] {
      if (current)
        current->fail(QStringLiteral("Operation timed out"));
    });
    deadline->start(timeoutMs);
  }

  for (int attempt = 0;; ++attempt) {
    // A second attempt, for a GET only, never takes a kept connection.
    const Pool::Lease lease =
        attempt == 0 ? pool().take(key, request.tls, changing) : Pool::Lease{};
    Exchange exchange(request, *bytes, sink);
    current = &exchange;
    exchange.start(lease.socket);
    // An exchange that ended inside start has already emitted ended; waiting for it would never
    // finish.
    if (exchange.outcome() == Exchange::Outcome::Pending)
      co_await qCoro(&exchange, &Exchange::ended);
    current = nullptr;

    QAbstractSocket *socket = exchange.socket();
    switch (exchange.outcome()) {
    case Exchange::Outcome::Answered: {
      Answer answer;
      answer.status = exchange.status();
      answer.contentType = exchange.contentType();
      answer.body = exchange.takeBody();
      if (exchange.reusable())
        pool().giveBack(key, request.tls, socket);
      else
        pool().discard(socket);
      co_return answer;
    }
    case Exchange::Outcome::ClosedBeforeAnswer:
      pool().discard(socket);
      // The server may have acted on the request before it closed, so sending it again could
      // repeat the change.
      if (changing)
        throw TransportError(kNotSentAgain);
      // A GET that met a closed kept connection gets one more attempt on a new one; on a
      // connection just opened the same close is an error.
      if (lease.reused && attempt == 0)
        continue;
      throw TransportError(exchange.error().toStdString());
    case Exchange::Outcome::Failed:
    case Exchange::Outcome::Pending:
      pool().discard(socket);
      throw TransportError(exchange.error().toStdString());
    }
  }
}

} // namespace Http1

#include "http1_client.moc"
