// The text form of JSON values as screens show them.
#include "core/json_text.h"

#include <QTest>

// Checks that textForm() keeps a number's kind visible: 25 and 25.0 must give different texts. The
// table parses raw JSON so that the parser decides between integer and real, while the last test
// builds values in code, without that step.
class JsonTextTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void textForm_data() {
    QTest::addColumn<QByteArray>("json"); // parsed, so integer vs real is as the server sent it
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << QByteArray("25") << "25";
    QTest::newRow("real with zero fraction") << QByteArray("25.0") << "25.0";
    QTest::newRow("real") << QByteArray("12.5") << "12.5";
    QTest::newRow("zero real") << QByteArray("0.0") << "0.0";
    QTest::newRow("zero integer") << QByteArray("0") << "0";
    QTest::newRow("negative integer") << QByteArray("-42") << "-42";
    QTest::newRow("negative real") << QByteArray("-0.5") << "-0.5";
    // This is 2^53 + 1, which a double can't hold, so a detour through one would change the last
    // digit.
    QTest::newRow("64-bit integer") << QByteArray("9007199254740993") << "9007199254740993";
    QTest::newRow("shortest round trip") << QByteArray("0.1") << "0.1";
    QTest::newRow("a million stays plain") << QByteArray("1000000.0") << "1000000.0";
    QTest::newRow("large real stays plain") << QByteArray("1e20") << "100000000000000000000.0";
    QTest::newRow("small real stays plain") << QByteArray("0.000001") << "0.000001";
    // Plain notation still holds at 1e20; from this row's value on an exponent appears, and the
    // mantissa keeps its ".0".
    QTest::newRow("huge real") << QByteArray("1e21") << "1.0e+21";
    QTest::newRow("tiny real") << QByteArray("1.5e-7") << "1.5e-7";
    QTest::newRow("string unchanged") << QByteArray("\" 25.0 ج.س \"") << " 25.0 ج.س ";
    QTest::newRow("empty string") << QByteArray("\"\"") << "";
  }
  void textForm() {
    QFETCH(QByteArray, json);
    QFETCH(QString, text);
    // The leading :: is needed because the slot of the same name hides the function under test.
    QCOMPARE(::textForm(nlohmann::ordered_json::parse(json.toStdString())), text);
  }

  void realsBuiltInCodeKeepTheirKind() {
    QCOMPARE(::textForm(nlohmann::ordered_json(0.0)), "0.0");
    QCOMPARE(::textForm(nlohmann::ordered_json(qint64(-7))), "-7");
    // Negative zero equals zero, so the sign survives only if it isn't decided by comparison.
    QCOMPARE(::textForm(nlohmann::ordered_json(-0.0)), "-0.0");
  }
};

QTEST_GUILESS_MAIN(JsonTextTest)
#include "test_json_text.moc"
