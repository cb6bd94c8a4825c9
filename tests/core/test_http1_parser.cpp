// Reading HTTP/1.x answers: framing, interim answers, the connection's fate, and what a broken
// or hostile server gets refused with; whatever the pieces the bytes arrive in.
#include "core/api/http1_parser.h"

#include <QTest>

namespace {

// Plays scripted server bytes into an Http1AnswerParser and compares what it reports with the
// expected outcome. Each row of answers_data gives the pieces, whether the connection then closes,
// and the body limit; answers() passes them to run() twice, once as given and once through
// bytewise(), and both Results must match the row. That makes a row a check of the parser's
// resumability as well as of its verdict. fieldsAreReadAsSent() drives a parser directly, since a
// Result carries no header fields.
struct Result {
  Http1AnswerParser::State state;
  int status;
  QByteArray body;
  bool keepAlive;
  QString error;
  qsizetype leftover; // bytes after the end of the answer
};

// Feeding goes on after the answer has ended or failed. feed() returns how many bytes it used, so
// the leftover is the sum offered minus the sum used: for the 304 row all but the five bytes of
// "extra" are used. Split bytewise, those five arrive in calls of their own and must each be
// reported as unused.
Result run(const QList<QByteArray> &pieces, bool closeAtEnd, qint64 maxBody) {
  Http1AnswerParser parser(Http1AnswerParser::Limits{.maxBody = maxBody});
  QByteArray body;
  qsizetype offered = 0;
  qsizetype used = 0;
  for (const QByteArray &piece : pieces) {
    offered += piece.size();
    used += parser.feed(piece);
    // The body is drained after each piece, so what the parser hands out is split differently in
    // the two runs and only the joined bytes can be compared.
    body += parser.takeBody();
  }
  // Without this call the parser can't tell a finished body from a pause when the answer has no
  // framing, and it stays in State::Body.
  if (closeAtEnd)
    parser.closed();
  body += parser.takeBody();
  return {parser.state(),     parser.status(), body,
          parser.keepAlive(), parser.error(),  offered - used};
}

// Piece boundaries vanish, and an empty list stays empty, so the row closed before any byte runs
// identically both times. Building each element from a count and a char keeps a NUL as a real
// byte.
QList<QByteArray> bytewise(const QList<QByteArray> &pieces) {
  QList<QByteArray> out;
  for (const QByteArray &piece : pieces)
    for (const char c : piece)
      out.append(QByteArray(1, c));
  return out;
}

using State = Http1AnswerParser::State;

} // namespace

// Makes the enum usable as a QTest column type. The macro specialises a Qt template, so it stands
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Http1AnswerParser::State)

