#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QQueue>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One scripted answer. Aggregate, so tests can write ScriptedResponse{.status = 500, .delayMs =
// 50}.
struct ScriptedResponse {
  int status = 200;
  // Sent as given, in order. Content-Length is added unless `rawLength` or one is given here.
  HttpHeaders headers;
  QByteArray body;
  int delayMs = 0;               // wait this long before doing anything else
  bool dropConnection = false;   // close the connection without answering
  bool resetConnection = false;  // answer with a TCP reset (RST) instead of a closing handshake
  int cutBodyAfter = -1;         // announce the full length, send only N body bytes, then close
  int trickleBytesPerSecond = 0; // send the body slowly, in pieces of a few bytes (0 = at once)
  bool rawLength = false;        // no Content-Length; the body ends when the connection closes
  bool closeAfter = false;       // close the connection after the answer ("Connection: close")
  QByteArray reason;             // status text; empty = the usual one for `status`

  static ScriptedResponse json(int status, QByteArray body);
  static ScriptedResponse text(int status, QByteArray body,
                               QByteArray contentType = "text/plain; charset=utf-8");
};
Q_DECLARE_METATYPE(ScriptedResponse)

// What the client sent, byte for byte (the path and query stay percent-encoded).
struct RecordedRequest {
  QByteArray method;
  QByteArray path;  // without the query
  QByteArray query; // after '?', empty if none
  QByteArray version;
  HttpHeaders headers; // in the order received, names as sent
  QByteArray body;     // de-chunked if it came chunked
  int connection = 0;  // serial number (from 1) of the connection it came on

  QByteArray header(QByteArrayView name) const; // first value, case-insensitive name; empty if none
  bool hasHeader(QByteArrayView name) const;
};

// A loopback HTTP/1.1 (or HTTPS) server that answers from a script and records every request.
// Runs on the caller's event loop: no threads. Requests take their answer when they arrive
// complete: a route for their method and path first, else the next queued answer, else 599.
class TestHttpServer : public QObject {
  Q_OBJECT
public:
  explicit TestHttpServer(QObject *parent = nullptr);
  ~TestHttpServer() override;

  bool listen(); // 127.0.0.1 on a free port
  bool listenTls(const QString &certFile, const QString &keyFile);
  quint16 port() const;
  QString baseUrl() const; // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT"

  void enqueue(ScriptedResponse response);
  // Answers every request for `method` + `path` (no query) with `response`, before the queue.
  void route(QByteArray method, QByteArray path, ScriptedResponse response);
  // Answers every request for `method` + `path` (no query) with what `answer` makes of it (a
  // page by its query, say), before routes and the queue.
  using Responder = std::function<ScriptedResponse(const RecordedRequest &)>;
  void respond(QByteArray method, QByteArray path, Responder answer);
  int queuedCount() const { return int(m_queue.size()); }

  QList<RecordedRequest> requests() const { return m_requests; }
  RecordedRequest lastRequest() const {
    return m_requests.isEmpty() ? RecordedRequest{} : m_requests.last();
  }
  int connectionCount() const { return m_connectionCount; }
  // Forgets recorded requests, queued answers and routes; open connections stay open.
  void clear();

  // A request for this path is answered at once and never recorded, queued answers and routes
  // untouched: a test sends one after what it drove, so that a request that should not have
  // gone out would have arrived before it (see ScreenFixture::afterEarlierRequests).
  static constexpr const char *kProbePath = "/test-probe";
  int probesAnswered() const { return m_probesAnswered; }
  // Answers written so far (delayed ones once their delay is over), probes included; never reset.
  int answersSent() const { return m_answersSent; }

  // Spins the event loop until `count` requests were recorded in total.
  bool waitForRequests(int count, int timeoutMs = 5000);

Q_SIGNALS:
  void requestReceived();

private:
  class Connection;
  friend class Connection;

  bool startListening(QTcpServer *server);
  void acceptPending();
  ScriptedResponse answerFor(const RecordedRequest &request);
  void record(const RecordedRequest &request);

  QTcpServer *m_server = nullptr;
  bool m_tls = false;
  QQueue<ScriptedResponse> m_queue;
  QHash<QByteArray, ScriptedResponse> m_routes; // key: "METHOD path"
  QHash<QByteArray, Responder> m_responders;    // key: "METHOD path"
  QList<RecordedRequest> m_requests;
  int m_probesAnswered = 0;
  int m_answersSent = 0;
  int m_connectionCount = 0;  // since the last clear()
  int m_connectionSerial = 0; // never reset, so serials stay unique
};
