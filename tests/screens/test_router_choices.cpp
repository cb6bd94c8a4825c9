// The router drop-downs' one model: which routers each setting offers, how it labels them, what
// a reload does to the choice, and which picks it refuses.
#include "screens/common/router_choices.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
using json = nlohmann::ordered_json;
using Settings = RouterChoices::Settings;
using Listing = RouterChoices::Listing;
using Label = RouterChoices::Label;
using OnReload = RouterChoices::OnReload;

// One router of every shape a server has been seen to send, and one that is no router at all.
const char *const kMixedRouters = R"([
  {"id":3,"name":"Main"},
  {"id":4,"name":null},
  {"id":5},
  {"id":6,"name":12},
  {"id":"r7","name":"Text id"},
  {"id":2.5,"name":"Real id"},
  {"id":null,"name":"Null id"},
  {"name":"No id"},
  {"id":18446744073709551615,"name":"Beyond 64 bits"},
  7
])";

QList<RouterRecord> routers(const char *text) {
  return readList<RouterRecord>(json::parse(text));
}

QStringList values(const RouterChoices &model) {
  QStringList texts;
  for (int row = 0; row < model.rowCount(); ++row)
    texts << model.data(model.index(row), RouterChoices::ValueRole).toString();
  return texts;
}
} // namespace

class RouterChoicesTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void listingAndLabels_data() {
    QTest::addColumn<Listing>("listing");
    QTest::addColumn<Label>("label");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("every router, unknown for no name")
        << Listing::Every << Label::NameOrUnknown
        << QStringList{"Main",    "Unknown Router", "Unknown Router", "12", "Text id", "Real id",
                       "Null id", "No id",          "Beyond 64 bits"}
        << QStringList{"3", "4", "5", "6", "r7", "2.5", "null", "null", "18446744073709551615"};
    QTest::newRow("integer ids, unknown for no name")
        << Listing::IntegerId << Label::NameOrUnknown
        << QStringList{"Main", "Unknown Router", "Unknown Router", "12"}
        << QStringList{"3", "4", "5", "6"};
    QTest::newRow("integer ids, string names only")
        << Listing::IntegerId << Label::StringNameOnly << QStringList{"Main", "", "", ""}
        << QStringList{"3", "4", "5", "6"};
    QTest::newRow("any id, # and id for no name")
        << Listing::AnyId << Label::NameOrHashId
        << QStringList{"Main", "#4", "#5", "12", "Text id", "Real id", "Beyond 64 bits"}
        << QStringList{"3", "4", "5", "6", "r7", "2.5", "18446744073709551615"};
  }
  void listingAndLabels() {
    QFETCH(Listing, listing);
    QFETCH(Label, label);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, values);
    RouterChoices model(Settings{listing, label, OnReload::ChooseFirst});
    QSignalSpy counted(&model, &RouterChoices::countChanged);
    model.replace(routers(kMixedRouters));
    QCOMPARE(counted.size(), 1);
    QCOMPARE(model.labels(), labels);
    QCOMPARE(::values(model), values);
    QVariantList pairs;
    for (qsizetype row = 0; row < labels.size(); ++row)
      pairs << QVariantMap{{"label", labels[row]}, {"value", values[row]}};
    QCOMPARE(model.labelsAndValues(), pairs);
  }

  // The same three reloads under each setting: the list is reordered, then loses the chosen
  // router, then is empty.
  void choiceAcrossReloads_data() {
    QTest::addColumn<OnReload>("onReload");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<qint64>>("ids"); // -1: no choice
    QTest::newRow("first router again")
        << OnReload::ChooseFirst << QList<int>{0, 0, -1} << QList<qint64>{5, 3, -1};
    QTest::newRow("chosen id kept")
        << OnReload::KeepChosenId << QList<int>{1, -1, -1} << QList<qint64>{7, 7, 7};
  }
  void choiceAcrossReloads() {
    QFETCH(OnReload, onReload);
    QFETCH(QList<int>, rows);
    QFETCH(QList<qint64>, ids);
    RouterChoices model(Settings{Listing::IntegerId, Label::NameOrUnknown, onReload});
    model.replace(routers(R"([{"id":3},{"id":7}])"));
    model.chooseRow(1);
    QCOMPARE(model.chosenId(), std::optional<qint64>(7));
    QSignalSpy told(&model, &RouterChoices::choiceChanged);
    const char *const reloads[] = {R"([{"id":5},{"id":7},{"id":3}])", R"([{"id":3}])", "[]"};
    for (int step = 0; step < 3; ++step) {
      model.replace(routers(reloads[step]));
      QCOMPARE(model.chosenRow(), rows[step]);
      QCOMPARE(model.chosenId().value_or(-1), ids[step]);
      QCOMPARE(model.hasChoice(), ids[step] != -1);
    }
    // Every reload is told, also one that leaves the choice as it was: a drop-down resets its
    // own index when its model resets.
    QCOMPARE(told.size(), 3);
  }

  void refusedAndUnusualPicks() {
    RouterChoices byText(Settings{Listing::AnyId, Label::NameOrHashId, OnReload::ChooseFirst});
    byText.replace(routers(R"([{"id":3},{"id":"r7"}])"));
    byText.chooseValue(QStringLiteral("r7"));
    QCOMPARE(byText.chosenRow(), 1);
    QCOMPARE(byText.chosenValue(), QStringLiteral("r7"));
    QVERIFY(!byText.chosenId()); // no integer to put in a body that wants one
    for (const QString &unlisted : {QStringLiteral("9"), QString()}) {
      byText.chooseValue(unlisted);
      QCOMPARE(byText.chosenValue(), QStringLiteral("r7"));
    }
    for (const int outside : {-1, 2}) {
      byText.chooseRow(outside);
      QCOMPARE(byText.chosenRow(), 1);
    }

    // Chosen before the list arrives, then found in it.
    RouterChoices byId(Settings{Listing::IntegerId, Label::NameOrUnknown, OnReload::KeepChosenId});
    byId.chooseId(7);
    QCOMPARE(byId.chosenRow(), -1);
    QCOMPARE(byId.chosenId(), std::optional<qint64>(7));
    byId.replace(routers(R"([{"id":3},{"id":7}])"));
    QCOMPARE(byId.chosenRow(), 1);
    byId.chooseId(std::nullopt);
    QCOMPARE(byId.chosenId(), std::optional<qint64>(7));

    // A router without an id can be chosen where every router is offered; it gives no id.
    RouterChoices every(Settings{Listing::Every, Label::NameOrUnknown, OnReload::ChooseFirst});
    every.replace(routers(R"([{"name":"No id"},{"id":3}])"));
    QCOMPARE(every.chosenRow(), 0);
    QVERIFY(every.hasChoice());
    QVERIFY(!every.chosenId());
    QCOMPARE(every.data(every.index(0), RouterChoices::RouterIdRole), QVariant());
    QCOMPARE(every.data(every.index(1), RouterChoices::RouterIdRole), QVariant(qint64(3)));
  }
};

QTEST_GUILESS_MAIN(RouterChoicesTest)
#include "test_router_choices.moc"
