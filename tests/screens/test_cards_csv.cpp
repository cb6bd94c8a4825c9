// A batch written out as CSV against a scripted server, read back by Python's csv module as a
// spreadsheet would: one row per card with the exact names and passwords, Arabic intact, values
// that would run as formulas made text; a cancel or a failure leaves nothing under the chosen
// name (an older file there stays as it was).
#include "core/api_service.h"
#include "screens/cards/cards_tab.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QUrlQuery>
#include <QtTest>

namespace {

using json = nlohmann::ordered_json;

constexpr int kPageSize = 50;
const QByteArray kCardsPath = "/api/mobile/v1/batches/B-7/cards";

// Cards whose text a CSV writer easily gets wrong, then plain ones.
json cardAt(int n) {
  static const std::vector<std::pair<std::string, std::string>> awkward = {
      {"ab,c", "p\"q"}, {"line\nbreak", "كلمة"}, {"=1+2", "+cmd"}, {"-5", "@SUM(A1)"},
      {"\tx", "\rcr"},  {" spaced ", "tail "},   {"مستخدم", ""},   {"ok", "'quoted"},
  };
  if (n < int(awkward.size()))
    return {{"username", awkward[size_t(n)].first},
            {"password", awkward[size_t(n)].second},
            {"status", "used"}};
  return {{"username", "u" + std::to_string(n)},
          {"password", "p" + std::to_string(n)},
          {"status", "unused"}};
}

QByteArray page(int number, int total) {
  json cards = json::array();
  for (int n = (number - 1) * kPageSize; n < std::min(total, number * kPageSize); ++n)
    cards.push_back(cardAt(n));
  const json next = number * kPageSize < total ? json("next") : json();
  return QByteArray::fromStdString(
      json({{"success", true}, {"data", {{"data", cards}, {"next_page_url", next}}}}).dump());
}

int pageOf(const RecordedRequest &request) {
  return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue("page").toInt();
}

// What Python's csv module reads from `path` (UTF-8 with its byte-order mark).
json readBack(const QString &path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import csv, json, sys\n"
                               "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                               "    print(json.dumps(list(csv.reader(f))))\n"),
                path});
  if (!python.waitForFinished(30000) || python.exitCode() != 0)
    return json();
  return json::parse(python.readAllStandardOutput().toStdString(), nullptr, false);
}

// What a spreadsheet shows: a value that it would run as a formula keeps a leading apostrophe.
std::string shown(const std::string &value) {
  return !value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos ? "'" + value
                                                                                       : value;
}

} // namespace

class CardsCsvTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;
  QTemporaryDir m_dir;

  std::unique_ptr<CardsTab> tabWithBatch(int cards, int delayMs = 0, int failingPage = 0) {
    const json batches = {{"success", true},
                          {"data",
                           {{{"batch_number", "B-7"},
                             {"created_at", "2026-12-01 09:30:00"},
                             {"cards_count", cards},
                             {"service", {{"name", "باقة يوم كامل"}}},
                             {"router", {{"name", "راوتر المكتب"}}}}}}};
    m_fixture.server.route("GET", "/api/mobile/v1/batches",
                           ScriptedResponse::json(200, QByteArray::fromStdString(batches.dump())));
    m_fixture.server.respond(
        "GET", kCardsPath, [cards, delayMs, failingPage](const RecordedRequest &request) {
          const int number = pageOf(request);
          ScriptedResponse answer = number == failingPage
                                        ? ScriptedResponse::json(500, R"({"message":"down"})")
                                        : ScriptedResponse::json(200, page(number, cards));
          answer.delayMs = delayMs;
          return answer;
        });
    auto tab = m_fixture.make<CardsTab>();
    awaitTask(tab->_fetchBatches());
    return tab;
  }
  QStringList filesInDir() const {
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_fixture.start());
    QVERIFY(m_dir.isValid());
  }
  void init() {
    m_fixture.reset();
    m_fixture.notices.clearHistory();
    for (const QString &name : filesInDir())
      QFile::remove(m_dir.filePath(name));
  }

  void everyCardReadsBack_data() {
    QTest::addColumn<int>("cards");
    QTest::newRow("awkward texts over three pages") << 120;
    QTest::newRow("5,000 cards") << 5000;
  }
  void everyCardReadsBack() {
    QFETCH(int, cards);
    auto tab = tabWithBatch(cards);
    // Typed without its ending: the file still gets one.
    m_fixture.platform.savePath = m_dir.filePath(QStringLiteral("sheet"));
    awaitTask(tab->csvExport()->_exportBatch(tab->tileAt(0)->batch()), 60000);
    QCOMPARE(m_fixture.platform.saveRequests,
             QStringList{QStringLiteral("Cards_B-7.csv|CSV|*.csv")});
    const QString path = m_dir.filePath(QStringLiteral("sheet.csv"));
    QCOMPARE(filesInDir(), QStringList{QStringLiteral("sheet.csv")});

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(3), QByteArray("\xEF\xBB\xBF"));

    const json rows = readBack(path);
    QVERIFY(rows.is_array());
    QCOMPARE(int(rows.size()), cards + 1);
    QCOMPARE(rows[0], json({"اسم المستخدم", "كلمة المرور", "الحالة", "الباقة", "الراوتر",
                            "رقم المجموعة", "تاريخ الإنشاء"}));
    for (int n = 0; n < cards; ++n) {
      const json card = cardAt(n);
      const json expected = {shown(card["username"]),
                             shown(card["password"]),
                             card["status"] == "used" ? "USED" : "UNUSED",
                             "باقة يوم كامل",
                             "راوتر المكتب",
                             "B-7",
                             "2026-12-01 09:30"};
      QVERIFY2(rows[size_t(n + 1)] == expected,
               qPrintable(QStringLiteral("card %1: %2")
                              .arg(n)
                              .arg(QString::fromStdString(rows[size_t(n + 1)].dump()))));
    }
    QCOMPARE(m_fixture.notices.history().last().kind, NoticeCenter::Kind::Success);
  }

  // Stopped while the pages come, or cut short by a page the server refuses: the older file
  // under the chosen name is as it was, and no temporary file is left beside it.
  void aCancelOrAFailureLeavesNoFile_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("page 3 refused") << false;
  }
  void aCancelOrAFailureLeavesNoFile() {
    QFETCH(bool, cancel);
    auto tab = tabWithBatch(400, cancel ? 100 : 0, cancel ? 0 : 3);
    const QString path = writeFile(m_dir.path(), QStringLiteral("Cards_B-7.csv"), "older");
    m_fixture.platform.savePath = path;
    CardsCsvExport *exporter = tab->csvExport();
    exporter->exportTile(tab->tileAt(0));
    if (cancel) {
      QTRY_VERIFY(exporter->progress()->received() >= kPageSize);
      QVERIFY(exporter->running());
      exporter->progress()->cancel();
    }
    QTRY_VERIFY(!exporter->running());
    QCOMPARE(filesInDir(), QStringList{QStringLiteral("Cards_B-7.csv")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("older"));
    if (cancel) {
      QVERIFY(m_fixture.notices.history().isEmpty());
      QVERIFY(m_fixture.afterEarlierRequests());
      QVERIFY(m_fixture.server.requests().size() < 1 + 8);
    } else {
      QCOMPARE(m_fixture.notices.history().size(), 1);
      QVERIFY(m_fixture.notices.history().first().text.startsWith(
          QStringLiteral("فشل تصدير CSV: HTTP 500")));
    }
  }

  // The save dialog cancelled: nothing is asked of the server, nothing written.
  void noPlaceChosen() {
    auto tab = tabWithBatch(10);
    m_fixture.server.clear();
    m_fixture.platform.savePath.reset();
    awaitTask(tab->csvExport()->_exportBatch(tab->tileAt(0)->batch()));
    QVERIFY(m_fixture.afterEarlierRequests());
    QVERIFY(m_fixture.server.requests().isEmpty());
    QVERIFY(filesInDir().isEmpty());
    QVERIFY(m_fixture.notices.history().isEmpty());
  }
};

QTEST_MAIN(CardsCsvTest)
#include "test_cards_csv.moc"
