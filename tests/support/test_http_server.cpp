#include "support/test_http_server.h"

#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QQueue>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>

Q_LOGGING_CATEGORY(lcTestServer, "halcyte.testserver")

namespace {

QByteArray reasonFor(int status) {
  static const QHash<int, QByteArray> reasons{{200, "OK"},
                                              {201, "Created"},
                                              {204, "No Content"},
                                              {301, "Moved Permanently"},
                                              {302, "Found"},
                                              {304, "Not Modified"},
                                              {400, "Bad Request"},
                                              {401, "Unauthorized"},
                                              {403, "Forbidden"},
                                              {404, "Not Found"},
                                              {405, "Method Not Allowed"},
                                              {409, "Conflict"},
                                              {413, "Payload Too Large"},
                                              {422, "Unprocessable Entity"},
                                              {429, "Too Many Requests"},
                                              {500, "Internal Server Error"},
                                              {502, "Bad Gateway"},
                                              {503, "Service Unavailable"},
                                              {504, "Gateway Timeout"},
                                              {599, "Unscripted"}};
  return reasons.value(status, "Status");
}

// With a repeated header the first one wins. The pointer is into the list and lasts only as long
// as the list is unchanged.
const HttpHeaders::value_type *findHeader(const HttpHeaders &headers, QByteArrayView name) {
  for (const auto &h : headers)
    if (name.compare(h.first, Qt::CaseInsensitive) == 0)
      return &h;
  return nullptr;
}

// Request heads in tests are far smaller; past this the peer is not speaking HTTP.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

} // namespace

ScriptedResponse ScriptedResponse::json(int status, QByteArray body) {
  ScriptedResponse r;
  r.status = status;
  r.headers = {{"Content-Type", "application/json"}};
  r.body = std::move(body);
  return r;
}

ScriptedResponse ScriptedResponse::text(int status, QByteArray body, QByteArray contentType) {
  ScriptedResponse r;
  r.status = status;
  r.headers = {{"Content-Type", std::move(contentType)}};
  r.body = std::move(body);
  return r;
}

QByteArray RecordedRequest::header(QByteArrayView name) const {
  const auto *h = findHeader(headers, name);
  return h ? h->second : QByteArray();
}

bool RecordedRequest::hasHeader(QByteArrayView name) const {
  return findHeader(headers, name) != nullptr;
}

// One accepted connection: parses requests as bytes arrive and answers them strictly in order.
class TestHttpServer::Connection : public QObject {
public:
  Connection(TestHttpServer *server, QTcpSocket *socket, int serial)
      : QObject(server), m_server(server), m_socket(socket), m_serial(serial) {
    // The socket becomes a child, so the deleteLater below, run on disconnect, frees both.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(&m_trickle, &QTimer::timeout, this, &Connection::sendTricklePiece);
    onReadyRead(); // bytes may have come with the handshake
  }

private:
  // An answer waiting for its turn, with what the sender must still know about the request.
  struct Pending {
    ScriptedResponse response;
    bool noBody = false;       // HEAD
    bool clientCloses = false; // "Connection: close" or HTTP/1.0
  };
  enum class Parse { NeedMore, Done, Bad };
  static constexpr int kTrickleTickMs = 10; // the shortest pause between two pieces

