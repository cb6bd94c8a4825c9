// Batches over HTTPS: paging, the rules of generated cards, refusals, deletion, isolation between
// accounts, concurrent generations and the PDF sheet.
#include "server_harness.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest>

#include <future>
#include <regex>
#include <set>

namespace {

// Body of a generation order with the seeded router 1 and plan 3. Tests change single fields of it
// to get a faulty order. usernameLength counts only the characters after the prefix.
Json generation(int count, const char *type, int usernameLength, bool usernameOnly,
                const std::string &prefix, int passwordLength = 8) {
  return {{"count", count},
          {"router_id", 1},
          {"service_id", 3},
          {"username_length", usernameLength},
          {"password_length", passwordLength},
          {"username_type", type},
          {"is_username_only", usernameOnly},
          {"prefix", prefix}};
}

// Counts the page objects in the raw bytes. The last character class keeps out the page tree node:
// "/Type /Page" followed by a line break counts, "/Type /Pages" does not. This works only while
// page objects are written as plain text and not inside compressed streams.
int pdfPages(const std::string &pdf) {
  static const std::regex page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// The text of a PDF through Ghostscript, or nothing when it is not installed.
std::optional<QString> pdfText(const std::string &pdf) {
  if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
    return std::nullopt;
  // The file is deleted when this object goes out of scope, so Ghostscript has to finish before
  // the function returns. The flush below is needed because another process reads the file by name
  // and would miss buffered bytes.
  QTemporaryFile file;
  file.open();
  file.write(pdf.data(), static_cast<qint64>(pdf.size()));
  file.flush();
  QProcess gs;
  gs.start(QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite",
                                  "-sOutputFile=-", file.fileName()});
  gs.waitForFinished(60000);
  return QString::fromUtf8(gs.readAllStandardOutput());
}

} // namespace

class TestBatches : public QObject {
  Q_OBJECT

  ServerProcess m_server;
  // Demo session used by all slots, also from the worker threads of the concurrent tests, which
  // only read it.
  std::string m_token;
  OtherAccount m_other;
  std::set<std::string> m_usernames; // every user name of the account seen so far

  // Places an order and returns its batch number, or an empty string after logging the refusal.
  // The number may arrive before the cards are ready, so callers pass it to waitForBatch before
  // they read the batch.
  std::string generate(const Json &body) {
    const Answer answer = m_server.post(kApi + "/cards/generate", body, m_token);
    if (answer.status != 200 || !answer.success())
      qWarning("generation refused: %d %s", answer.status, answer.body.c_str());
    return answer.success() ? answer.json["data"]["batch_number"].get<std::string>() : "";
  }

  // Columns and rows are text so that tests can send values that are no numbers. The token goes
  // into the address, as this route expects. An unexpected status is logged and gives an empty
  // string, which then fails the caller's check.
  std::string pdf(const std::string &batch, const std::string &columns, const std::string &rows,
                  int expectStatus = 200) {
    const Answer answer = m_server.get(kApi + "/batches/" + batch + "/pdf?token=" + m_token +
                                       "&columns=" + columns + "&rows=" + rows);
    if (answer.status != expectStatus)
      qWarning("pdf answer %d %s", answer.status, answer.body.substr(0, 200).c_str());
    return answer.status == expectStatus ? answer.body : std::string();
  }

private Q_SLOTS:
  void initTestCase() {
    QString why;
    // Twenty orders at once below are more than an account may have waiting by default.
    QVERIFY2(m_server.start({"--pending-batches-per-account", "50"}, &why), qPrintable(why));
    m_token = m_server.login();
    QVERIFY(!m_token.empty());
    m_other = addOtherAccount(m_server.databasePath(), "other", "other-pass");
    // Collects the seeded names first, so that generated names are also compared with cards that
    // existed before.
    for (const char *batch : {"D1-0001", "D1-0002", "D1-0003"})
      for (const auto &card : allCards(m_server, m_token, batch))
        m_usernames.insert(card["username"].get<std::string>());
    // D1-0001 supplies 120 of these. A name used twice would make the set smaller than 185.
    QCOMPARE(m_usernames.size(), 185u);
  }

