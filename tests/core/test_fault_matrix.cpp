// Every operation of the service client against every kind of broken or unexpected answer: the
// result each one yields, written out as a table, and no exception escaping but the download's.
#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/secure_store.h"
#include "support/test_http_server.h"
#include "support/test_support.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstdio>
#include <functional>

using json = nlohmann::ordered_json;

namespace {

const QString kToken = QStringLiteral("42|fault-matrix");
const QString kOldToken = QStringLiteral("old");
const QByteArray kRoot = "/api/mobile/v1";

// One broken or unexpected answer. `text` is the body as charset decoding reads it: what a
// failure text quotes, and what an unchanged result is parsed from.
struct Fault {
  const char *name;
  ScriptedResponse response;
  QString text;
};

enum FaultIndex {
  Ok200,
  Created201,
  NoContent204,
  Unauthorized401,
  NotFound404,
  Unprocessable422,
  ServerError500,
  ServerErrorHtml500,
  Html200,
  Array200,
  Empty200,
  CutMidway,
  Reset,
  InvalidUtf8,
  Arabic1256,
  Arabic1256NotFound,
  Trickle,
  kFaultCount
};

QByteArray cp1256(const QString &text) {
  QStringEncoder encoder("windows-1256");
  return encoder(text);
}

const std::array<Fault, kFaultCount> &faults() {
  static const std::array<Fault, kFaultCount> table = [] {
    const QString object =
        QStringLiteral(R"({"success":true,"message":"تم","data":{"token":"T-200"}})");
    const QString refusal = QStringLiteral(R"({"success":false,"message":"الحقل مطلوب"})");
    const QString html = QStringLiteral("<html><body><h1>Server Error</h1></body></html>");
    const QString saved =
        QStringLiteral(R"({"success":true,"message":"تم الحفظ","data":{"token":"T-1256"}})");
    const QString missing = QStringLiteral("غير موجود");
    const auto json = [](int status, const QString &body) {
      return ScriptedResponse::json(status, body.toUtf8());
    };
    auto cut = json(200, object);
    cut.cutBodyAfter = int(object.toUtf8().size() / 2);
    // The JSON operations have no time limit of their own, so however slow, a trickle ends in the
    // ordinary result; what matters is that the body arrives in many small pieces (four bytes
    // every 10 ms here). The download has a limit, shortened for its row below.
    auto trickle = json(200, object);
    trickle.trickleBytesPerSecond = 400;
    std::array<Fault, kFaultCount> t{{
        {"200 object", json(200, object), object},
        {"201 object", json(201, object), object},
        {"204 no content", ScriptedResponse{.status = 204}, QString()},
        {"401 object", json(401, R"({"message":"Unauthenticated."})"),
         R"({"message":"Unauthenticated."})"},
        {"404 text", ScriptedResponse::text(404, "Not Found"), "Not Found"},
        {"422 object", json(422, refusal), refusal},
        {"500 object", json(500, R"({"success":false,"message":"Server Error"})"),
         R"({"success":false,"message":"Server Error"})"},
        {"500 HTML", ScriptedResponse::text(500, html.toUtf8(), "text/html"), html},
        {"200 HTML", ScriptedResponse::text(200, html.toUtf8(), "text/html"), html},
        {"200 array", json(200, R"([{"id":1}])"), R"([{"id":1}])"},
        {"200 empty", json(200, QString()), QString()},
        {"200 cut mid-way", cut, QString()},
        {"connection reset", ScriptedResponse{.resetConnection = true}, QString()},
        {"200 invalid UTF-8",
         ScriptedResponse::json(200, "{\"success\":true,\"message\":\"\xff\xfe\"}"), QString()},
        {"200 windows-1256 Arabic",
         ScriptedResponse::text(200, cp1256(saved), "application/json; charset=windows-1256"),
         saved},
        {"404 windows-1256 Arabic",
         ScriptedResponse::text(404, cp1256(missing), "text/plain; charset=windows-1256"), missing},
        {"slow trickle", trickle, object},
    }};
    return t;
  }();
  return table;
}

// How an operation turns an answer into its result; one row of the table below each.
enum Kind {
  StatusAndBody,
  StatusOnly,
  Generation,
  CreateService,
  UpdateService,
  PassThroughUtf8,
  PassThroughCharset,
  RemoteList,
  RemoteAdd,
  RemoteDelete,
  Login,
  Download,
  kKindCount
};

// The expected results. "=" the body's object unchanged; "=tok" that, and the token from its
// data is stored; "!" a client-made failure whose message begins "Exception: "; "~" the login's
// fixed connection message; "[]" an empty list; "[=]" the body's list; "+" {success: true, data:
// the body's value}; "+0" {success: true}; "file" the path of a file holding the body;
// "raise" a DownloadError whose text begins "Exception: ", "raise:X" one whose text is X; any
// other text is a client-made failure with that message, {s} standing for the status and {b} for
// the body's text.
#define SB "HTTP {s}: {b}"
#define SO "HTTP {s}"
#define GEN "حدث خطأ أثناء التوليد (HTTP {s})"
#define ERR "خطأ (HTTP {s}): {b}"
#define DL "raise:Exception: Server returned status: {s}"
// clang-format off
const char *const kExpected[kKindCount][kFaultCount] = {
//                   200     201   204  401  404  422  500  500H 200H   arr    empty  cut  reset  badU8 1256    404-1256 trickle
/*StatusAndBody*/   {"=",    SB,   SB,  SB,  SB,  SB,  SB,  SB,  "!",   "!",   "!",   "!", "!",   "!",  "=",    SB,  "="},
/*StatusOnly*/      {"=",    SO,   SO,  SO,  SO,  SO,  SO,  SO,  "!",   "!",   "!",   "!", "!",   "!",  "=",    SO,  "="},
/*Generation*/      {"=",    GEN,  GEN, GEN, GEN, GEN, GEN, GEN, "!",   "!",   "!",   "!", "!",   "!",  "=",    GEN, "="},
/*CreateService*/   {"=",    "=",  ERR, ERR, ERR, ERR, ERR, ERR, "!",   "!",   "!",   "!", "!",   "!",  "=",    ERR, "="},
/*UpdateService*/   {"=",    ERR,  ERR, ERR, ERR, ERR, ERR, ERR, "!",   "!",   "!",   "!", "!",   "!",  "=",    ERR, "="},
/*PassThroughUtf8*/ {"=",    "=",  "!", "=", "!", "=", "=", "!", "!",   "!",   "!",   "!", "!",   "!",  "!",    "!", "="},
/*PassThroughCset*/ {"=",    "=",  "!", "=", "!", "=", "=", "!", "!",   "!",   "!",   "!", "!",   "!",  "=",    "!", "="},
/*RemoteList*/      {"[]",   "[]", "[]","[]","[]","[]","[]","[]","[]",  "[=]", "[]",  "[]","[]",  "[]", "[]",   "[]","[]"},
/*RemoteAdd*/       {"+",    "+",  SB,  SB,  SB,  SB,  SB,  SB,  "!",   "+",   "!",   "!", "!",   "!",  "!",    SB,  "+"},
/*RemoteDelete*/    {"+0",   SO,   SO,  SO,  SO,  SO,  SO,  SO,  "+0",  "+0",  "+0",  "!", "!",   "+0", "+0",   SO,  "+0"},
/*Login*/           {"=tok", "~",  "~", "=", "~", "=", "=", "~", "~",   "~",   "~",   "~", "~",   "~",  "=tok", "~", "=tok"},
/*Download*/        {"file", DL,   DL,  DL,  DL,  DL,  DL,  DL,  "file","file","file","raise","raise","file","file",DL,
                     "raise:Exception: Operation timed out"},
};
// clang-format on
#undef SB
#undef SO
#undef GEN
#undef ERR
#undef DL

// The result of one call: a JSON value, or the text of the download's error, or its file path.
struct Outcome {
  json value;
  QString path;
  QString raised;
  bool escaped = false; // an exception other than the download's own
};

using Call = std::function<QCoro::Task<json>()>;

struct Operation {
  const char *name;
  QByteArray method;
  QByteArray path;
  Kind kind;
  Call call; // empty for downloadFile
};

const json kBody = json{{"name", "ب"}, {"count", 1}};

const QList<Operation> &operations() {
  static const QList<Operation> table{
      {"login", "POST", kRoot + "/login", Login,
       [] { return ApiService::login(QStringLiteral("مدير"), QStringLiteral("pw")); }},
      {"getDashboardStats", "GET", kRoot + "/dashboard", StatusAndBody,
       [] { return ApiService::getDashboardStats(); }},
      {"resetDashboardStats", "POST", kRoot + "/dashboard/reset", PassThroughUtf8,
       [] { return ApiService::resetDashboardStats(); }},
      {"changeCurrency", "POST", kRoot + "/change-currency", PassThroughUtf8,
       [] { return ApiService::changeCurrency(QStringLiteral("مصر"), QStringLiteral("EGP")); }},
      {"getBatches", "GET", kRoot + "/batches", StatusAndBody,
       [] { return ApiService::getBatches(); }},
      {"getBatchCards", "GET", kRoot + "/batches/B-17/cards", StatusAndBody,
       [] { return ApiService::getBatchCards(QStringLiteral("B-17"), 2); }},
      {"generateCards", "POST", kRoot + "/cards/generate", Generation,
       [] { return ApiService::generateCards(kBody); }},
      {"deleteBatch", "POST", kRoot + "/batches/delete", StatusAndBody,
       [] { return ApiService::deleteBatch(QStringLiteral("B-17")); }},
      {"downloadFile", "GET", kRoot + "/batches/B-17/pdf", Download, {}},
      {"getServices", "GET", kRoot + "/services", StatusOnly,
       [] { return ApiService::getServices(); }},
      {"createService", "POST", kRoot + "/services", CreateService,
       [] { return ApiService::createService(kBody); }},
      {"updateService", "PUT", kRoot + "/services/9", UpdateService,
       [] { return ApiService::updateService(9, kBody); }},
      {"getRouters", "GET", kRoot + "/routers", StatusAndBody,
       [] { return ApiService::getRouters(); }},
      {"getRemoteDevices", "GET", kRoot + "/remote-devices", RemoteList,
       [] { return ApiService::getRemoteDevices(); }},
      {"addRemoteDevice", "POST", kRoot + "/remote-devices", RemoteAdd,
       [] { return ApiService::addRemoteDevice(kBody); }},
      {"deleteRemoteDevice", "DELETE", kRoot + "/remote-devices/5", RemoteDelete,
       [] { return ApiService::deleteRemoteDevice(5); }},
      {"changePassword", "POST", kRoot + "/change-password", PassThroughCharset,
       [] { return ApiService::changePassword("a", "b", "b"); }},
      {"getPrintSettings", "GET", kRoot + "/print-settings", PassThroughUtf8,
       [] { return ApiService::getPrintSettings(); }},
      {"storePrintSettings", "POST", kRoot + "/print-settings", PassThroughUtf8,
       [] { return ApiService::storePrintSettings(kBody); }},
      {"saveHotspotSettings", "POST", kRoot + "/hotspot-settings", PassThroughUtf8,
       [] { return ApiService::saveHotspotSettings(kBody); }},
  };
  return table;
}

json failure(const QString &message) {
  return json{{"success", false}, {"message", message.toStdString()}};
}

json parsed(const QString &text) {
  return json::parse(text.toStdString());
}

QByteArray contents(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QCoro::Task<std::optional<QString>> storedToken() {
  co_return co_await ApiService::getToken();
}

int g_casesRun = 0;

// awaitTask, but woken the moment the task ends instead of polling: several hundred cases.
template <typename T> T awaitNow(QCoro::Task<T> task, int timeoutMs = 10000) {
  auto out = std::make_shared<test_detail::Outcome<T>>();
  QEventLoop loop;
  QPointer<QEventLoop> guard(&loop);
  auto running = [](QCoro::Task<T> t, std::shared_ptr<test_detail::Outcome<T>> o,
                    QPointer<QEventLoop> l) -> QCoro::Task<> {
    co_await test_detail::collectOutcome(std::move(t), o);
    if (l)
      l->quit();
  }(std::move(task), out, guard);
  if (!out->done) {
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!out->done)
    throw AwaitTimeout("coroutine did not finish within " + std::to_string(timeoutMs) + " ms");
  if (out->error)
    std::rethrow_exception(out->error);
  if constexpr (!std::is_void_v<T>)
    return std::move(*out->value);
}

} // namespace

class FaultMatrixTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_tmp;
  TestHttpServer m_server;