  void onReadyRead() {
    m_in.append(m_socket->readAll());
    // One read may hold several requests, so parsing goes on until the buffer has no complete one
    // left.
    while (!m_closing) {
      RecordedRequest request;
      const Parse result = parseOne(request);
      if (result == Parse::NeedMore)
        break;
      if (result == Parse::Bad) {
        qCWarning(lcTestServer) << "malformed request, closing the connection";
        m_closing = true;
        m_socket->write(
            "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        m_socket->disconnectFromHost();
        return;
      }
      request.connection = m_serial;
      const QByteArray connectionHeader = request.header("Connection").toLower();
      Pending pending;
      pending.noBody = request.method == "HEAD";
      // HTTP/1.0 closes unless keep-alive is asked for; HTTP/1.1 stays open unless close is.
      pending.clientCloses =
          connectionHeader.contains("close") ||
          (request.version == "HTTP/1.0" && !connectionHeader.contains("keep-alive"));
      // The answer is picked before record() emits requestReceived, so a response scripted in
      // reply to that signal serves a later request, not this one.
      pending.response = m_server->answerFor(request);
      m_pending.enqueue(std::move(pending));
      m_server->record(request);
    }
    startNext();
  }

  // Takes one complete request off the front of m_in.
  Parse parseOne(RecordedRequest &out) {
    const qsizetype headEnd = m_in.indexOf("\r\n\r\n");
    // The limit applies only while the end of the head has not been seen; bodies may be larger.
    if (headEnd < 0)
      return m_in.size() > kMaxHeaderBytes ? Parse::Bad : Parse::NeedMore;
    // Splitting at the line feed leaves a carriage return on each line, which is removed below.
    const QList<QByteArray> lines = m_in.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
      return Parse::Bad;
    out.method = requestLine[0];
    out.version = requestLine[2];
    const QByteArray &target = requestLine[1];
    const qsizetype q = target.indexOf('?');
    out.path = q < 0 ? target : target.left(q);
    out.query = q < 0 ? QByteArray() : target.mid(q + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].chopped(lines[i].endsWith('\r') ? 1 : 0);
      const qsizetype colon = line.indexOf(':');
      if (colon <= 0)
        return Parse::Bad;
      out.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }

    qsizetype pos = headEnd + 4;
    // Chunked encoding is looked at first, so a Content-Length sent along with it is ignored.
    if (out.header("Transfer-Encoding").toLower().contains("chunked")) {
      for (;;) {
        const qsizetype lineEnd = m_in.indexOf("\r\n", pos);
        // Nothing is taken from m_in until the request is complete. The next read parses it again
        // from its first byte, into a fresh RecordedRequest.
        if (lineEnd < 0)
          return needBody(out);
        QByteArray sizeText = m_in.mid(pos, lineEnd - pos);
        // Drops a chunk extension: "1a;x=y" becomes "1a", which is 26 bytes.
        sizeText.truncate(sizeText.indexOf(';') < 0 ? sizeText.size() : sizeText.indexOf(';'));
        bool ok = false;
        const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
          return Parse::Bad;
        pos = lineEnd + 2;
        if (size == 0) {
          // Trailers (ignored) end with an empty line.
          const qsizetype end =
              m_in.mid(pos, 2) == "\r\n" ? pos - 2 : m_in.indexOf("\r\n\r\n", pos - 2);
          if (end < 0)
            return needBody(out);
          // `end` is at a line break directly followed by another, so four bytes on the next
          // request starts. For "0\r\n\r\n" at offset 0, pos is 3, end is 1 and pos becomes 5.
          pos = end + 4;
          break;
        }
        // The two extra bytes are the line break that closes each chunk.
        if (m_in.size() < pos + size + 2)
          return needBody(out);
        out.body.append(m_in.mid(pos, size));
        pos += size + 2;
      }
    } else if (out.hasHeader("Content-Length")) {
      bool ok = false;
      const qsizetype length = out.header("Content-Length").toLongLong(&ok);
      if (!ok || length < 0)
        return Parse::Bad;
      if (m_in.size() < pos + length)
        return needBody(out);
      out.body = m_in.mid(pos, length);
      pos += length;
    }
    // Without either length header pos is still just behind the head and the body stays empty.
    // What remains in m_in is the start of the next request.
    m_in.remove(0, pos);
    m_continueSent = false;
    return Parse::Done;
  }

  Parse needBody(const RecordedRequest &partial) {
    // Parsing restarts with every read, so without the flag a body arriving in pieces would draw a
    // 100 Continue each time.
    if (!m_continueSent && partial.header("Expect").toLower() == "100-continue") {
      m_continueSent = true;
      m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    }
    return Parse::NeedMore;
  }