  // Has to run before any slot that generates cards, since it expects exactly three batches with
  // the newest at the top.
  void batchList() {
    const Json batches = m_server.get(kApi + "/batches", m_token).json["data"];
    QCOMPARE(batches.size(), 3u);
    QCOMPARE(batches[0]["batch_number"], "D1-0003"); // newest first
    QCOMPARE(batches[2]["batch_number"], "D1-0001");
    QCOMPARE(batches[2]["cards_count"], 120);
    QCOMPARE(batches[2]["service"]["name"], "يوم كامل");
    QCOMPARE(batches[2]["router"]["name"], "راوتر المكتب الرئيسي");
    // The time is given in UTC to the second, marked by the closing Z.
    QVERIFY(std::regex_match(batches[2]["created_at"].get<std::string>(),
                             std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
  }

  // 120 cards at 50 a page give 50, 50 and 20. Page 4 and later ones are no error: they answer 200
  // with an empty list and no next page.
  void pages_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("nextPage"); // 0: none
    QTest::newRow("first") << 1 << 50 << 2;
    QTest::newRow("second") << 2 << 50 << 3;
    QTest::newRow("last") << 3 << 20 << 0;
    QTest::newRow("past the end") << 4 << 0 << 0;
    QTest::newRow("far past the end") << 99999 << 0 << 0;
  }
  void pages() {
    QFETCH(int, page);
    QFETCH(int, cards);
    QFETCH(int, nextPage);
    const Answer answer =
        m_server.get(kApi + "/batches/D1-0001/cards?page=" + std::to_string(page), m_token);
    QCOMPARE(answer.status, 200);
    const Json &data = answer.json["data"];
    QCOMPARE(data["data"].size(), static_cast<size_t>(cards));
    QCOMPARE(data["current_page"], page);
    QCOMPARE(data["per_page"], 50);
    QCOMPARE(data["total"], 120);
    QCOMPARE(data["last_page"], 3);
    if (nextPage == 0)
      QVERIFY(data["next_page_url"].is_null());
    else
      QCOMPARE(data["next_page_url"],
               m_server.base() + kApi + "/batches/D1-0001/cards?page=" + std::to_string(nextPage));
    for (const auto &card : data["data"]) {
      QVERIFY(card["username"].is_string());
      QVERIFY(std::regex_match(card["password"].get<std::string>(), std::regex("[0-9]{6}")));
      QVERIFY(card["status"].is_string());
      // The flag comes back as the number 0 or 1, although orders send it as a boolean.
      QCOMPARE(card["is_username_only"], 0);
    }
  }

  // Without a page parameter the first page is served. An unknown batch is a 404, unlike a page
  // past the end of a known one.
  void pagesWithoutNumberStartAtOne() {
    const Answer answer = m_server.get(kApi + "/batches/D1-0001/cards", m_token);
    QCOMPARE(answer.json["data"]["current_page"], 1);
    QCOMPARE(m_server.get(kApi + "/batches/NOPE-1/cards?page=1", m_token).status, 404);
  }

  // The rows cover both ends of the accepted lengths, 3 and 32, and each style of name. The
  // pattern describes only the part after the prefix.
  void generatedCards_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("usernameOnly");
    QTest::addColumn<int>("passwordLength");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("pattern"); // of the part after the prefix
    QTest::newRow("digits, shortest") << "numbers" << 3 << "" << false << 3 << 20 << "[0-9]{3}";
    QTest::newRow("letters, longest")
        << "letters" << 32 << "vip" << false << 32 << 30 << "[a-z]{32}";
    // The prefix contains a dot and a hyphen, which the test body must escape before it builds its
    // pattern.
    QTest::newRow("mixed, name only")
        << "mixed" << 8 << "a-b.c_" << true << 8 << 60 << "[a-z0-9]{8}";
    QTest::newRow("mixed caps") << "mixed_caps" << 6 << "X" << false << 12 << 40
                                << "[A-Za-z0-9]{6}";
    // Four digits allow 10,000 names and 2,000 are ordered, so one in five is used and random
    // picks would often collide. The server has to sort that out itself.
    QTest::newRow("dense digits") << "numbers" << 4 << "d" << false << 4 << 2000 << "[0-9]{4}";
    // A password length of 999 would be out of range, but it is not checked when the cards have no
    // password.
    QTest::newRow("name only ignores password length")
        << "numbers" << 10 << "" << true << 999 << 5 << "[0-9]{10}";
  }
  void generatedCards() {
    QFETCH(QString, type);
    QFETCH(int, length);
    QFETCH(QString, prefix);
    QFETCH(bool, usernameOnly);
    QFETCH(int, passwordLength);
    QFETCH(int, count);
    QFETCH(QString, pattern);
    // The prefix is sent with a blank on each side and must be trimmed. An empty prefix becomes
    // two blanks, which have to end up as none.
    const std::string batch =
        generate(generation(count, qPrintable(type), length, usernameOnly,
                            " " + prefix.toStdString() + " ", passwordLength));
    QVERIFY(!batch.empty());
    const Json record = m_server.waitForBatch(m_token, batch);
    QVERIFY(!record.is_null());
    QCOMPARE(record["cards_count"], count);
    QCOMPARE(record["is_username_only"], usernameOnly ? 1 : 0);
    QCOMPARE(record["username_type"], type.toStdString());

    const Json cards = allCards(m_server, m_token, batch);
    QCOMPARE(cards.size(), static_cast<size_t>(count));
    // Puts a backslash before each dot and hyphen, since a bare dot would match any character. For
    // the third row "a-b.c_" becomes "a\-b\.c_", followed by the pattern of eight letters or
    // digits.
    const std::regex name(
        std::regex_replace(prefix.toStdString(), std::regex(R"([.\-])"), R"(\$&)") +
        pattern.toStdString());
    // Passwords consist of digits whatever style the names have.
    const std::regex password("[0-9]{" + std::to_string(passwordLength) + "}");
    for (const auto &card : cards) {
      const auto username = card["username"].get<std::string>();
      QVERIFY2(std::regex_match(username, name), username.c_str());
      // insert reports false for a name already in the set, so this catches repeats within the
      // batch and against all earlier batches and seeded cards.
      QVERIFY2(m_usernames.insert(username).second, ("repeated " + username).c_str());
      QCOMPARE(card["is_username_only"], usernameOnly ? 1 : 0);
      if (usernameOnly)
        QCOMPARE(card["password"], "");
      else
        QVERIFY(std::regex_match(card["password"].get<std::string>(), password));
      QCOMPARE(card["status"], "unused");
    }
  }

