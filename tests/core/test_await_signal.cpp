// A wait on a signal ends with the signal's value, or with nothing when its time runs out or
// its sender goes; it never resumes inside the sender's emit, and an emission before it began
// does not count.
#include "core/await_signal.h"
#include "support/test_support.h"

#include <QTimer>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

class Sender : public QObject {
  Q_OBJECT
Q_SIGNALS:
  void said(const QString &word);
};

class AwaitSignalTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void ends_data() {
    QTest::addColumn<QString>("event");  // what happens 20 ms into the wait
    QTest::addColumn<int>("limitMs");    // -1: until the sender goes
    QTest::addColumn<QString>("result"); // "-": nothing
    QTest::newRow("emitted") << "emit" << 5000 << "late";
    QTest::newRow("time runs out, the emission before it not counted") << "" << 60 << "-";
    QTest::newRow("sender destroyed") << "destroy" << -1 << "-";
    QTest::newRow("sender destroyed right after emitting") << "emit+destroy" << -1 << "late";
  }
  void ends() {
    QFETCH(QString, event);
    QFETCH(int, limitMs);
    QFETCH(QString, result);
    auto *sender = new Sender;
    QPointer<Sender> alive(sender);
    Q_EMIT sender->said(QStringLiteral("early")); // before any wait: not counted
    bool insideEmit = false;
    QTimer::singleShot(20, this, [&] {
      if (event.startsWith(u"emit")) {
        insideEmit = true;
        Q_EMIT sender->said(QStringLiteral("late"));
        insideEmit = false;
      }
      if (event.endsWith(u"destroy"))
        delete sender;
    });
    bool resumedInsideEmit = false;
    const auto got = runCoroutine([&]() -> QCoro::Task<SignalResult<QString>> {
      auto value = co_await awaitSignal(sender, &Sender::said, std::chrono::milliseconds(limitMs));
      resumedInsideEmit = insideEmit;
      co_return value;
    });
    QCOMPARE(got.value_or(QStringLiteral("-")), result);
    QVERIFY(!resumedInsideEmit);
    delete alive.data();
  }

  // Nothing to wait on: over at once.
  void noSender() {
    Sender *none = nullptr;
    const auto got = awaitTask(awaitSignal(none, &Sender::said, 10s));
    QVERIFY(!got);
  }
};

QTEST_GUILESS_MAIN(AwaitSignalTest)
#include "test_await_signal.moc"
