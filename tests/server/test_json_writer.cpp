// The direct JSON writer of the batch list: what it writes reads back as the same values, and
// text that is not valid UTF-8 is answered with U+FFFD instead of broken JSON.
#include "routes/json_writer.h"

#include <nlohmann/json.hpp>

#include <QtTest>

using halcyte::http::JsonWriter;

// Checks the writer from two sides. strings() runs once for each row of strings_data(), writes the
// row's bytes both as a key and as a value, and lets nlohmann::json read the text back, so
// escaping and UTF-8 repair are judged by an independent reader. nesting() compares the exact text
// instead, which also fixes comma placement, key order and the absence of spaces.
class TestJsonWriter : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void strings_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected"); // the string as a JSON reader sees it
    const QByteArray replacement = "\xEF\xBF\xBD";
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("arabic and emoji")
        << QByteArray("راوتر المكتب ⚡ 😀") << QByteArray("راوتر المكتب ⚡ 😀");
    QTest::newRow("quotes and backslash") << QByteArray(R"(a"b\c)") << QByteArray(R"(a"b\c)");
    QTest::newRow("controls") << QByteArray("\n\t\r\b\f\x01\x1f", 7)
                              << QByteArray("\n\t\r\b\f\x01\x1f", 7);
    // The explicit length keeps the bytes after the NUL; built from the bare literal, the array
    // would end at "a".
    QTest::newRow("nul inside") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
    QTest::newRow("lone continuation") << QByteArray("a\x80z") << "a" + replacement + "z";
    QTest::newRow("cut sequence at the end") << QByteArray("ab\xD8") << "ab" + replacement;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << replacement + replacement;
    // After ED only 80 to 9F may follow, so A0 does not continue it and each of the three bytes is
    // replaced on its own.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80")
                               << replacement + replacement + replacement;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80x")
                                    << replacement + replacement + replacement + replacement + "x";
  }
  void strings() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    JsonWriter out;
    out.beginObject().key(std::string_view(input.constData(), size_t(input.size())));
    out.string(std::string_view(input.constData(), size_t(input.size()))).endObject();
    // With exceptions off, broken output gives a discarded value, which is no object, so the check
    // below fails and prints the text.
    const auto parsed = nlohmann::json::parse(out.text(), nullptr, false);
    QVERIFY2(parsed.is_object(), out.text().c_str());
    const std::string want(expected.constData(), size_t(expected.size()));
    QVERIFY(parsed.contains(want));
    QCOMPARE(parsed[want].get<std::string>(), want);
  }

  void nesting() {
    JsonWriter out;
    out.beginObject().key("success").boolean(true).key("data").beginArray();
    for (int i = 0; i < 3; ++i) {
      out.beginObject().key("id").integer(i - 1).key("none").null().key("list").beginArray();
      out.endArray().key("empty").beginObject().endObject().endObject();
    }
    // INT64_MIN has no positive counterpart in 64 bits, so digits made by negating first would
    // overflow here.
    out.integer(INT64_MIN).boolean(false).endArray().endObject();
    QCOMPARE(
        QByteArray::fromStdString(out.text()),
        QByteArray(R"({"success":true,"data":[{"id":-1,"none":null,"list":[],"empty":{}},)"
                   R"({"id":0,"none":null,"list":[],"empty":{}},)"
                   R"({"id":1,"none":null,"list":[],"empty":{}},-9223372036854775808,false]})"));
  }
};

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "test_json_writer.moc"
