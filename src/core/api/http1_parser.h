#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>

// Reads one HTTP/1.x answer from the bytes of a connection as they arrive, in pieces of any size:
// the status line, the header fields, and the body framed by Content-Length, by chunked transfer
// coding or by the end of the connection. Interim (1xx) answers are skipped. Everything a server
// controls is bounded: the size of the head and the number of its fields, the length of a chunk
// line, and, when a limit is given, the body. The body bytes are handed out as they are read and
// never decoded.
class Http1AnswerParser {
public:
  struct Limits {
    qsizetype maxHeadBytes = 64 * 1024; // status lines and fields of all heads, trailers apart
    int maxFields = 100;                // header fields of one head, or trailer fields
    qint64 maxBody = -1;                // -1: no limit
  };

  enum class State { Head, Body, Done, Failed };

  Http1AnswerParser() : Http1AnswerParser(Limits()) {}
  explicit Http1AnswerParser(Limits limits);

  // Reads what belongs to this answer from `data` and returns how many bytes that was: all of
  // them, unless the answer ended (or failed) inside. Body bytes are appended to what
  // takeBody() returns.
  qsizetype feed(QByteArrayView data);
  // The peer closed the connection: that ends a body that runs until then, and fails an answer
  // that is not complete.
  void closed();

  State state() const { return m_state; }
  bool done() const { return m_state == State::Done; }
  bool failed() const { return m_state == State::Failed; }
  bool headComplete() const { return m_state == State::Body || m_state == State::Done; }
  // Why it failed, as a sentence for the person using the client.
  const QString &error() const { return m_error; }
  // Whether any byte of an answer arrived.
  bool started() const { return m_started; }

  int status() const { return m_status; }
  // The fields of the final answer, names and values as sent (values without surrounding
  // blanks).
  const QList<std::pair<QByteArray, QByteArray>> &fields() const { return m_fields; }
  // The value of the first field with this name (any case); empty when there is none.
  QByteArray field(QByteArrayView name) const;
  // Whether the connection may carry another request once this answer is done.
  bool keepAlive() const { return m_keepAlive; }

  QByteArray takeBody() { return std::exchange(m_body, QByteArray()); }
  qint64 bodySize() const { return m_bodyTotal; }

private:
  enum class Step {
    StatusLine,
    Field,
    FixedBody,
    ChunkLine,
    ChunkData,
    ChunkEnd,
    Trailer,
    ToClose
  };

  // Gathers one line; returns true once it is whole, with the line (without its end) in `line`.
  // `line` may point into `data` or into m_line; m_line is emptied once the line is used.
  bool takeLine(QByteArrayView data, qsizetype &pos, qsizetype limit, const char *what,
                QByteArrayView &line);
  bool statusLine(QByteArrayView line);
  bool fieldLine(QByteArrayView line);
  bool headEnded();
  bool chunkLine(QByteArrayView line);
  bool appendBody(QByteArrayView bytes);
  bool fail(QString why);
  QString tooLargeText() const;

  Limits m_limits;
  State m_state = State::Head;
  Step m_step = Step::StatusLine;
  QString m_error;
  bool m_started = false;
  QByteArray m_line;         // a line not yet complete, then the complete one
  qsizetype m_headBytes = 0; // of all heads so far
  qsizetype m_trailerBytes = 0;
  int m_trailerFields = 0;
  int m_status = 0;
  int m_minorVersion = 1;
  bool m_keepAlive = false;
  QList<std::pair<QByteArray, QByteArray>> m_fields;
  qint64 m_remaining = 0; // of the body or of the current chunk
  QByteArray m_body;
  qint64 m_bodyTotal = 0;
};