class Http1ParserTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The columns are filled by position, so their order has to match the chain of << in the row
  // helper below. In rows that don't end in State::Done, keepAlive and leftover are not compared.
  void answers_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("closeAtEnd");
    QTest::addColumn<qint64>("maxBody");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<QString>("error"); // a part of the message; empty when none
    QTest::addColumn<qsizetype>("leftover");

    // The optional arguments come last here, so maxBody is the final parameter but is streamed
    // third. Its default of -1 sets no limit, as the rows with a body that leave it out show.
    const auto row = [](const char *name, QList<QByteArray> pieces, bool close, State state,
                        int status, QByteArray body, bool keep, QString error = {},
                        qsizetype leftover = 0, qint64 maxBody = -1) {
      QTest::newRow(name) << pieces << close << maxBody << state << status << body << keep << error
                          << leftover;
    };
    const QString malformed = QStringLiteral("malformed answer");
    const QString cut = QStringLiteral("Connection closed before the whole answer arrived");

    // Status lines
    row("length-framed", {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, false, State::Done,
        200, "hello", true);
    row("no reason phrase", {"HTTP/1.1 422\r\nContent-Length: 0\r\n\r\n"}, false, State::Done, 422,
        "", true);
    // The two bytes past ASCII must neither upset the status line nor be taken for part of the
    // code.
    row("reason with blanks and bytes past ASCII",
        {"HTTP/1.1 404 Not Found \xd8\xba\r\nContent-Length: 1\r\n\r\nx"}, false, State::Done, 404,
        "x", true);
    row("bare line feeds", {"HTTP/1.1 200 OK\nContent-Length: 2\n\nok"}, false, State::Done, 200,
        "ok", true);
    row("empty lines before the status line",
        {"\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}, false, State::Done, 200, "",
        true);
    // A refused status line leaves the status at 0, here and in the rows below, so no half-read
    // code gets out.
    row("HTTP/2 status line", {"HTTP/2 200 OK\r\n\r\n"}, false, State::Failed, 0, "", false,
        malformed);
    row("two-digit status", {"HTTP/1.1 20 OK\r\n\r\n"}, false, State::Failed, 0, "", false,
        malformed);
    row("four-digit status", {"HTTP/1.1 2000 OK\r\n\r\n"}, false, State::Failed, 0, "", false,
        malformed);
    row("status run into the reason", {"HTTP/1.1 200OK\r\n\r\n"}, false, State::Failed, 0, "",
        false, malformed);
    // Three digits are not enough: the value is checked too.
    row("status below 100", {"HTTP/1.1 099 Odd\r\n\r\n"}, false, State::Failed, 0, "", false,
        malformed);
    row("not HTTP at all", {"<html>hello</html>\r\n"}, false, State::Failed, 0, "", false,
        malformed);

    // The connection's fate
    row("HTTP/1.0, body until the close", {"HTTP/1.0 200 OK\r\n\r\nall of ", "it"}, true,
        State::Done, 200, "all of it", false);
    // HTTP/1.0 closes by default, so only the Connection field makes this one reusable, and its
    // value is matched whatever its case.
    row("HTTP/1.0 asking to keep the connection",
        {"HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 1\r\n\r\nx"}, false,
        State::Done, 200, "x", true);
    // The option is found inside a comma-separated list, after an unknown one.
    row("HTTP/1.1 closing",
        {"HTTP/1.1 200 OK\r\nConnection: foo, close\r\nContent-Length: 1\r\n\r\nx"}, false,
        State::Done, 200, "x", false);
    row("HTTP/1.1 without framing, until the close", {"HTTP/1.1 200 OK\r\n\r\nabc"}, true,
        State::Done, 200, "abc", false);
    // Same bytes as the row above, but with no close: the three body bytes are already handed out
    // while the answer stays open, without an error.
    row("no framing, not yet closed", {"HTTP/1.1 200 OK\r\n\r\nabc"}, false, State::Body, 200,
        "abc", false);

    // Bodies that are not there
    row("204 ignores a length", {"HTTP/1.1 204 No Content\r\nContent-Length: 3\r\n\r\n"}, false,
        State::Done, 204, "", true);
    // With no length and no close, the answer still ends at the blank line, because a 304 has no
    // body. The five bytes behind it are left unread.
    row("304 with bytes after it", {"HTTP/1.1 304 Not Modified\r\n\r\nextra"}, false, State::Done,
        304, "", true, {}, 5);

    // Content-Length
    row("bytes past the length stay unread", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello"},
        false, State::Done, 200, "he", true, {}, 3);
    // Five of ten bytes came and are still handed out, so a caller must look at the state before
    // using a body.
    row("body cut short", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello"}, true,
        State::Failed, 200, "hello", true, cut);
    // Both the list "2, 2" and the second field agree on 2, so they count as one length.
    row("repeated equal lengths",
        {"HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\nContent-Length: 2\r\n\r\nok"}, false,
        State::Done, 200, "ok", true);
    row("conflicting lengths",
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nok"}, false,
        State::Failed, 200, "", false, malformed);
    row("negative length", {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n"}, false, State::Failed,
        200, "", false, malformed);
    // Only digits are accepted, though many number readers would take "+1" as 1.
    row("signed length", {"HTTP/1.1 200 OK\r\nContent-Length: +1\r\n\r\nx"}, false, State::Failed,
        200, "", false, malformed);
    // Twenty nines exceed even an unsigned 64-bit value, so this must be refused rather than
    // wrapped to a smaller length.
    row("length that overflows",
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"}, false, State::Failed,
        200, "", false, malformed);

    // Chunked
    row("chunked",
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n "
         "world\r\n0\r\n\r\n"},
        false, State::Done, 200, "hello world", true);
    // A is hexadecimal ten, matching 0123456789, and 3 covers abc. Extensions are dropped, also
    // with blanks before the semicolon, and the two trailer fields are read past before the answer
    // is done.
    row("chunked, extensions, upper-case hex, trailers",
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n"
         "A;name=\"v\"\r\n0123456789\r\n3 ; x\r\nabc\r\n0;last\r\nX-Sum: 1\r\nX-More: 2\r\n\r\n"},
        false, State::Done, 200, "0123456789abc", true);
    // Overflow is judged by value, not by digit count: the zeros exceed the width of a 64-bit
    // number, yet the size is 2.
    row("chunk size with many leading zeros",
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: "
         "chunked\r\n\r\n00000000000000000000002\r\nok\r\n0\r\n\r\n"},
        false, State::Done, 200, "ok", true);
    // The length of 100 is ignored and the body ends at the zero chunk. Two framings in one head
    // make the connection's further use doubtful, hence keepAlive false.
    row("chunked wins over a length, connection not reused",
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nTransfer-Encoding: "
         "chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n"},
        false, State::Done, 200, "ok", false);
    row("chunk size not hex", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"},
        false, State::Failed, 200, "", true, malformed);
    row("negative chunk size", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-5\r\n"},
        false, State::Failed, 200, "", true, malformed);
    row("empty chunk size line", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\n"},
        false, State::Failed, 200, "", true, malformed);
    row("junk after a chunk size", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5 5\r\n"},
        false, State::Failed, 200, "", true, malformed);
    // One followed by sixteen hexadecimal zeros is 2^64, one more than 64 bits hold.
    row("chunk size that overflows",
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000000000000\r\n"}, false,
        State::Failed, 200, "", true, malformed);
    // After "hel" the line end of the chunk is due, but "lo" stands there. The three announced
    // bytes have been handed out by then.
    row("chunk longer than announced",
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nhello\r\n0\r\n\r\n"}, false,
        State::Failed, 200, "hel", true, QStringLiteral("too long"));
    // No line end ever comes, so the parser has to give up on length alone instead of buffering
    // on.
    row("endless chunk extension",
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;" + QByteArray(5000, 'x')}, false,
        State::Failed, 200, "", true, QStringLiteral("too long"));
    row("chunked cut mid-chunk", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel"},
        true, State::Failed, 200, "hel", true, cut);
    // A close on a chunk boundary is still a cut: only the zero-sized chunk ends the body.
    row("chunked cut before the last chunk",
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n"}, true, State::Failed,
        200, "ok", true, cut);
    row("other transfer coding", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"},
        false, State::Failed, 200, "", true, QStringLiteral("transfer coding"));

    // Interim answers
    row("100 Continue before the answer",
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok"}, false,
        State::Done, 201, "ok", true);
    row("103 with fields, then the answer",
        {"HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n",
         "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"},
        false, State::Done, 200, "", true);
    // Unlike 100 and 103, a 101 isn't skipped in wait for another answer; it fails and its status
    // remains visible.
    row("switching protocols", {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n"}, false,
        State::Failed, 101, "", false, QStringLiteral("another protocol"));

    // Header fields
    row("folded field", {"HTTP/1.1 200 OK\r\nX-A: a\r\n b\r\nContent-Length: 0\r\n\r\n"}, false,
        State::Failed, 200, "", false, malformed);
    row("blank in a field name", {"HTTP/1.1 200 OK\r\nBad Name: x\r\n\r\n"}, false, State::Failed,
        200, "", false, malformed);
    row("field without a colon", {"HTTP/1.1 200 OK\r\nnonsense\r\n\r\n"}, false, State::Failed, 200,
        "", false, malformed);
    // The NUL is added as a separate char because a C string converted to QByteArray would stop at
    // it.
    row("NUL in a field", {QByteArray("HTTP/1.1 200 OK\r\nX-A: a") + '\0' + "b\r\n\r\n"}, false,
        State::Failed, 200, "", false, malformed);
    row("oversized field", {"HTTP/1.1 200 OK\r\nX-Big: " + QByteArray(70 * 1024, 'a')}, false,
        State::Failed, 200, "", false, QStringLiteral("too long"));
    // Each field takes 805 bytes, so ninety make 72,450: no line is long and the count is allowed,
    // and only the sum is refused.
    row("oversized head from fields within the count",
        {"HTTP/1.1 200 OK\r\n" + ("X: " + QByteArray(800, 'a') + "\r\n").repeated(90)}, false,
        State::Failed, 200, "", false, QStringLiteral("too long"));
    row("too many fields", {"HTTP/1.1 200 OK\r\n" + QByteArray("X: 1\r\n").repeated(101) + "\r\n"},
        false, State::Failed, 200, "", false, QStringLiteral("too many header fields"));
    // Each interim answer is 25 bytes, 75,000 in all, so the limit must run on across them rather
    // than restart with each.
    row("endless interim answers", {QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(3000)},
        false, State::Failed, 100, "", false, QStringLiteral("too long"));
    row("too many trailer fields",
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" +
         QByteArray("T: 1\r\n").repeated(101)},
        false, State::Failed, 200, "", true, QStringLiteral("too many trailer fields"));

    // Closed early
    row("closed before any byte", {}, true, State::Failed, 0, "", false,
        QStringLiteral("Connection closed before the answer arrived"));
    // The status line was complete, so 200 is reported although the head never ended.
    row("closed inside the head", {"HTTP/1.1 200 OK\r\nContent-"}, true, State::Failed, 200, "",
        false, cut);

    // Size limit of a body held in memory
    row("announced length over the limit", {"HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n"}, false,
        State::Failed, 200, "", true, QStringLiteral("larger than"), 0, 10);
    row("length at the limit", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789"}, false,
        State::Done, 200, "0123456789", true, {}, 0, 10);
    // The second size line would bring the total to 12 against 10, so it is refused before any
    // byte of that chunk arrives.
    row("chunks over the limit",
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n012345\r\n6\r\n"}, false,
        State::Failed, 200, "012345", true, QStringLiteral("larger than"), 0, 10);
    // The first ten bytes were already taken by run() when "x" arrives, so the limit counts the
    // whole body, not what is waiting to be taken.
    row("body until the close over the limit", {"HTTP/1.1 200 OK\r\n\r\n", "0123456789", "x"},
        false, State::Failed, 200, "0123456789", false, QStringLiteral("larger than"), 0, 10);
  }

  void answers() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, closeAtEnd);
    QFETCH(qint64, maxBody);
    QFETCH(State, state);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, keepAlive);
    QFETCH(QString, error);
    QFETCH(qsizetype, leftover);

    // As given, then a byte at a time: the pieces never change the outcome.
    for (const QList<QByteArray> &split : {pieces, bytewise(pieces)}) {
      const Result r = run(split, closeAtEnd, maxBody);
      QCOMPARE(r.state, state);
      QCOMPARE(r.status, status);
      QCOMPARE(r.body, body);
      if (state == State::Done)
        QCOMPARE(r.keepAlive, keepAlive);
      // An empty expectation demands no error at all; otherwise the row's text need only occur in
      // the message.
      if (error.isEmpty())
        QCOMPARE(r.error, QString());
      else
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
      if (state == State::Done)
        QCOMPARE(r.leftover, leftover);
    }
  }

  // Lookup by name ignores case, while fields() keeps the order and spelling received. Blanks
  // around a value are trimmed, but the one inside it stays. A missing field compares equal to an
  // empty one, so field() alone can't be relied on to tell them apart.
  void fieldsAreReadAsSent() {
    Http1AnswerParser parser;
    parser.feed("HTTP/1.1 200 OK\r\ncontent-type:  application/json; charset=windows-1256 \r\n"
                "Set-Cookie: a=1\r\nContent-Length: 0\r\n\r\n");
    QVERIFY(parser.done());
    QCOMPARE(parser.field("Content-Type"), "application/json; charset=windows-1256");
    QCOMPARE(parser.fields().size(), 3);
    QCOMPARE(parser.fields().first().first, "content-type");
    QCOMPARE(parser.field("Missing"), QByteArray());
  }
};

QTEST_GUILESS_MAIN(Http1ParserTest)
#include "test_http1_parser.moc"