  Outcome run(const Operation &op) {
    Outcome outcome;
    try {
      if (op.call) {
        outcome.value = awaitNow(op.call());
      } else {
        const QString url = ApiService::pdfUrl(QStringLiteral("B-17"), kToken, 3, 10);
        outcome.path = awaitNow(ApiService::downloadFile(url, QStringLiteral("Cards_B-17.pdf")));
      }
    } catch (const DownloadError &error) {
      outcome.raised = QString::fromUtf8(error.what());
      outcome.escaped = bool(op.call);
    } catch (const std::exception &error) {
      outcome.raised = QString::fromUtf8(error.what());
      outcome.escaped = true;
    }
    return outcome;
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QVERIFY(m_tmp.isValid());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    QVERIFY(m_server.listen());
    ApiConfig::overrideBaseUrl(m_server.baseUrl());
    // The windows-1256 rows must really be bytes that UTF-8 refuses.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString misread = utf8.decode(faults()[Arabic1256].response.body);
    QVERIFY2(utf8.hasError(), qPrintable(misread));
  }

  void init() {
    awaitNow(ApiService::saveToken(kToken));
    m_server.clear();
    ApiService::setDownloadTimeLimitMs(300 * 1000);
  }

  void everyOperationAgainstEveryFault_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("fault");
    for (int op = 0; op < operations().size(); ++op)
      for (int fault = 0; fault < kFaultCount; ++fault)
        QTest::addRow("%s / %s", operations()[op].name, faults()[size_t(fault)].name)
            << op << fault;
  }
  void everyOperationAgainstEveryFault() {
    QFETCH(int, operation);
    QFETCH(int, fault);
    const Operation &op = operations()[operation];
    const Fault &f = faults()[size_t(fault)];
    ScriptedResponse response = f.response;
    if (op.kind == Download && fault == Trickle) {
      // Thirty seconds of body at a byte a second against a limit shortened to 200 ms.
      response.body = QByteArray(30, 'x');
      response.trickleBytesPerSecond = 1;
      ApiService::setDownloadTimeLimitMs(200);
    }
    m_server.route(op.method, op.path, response);
    if (op.kind == Login)
      awaitNow(ApiService::saveToken(kOldToken));
    const QString target =
        QDir(ApiService::downloadFolder()).filePath(QStringLiteral("Cards_B-17.pdf"));
    QFile::remove(target);
    ++g_casesRun;

    const Outcome outcome = run(op);

    QVERIFY2(!outcome.escaped, qPrintable("an exception escaped: " + outcome.raised));
    QString cell = QString::fromUtf8(kExpected[op.kind][fault]);
    cell.replace(QStringLiteral("{s}"), QString::number(f.response.status));
    cell.replace(QStringLiteral("{b}"), f.text);
    const QString got = op.call ? QString::fromStdString(outcome.value.dump())
                                : (outcome.raised.isEmpty() ? outcome.path : outcome.raised);

    if (cell == u"!") {
      QVERIFY2(outcome.value.is_object() && outcome.value.size() == 2, qPrintable(got));
      QCOMPARE(outcome.value.value("success", true), false);
      QVERIFY2(Results::message(outcome.value).startsWith(u"Exception: "), qPrintable(got));
    } else if (cell == u"=" || cell == u"=tok") {
      QCOMPARE(got, QString::fromStdString(parsed(f.text).dump()));
    } else if (cell == u"~") {
      QCOMPARE(got, QString::fromStdString(
                        failure(QStringLiteral("تعذر الاتصال بالخادم. تأكد من الإنترنت.")).dump()));
    } else if (cell == u"[]") {
      QCOMPARE(got, QStringLiteral("[]"));
    } else if (cell == u"[=]") {
      QCOMPARE(got, QString::fromStdString(parsed(f.text).dump()));
    } else if (cell == u"+") {
      QCOMPARE(got,
               QString::fromStdString(json{{"success", true}, {"data", parsed(f.text)}}.dump()));
    } else if (cell == u"+0") {
      QCOMPARE(got, QStringLiteral(R"({"success":true})"));
    } else if (cell == u"file") {
      QCOMPARE(outcome.raised, QString());
      QCOMPARE(outcome.path, target);
      QCOMPARE(contents(target), f.response.body);
    } else if (cell.startsWith(u"raise")) {
      QVERIFY2(outcome.raised.startsWith(u"Exception: "), qPrintable(got));
      if (cell.startsWith(u"raise:"))
        QCOMPARE(outcome.raised, cell.mid(6));
      QVERIFY(!QFile::exists(target));
    } else {
      QCOMPARE(got, QString::fromStdString(failure(cell).dump()));
    }
    if (QTest::currentTestFailed())
      return;

    // A request that changes something goes out once, whatever became of it.
    if (op.method != "GET")
      QCOMPARE(m_server.requests().size(), 1);
    if (op.kind == Login) {
      const std::optional<QString> expectedToken =
          cell == u"=tok" ? QString::fromStdString(parsed(f.text)["data"]["token"]) : kOldToken;
      QCOMPARE(awaitNow(storedToken()), expectedToken);
    }
  }

  void cleanupTestCase() {
    std::printf("fault matrix: %d cases run (%lld operations x %d faults)\n", g_casesRun,
                static_cast<long long>(operations().size()), int(kFaultCount));
    std::fflush(stdout);
  }
};

QTEST_GUILESS_MAIN(FaultMatrixTest)
#include "test_fault_matrix.moc"