  void startNext() {
    // One answer is under way at a time. A delayed or trickled one keeps m_busy set, and later
    // answers wait behind it in m_pending.
    if (m_busy || m_closing || m_pending.isEmpty())
      return;
    m_busy = true;
    Pending next = m_pending.dequeue();
    // The timer holds its own copy of the answer and is bound to this object, so it does not fire
    // after the connection is gone.
    if (next.response.delayMs > 0)
      QTimer::singleShot(next.response.delayMs, this, [this, next] { respond(next); });
    else
      respond(next);
  }

  void respond(const Pending &p) {
    const ScriptedResponse &r = p.response;
    if (r.resetConnection) {
      // A zero linger time makes the close a reset instead of an orderly shutdown.
      const linger immediate{1, 0};
      ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediate,
                   sizeof immediate);
      m_closing = true;
      m_socket->abort();
      return;
    }
    if (r.dropConnection) {
      m_closing = true;
      m_socket->abort();
      return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' +
                      (r.reason.isEmpty() ? reasonFor(r.status) : r.reason) + "\r\n";
    for (const auto &[name, value] : r.headers)
      head += name + ": " + value + "\r\n";
    if (!r.rawLength && !findHeader(r.headers, "Content-Length"))
      head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    m_closeWhenDone = r.closeAfter || p.clientCloses || r.rawLength || r.cutBodyAfter >= 0;
    if (m_closeWhenDone && !r.rawLength && !findHeader(r.headers, "Connection"))
      head += "Connection: close\r\n";
    head += "\r\n";
    m_socket->write(head);
    ++m_server->m_answersSent;

    const bool bodiless = p.noBody || r.status == 204 || r.status == 304;
    m_bodyLeft = bodiless ? QByteArray() : r.body;
    if (r.cutBodyAfter >= 0)
      m_bodyLeft.truncate(r.cutBodyAfter);
    if (r.trickleBytesPerSecond > 0 && !m_bodyLeft.isEmpty()) {
      // Slow rates send one byte per pause; fast ones a few bytes every tick. Rounded so that
      // the body never arrives faster than the rate.
      const int bps = r.trickleBytesPerSecond;
      const int interval = qMax(kTrickleTickMs, (1000 + bps - 1) / bps);
      m_tricklePiece = qMax(1, bps * interval / 1000);
      m_trickle.start(interval);
      return;
    }
    m_socket->write(m_bodyLeft);
    m_bodyLeft.clear();
    finishAnswer();
  }

  void sendTricklePiece() {
    m_socket->write(m_bodyLeft.left(m_tricklePiece));
    m_bodyLeft.remove(0, qMin(m_tricklePiece, m_bodyLeft.size()));
    if (m_bodyLeft.isEmpty()) {
      m_trickle.stop();
      finishAnswer();
    }
  }

  void finishAnswer() {
    if (m_closeWhenDone) {
      m_closing = true;
      m_socket->disconnectFromHost(); // sends what is still buffered first
      return;
    }
    // Cleared before startNext(), which would otherwise return at once and leave the queue stuck.
    m_busy = false;
    startNext();
  }

  TestHttpServer *m_server;
  QTcpSocket *m_socket;
  int m_serial;
  QByteArray m_in;
  QQueue<Pending> m_pending;
  bool m_busy = false;
  // Once set, no further request is parsed and no queued answer is started.
  bool m_closing = false;
  bool m_continueSent = false;
  bool m_closeWhenDone = false;
  QByteArray m_bodyLeft;
  qsizetype m_tricklePiece = 1;
  QTimer m_trickle;
};

TestHttpServer::TestHttpServer(QObject *parent) : QObject(parent) {}

TestHttpServer::~TestHttpServer() = default;

bool TestHttpServer::listen() {
  m_tls = false;
  return startListening(new QTcpServer(this));
}