  void generationRefusals_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("no cards") << "count"
                              << "0";
    QTest::newRow("too many cards") << "count"
                                    << "5001";
    QTest::newRow("count as text") << "count"
                                   << R"("10")";
    QTest::newRow("count as real") << "count"
                                   << "10.5";
    QTest::newRow("name too short") << "username_length"
                                    << "2";
    QTest::newRow("name too long") << "username_length"
                                   << "33";
    QTest::newRow("password too short") << "password_length"
                                        << "2";
    QTest::newRow("password too long") << "password_length"
                                       << "33";
    QTest::newRow("unknown style") << "username_type"
                                   << R"("emoji")";
    QTest::newRow("flag as text") << "is_username_only"
                                  << R"("false")";
    QTest::newRow("foreign router") << "router_id"
                                    << "%1";
    QTest::newRow("foreign plan") << "service_id"
                                  << "%2";
    QTest::newRow("unknown router") << "router_id"
                                    << "999999";
    QTest::newRow("router as text") << "router_id"
                                    << R"("1")";
    QTest::newRow("no router") << "router_id"
                               << "null";
    QTest::newRow("no plan") << "service_id"
                             << "null";
    QTest::newRow("router left out") << "router_id"
                                     << "";
    QTest::newRow("plan left out") << "service_id"
                                   << "";
    QTest::newRow("arabic prefix") << "prefix"
                                   << R"("كارت")";
    QTest::newRow("prefix with a blank") << "prefix"
                                         << R"("a b")";
    QTest::newRow("prefix too long") << "prefix"
                                     << R"("abcdefghijklmnopq")";
    QTest::newRow("names run out") << "count"
                                   << "600";
  }
  void generationRefusals() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    Json body = generation(10, "numbers", 3, false, "zz");
    value.replace("%1", QString::number(m_other.router));
    value.replace("%2", QString::number(m_other.service));
    if (value.isEmpty())
      body.erase(key.toStdString());
    else
      body[key.toStdString()] = Json::parse(value.toStdString());
    const auto before = m_server.get(kApi + "/batches", m_token).json["data"].size();
    const Answer answer = m_server.post(kApi + "/cards/generate", body, m_token);
    QCOMPARE(answer.status, 422);
    QCOMPARE(answer.json["success"], false);
    QVERIFY(!answer.message().empty());
    // Nothing was made: once an order sent after it is listed, the refused one is not there.
    const std::string later = generate(generation(1, "numbers", 12, true, "zy"));
    QVERIFY(!m_server.waitForBatch(m_token, later).is_null());
    QCOMPARE(m_server.get(kApi + "/batches", m_token).json["data"].size(), before + 1);
  }

  // The other account sees an empty list and gets 404 for reading, printing and deleting a demo
  // batch, the same answer as for a batch that does not exist.
  void accountsAreApart() {
    const std::string other = m_server.login("other", "other-pass");
    QCOMPARE(m_server.get(kApi + "/batches", other).json["data"].size(), 0u);
    QCOMPARE(m_server.get(kApi + "/batches/D1-0001/cards?page=1", other).status, 404);
    QCOMPARE(m_server.get(kApi + "/batches/D1-0001/pdf?token=" + other).status, 404);
    QCOMPARE(m_server.post(kApi + "/batches/delete", {{"batch_number", "D1-0001"}}, other).status,
             404);
    // The same user names may exist in another account.
    Json body = generation(5, "numbers", 3, false, "");
    body["router_id"] = m_other.router;
    body["service_id"] = m_other.service;
    QVERIFY(m_server.post(kApi + "/cards/generate", body, other).success());
  }

  void deleteBatch() {
    const std::string batch = generate(generation(7, "letters", 9, true, "del"));
    // Waits until the batch is listed; otherwise the deletion could come before there is anything
    // to delete.
    QVERIFY(!m_server.waitForBatch(m_token, batch).is_null());
    const Answer deleted =
        m_server.post(kApi + "/batches/delete", {{"batch_number", batch}}, m_token);
    QCOMPARE(deleted.status, 200);
    QVERIFY(deleted.success());
    // After the deletion the cards are gone too, and a second deletion answers 404 and not a
    // repeated success.
    QCOMPARE(m_server.get(kApi + "/batches/" + batch + "/cards?page=1", m_token).status, 404);
    QCOMPARE(m_server.post(kApi + "/batches/delete", {{"batch_number", batch}}, m_token).status,
             404);
    const Json batches = m_server.get(kApi + "/batches", m_token).json["data"];
    for (const auto &b : batches)
      QVERIFY(b["batch_number"] != batch);
  }

  void concurrentGenerations() {
    // Twenty orders at once for one account, all in a crowded name space.
    std::vector<std::future<Answer>> orders;
    // The async policy forces a thread for each order. With the default policy the calls could be
    // put off until get and then run one after another.
    for (int i = 0; i < 20; ++i)
      orders.push_back(std::async(std::launch::async, [this] {
        // Twenty orders of 100 names each share the prefix "c" and four digits, so 2,000 of 10,000
        // names are taken. Orders that did not see each other's choices would almost surely repeat
        // some.
        return m_server.post(kApi + "/cards/generate", generation(100, "numbers", 4, false, "c"),
                             m_token);
      }));
    std::set<std::string> batches;
    for (auto &order : orders) {
      const Answer answer = order.get();
      QVERIFY2(answer.success(), answer.body.c_str());
      batches.insert(answer.json["data"]["batch_number"].get<std::string>());
    }
    // The set drops repeats, so twenty entries mean that no two orders were given the same batch
    // number.
    QCOMPARE(batches.size(), 20u);
    size_t total = 0;
    for (const auto &batch : batches) {
      QCOMPARE(m_server.waitForBatch(m_token, batch)["cards_count"], 100);
      for (const auto &card : allCards(m_server, m_token, batch)) {
        // Compares with all names seen so far, so a name repeated between two of the parallel
        // batches is caught as well as one within a batch.
        QVERIFY(m_usernames.insert(card["username"].get<std::string>()).second);
        ++total;
      }
    }
    QCOMPARE(total, 2000u);
    qInfo("20 concurrent orders: 20 batches of 100, %zu cards read back page by page, every user "
          "name distinct among %zu names of the account",
          total, m_usernames.size());
  }

  // Uses the largest order allowed, 5,000 cards, so that rendering takes long enough to overlap
  // with the other requests.
  void pdfsRenderBesideOtherRequests() {
    const std::string batch = generate(generation(5000, "mixed_caps", 9, false, "big"));
    QVERIFY(!m_server.waitForBatch(m_token, batch).is_null());
    // Three large sheets at once, on their own threads, while the list keeps answering.
    std::vector<std::future<std::string>> sheets;
    // Capturing batch by reference is sound because sheets is declared after it and is destroyed
    // first, and the destructor of a future from async waits for its thread, even when a check
    // fails and the slot returns early.
    for (int i = 0; i < 3; ++i)
      sheets.push_back(std::async(std::launch::async, [&] { return pdf(batch, "3", "10"); }));
    for (int i = 0; i < 5; ++i) {
      QVERIFY(m_server.get(kApi + "/routers", m_token).success());
      // Waiting for zero seconds only asks for the state. A timeout means that the first sheet is
      // still in progress, so the list was answered beside the rendering and not after it.
      QCOMPARE(sheets[0].wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    }
    for (auto &sheet : sheets)
      QCOMPARE(pdfPages(sheet.get()), 167);
  }

  // D1-0001 has 120 cards, so the page count reveals the grid that was used: 30 a page gives 4
  // pages, 10 a page gives 12.
  void pdfSheet_data() {
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("3 x 10") << "3"
                            << "10" << 4;
    // Text that is no number is not refused; the page count is that of the 3 x 10 grid.
    QTest::newRow("not numbers") << "abc"
                                 << "" << 4;
    // Values below one are raised to one. A 1 x 1 grid puts each card on its own page, hence 120.
    QTest::newRow("zero and negative") << "0"
                                       << "-5" << 120;
    // The row count does not fit into 64 bits and must neither fail nor wrap around. Both values
    // are cut to an upper bound at which all 120 cards fit on one page.
    QTest::newRow("beyond the bounds") << "50"
                                       << "99999999999999999999" << 1;
    QTest::newRow("2 x 5") << "2"
                           << "5" << 12;
  }
  void pdfSheet() {
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    QFETCH(int, pages);
    const std::string sheet = pdf("D1-0001", columns.toStdString(), rows.toStdString());
    // The signature at the start and the end marker show that the document arrived whole.
    QVERIFY(sheet.starts_with("%PDF-"));
    QVERIFY(sheet.find("%%EOF") != std::string::npos);
    QCOMPARE(pdfPages(sheet), pages);
  }

  void pdfCarriesTheCards() {
    const Json cards = allCards(m_server, m_token, "D1-0001");
    const std::string sheet = pdf("D1-0001", "3", "10");
    const auto text = pdfText(sheet);
    if (!text)
      QSKIP("Ghostscript is not installed; the page count was checked above");
    // The first and last card of page one, the first of page two and the last of the batch: the
    // places where a mistake in splitting the cards into pages would show.
    for (size_t i : {0u, 29u, 30u, 119u}) {
      QVERIFY2(text->contains(QString::fromStdString(cards[i]["username"])),
               cards[i]["username"].get<std::string>().c_str());
      QVERIFY(text->contains(QString::fromStdString(cards[i]["password"])));
    }
    QVERIFY(text->contains(QStringLiteral("WiFi")));
  }

  // Runs the same design through each layout, so the title, the hidden password and the price must
  // hold whatever the template. The saved design stays with the account, which is why this slot
  // comes last.
  void pdfFollowsTheDesign_data() {
    QTest::addColumn<QString>("layout");
    QTest::newRow("default") << "default";
    QTest::newRow("classic") << "classic";
    QTest::newRow("custom image") << "custom_image";
  }
  void pdfFollowsTheDesign() {
    QFETCH(QString, layout);
    Json design = {{"custom_title", "Cafe Net"},
                   {"accent_color", "#10B981"},
                   {"show_password", false},
                   {"show_logo", true},
                   {"qr_enabled", true},
                   {"show_price", true},
                   {"template_type", layout.toStdString()}};
    QVERIFY(m_server.post(kApi + "/print-settings", design, m_token).success());
    const std::string sheet = pdf("D1-0001", "3", "10");
    QCOMPARE(pdfPages(sheet), 4);
    const auto text = pdfText(sheet);
    if (!text)
      QSKIP("Ghostscript is not installed");
    const Json first = allCards(m_server, m_token, "D1-0001")[0];
    // Looks for the first word of the title only, so the check does not depend on how the text
    // extraction spaces the words.
    QVERIFY(text->contains(QStringLiteral("Cafe")));
    QVERIFY(text->contains(QString::fromStdString(first["username"])));
    QVERIFY(!text->contains(QString::fromStdString(first["password"])));
    // The price is printed with two decimals.
    QVERIFY(text->contains(QStringLiteral("15.00")));
  }
};

// Runs the slots in an application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestBatches)
#include "test_batches.moc"