bool TestHttpServer::listenTls(const QString &certFile, const QString &keyFile) {
  QFile certIn(certFile);
  QFile keyIn(keyFile);
  // Files are read and checked before anything is replaced, so a failure here leaves a server that
  // is already listening as it was.
  if (!certIn.open(QIODevice::ReadOnly) || !keyIn.open(QIODevice::ReadOnly)) {
    qCWarning(lcTestServer) << "cannot read" << certFile << "or" << keyFile;
    return false;
  }
  const QSslCertificate cert(&certIn, QSsl::Pem);
  const QSslKey key(&keyIn, QSsl::Rsa, QSsl::Pem);
  if (cert.isNull() || key.isNull()) {
    qCWarning(lcTestServer) << "not a PEM certificate and RSA key:" << certFile << keyFile;
    return false;
  }
  auto config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(cert);
  config.setPrivateKey(key);
  // The client is not asked for a certificate of its own.
  config.setPeerVerifyMode(QSslSocket::VerifyNone);
  auto *server = new QSslServer(this);
  server->setSslConfiguration(config);
  m_tls = true;
  return startListening(server);
}

bool TestHttpServer::startListening(QTcpServer *server) {
  // Connections already accepted are children of this object, not of the old listener, so they
  // outlive it.
  delete m_server;
  m_server = server;
  // QSslServer announces newConnection at accept time, but hands the socket out only after the
  // handshake, announced by pendingConnectionAvailable.
  connect(server, &QTcpServer::newConnection, this, &TestHttpServer::acceptPending);
  connect(server, &QTcpServer::pendingConnectionAvailable, this, &TestHttpServer::acceptPending);
  if (!server->listen(QHostAddress::LocalHost, 0)) {
    qCWarning(lcTestServer) << "cannot listen:" << server->errorString();
    return false;
  }
  return true;
}

quint16 TestHttpServer::port() const {
  return m_server ? m_server->serverPort() : 0;
}

QString TestHttpServer::baseUrl() const {
  return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(port());
}

void TestHttpServer::enqueue(ScriptedResponse response) {
  m_queue.enqueue(std::move(response));
}

void TestHttpServer::route(QByteArray method, QByteArray path, ScriptedResponse response) {
  // The key is method and path, as in "GET /routers", without the query. A second route for the
  // same key replaces the first.
  m_routes.insert(method + ' ' + path, std::move(response));
}

void TestHttpServer::respond(QByteArray method, QByteArray path, Responder answer) {
  m_responders.insert(method + ' ' + path, std::move(answer));
}

void TestHttpServer::clear() {
  m_queue.clear();
  m_routes.clear();
  m_responders.clear();
  m_requests.clear();
  m_connectionCount = 0;
}

bool TestHttpServer::waitForRequests(int count, int timeoutMs) {
  // Events are processed during the wait, so a server on the same thread can go on answering.
  return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

void TestHttpServer::acceptPending() {
  // Two signals lead here, so a call may find nothing pending; the loop then simply does not run.
  while (QTcpSocket *socket = m_server->nextPendingConnection()) {
    ++m_connectionCount;
    new Connection(this, socket, ++m_connectionSerial);
  }
}

ScriptedResponse TestHttpServer::answerFor(const RecordedRequest &request) {
  if (request.path == kProbePath)
    return ScriptedResponse::json(200, R"({"success":true})");
  const auto responder = m_responders.constFind(request.method + ' ' + request.path);
  if (responder != m_responders.constEnd())
    return (*responder)(request);
  const auto routed = m_routes.constFind(request.method + ' ' + request.path);
  if (routed != m_routes.constEnd())
    return *routed;
  if (!m_queue.isEmpty())
    return m_queue.dequeue();
  qCWarning(lcTestServer) << "unscripted request:" << request.method << request.path;
  return ScriptedResponse::text(599, "unscripted request: " + request.method + ' ' + request.path);
}

void TestHttpServer::record(const RecordedRequest &request) {
  if (request.path == kProbePath) {
    ++m_probesAnswered;
    return;
  }
  m_requests.append(request);
  Q_EMIT requestReceived();
}
