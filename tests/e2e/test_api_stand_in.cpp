// The API client against the real stand-in service over HTTPS: every operation of ApiService,
// answered by halcyte-server with its demo account, and read back through the client's own record
// readers, so that what the client shows is what the service stored.
#include "core/api_service.h"
#include "core/json_text.h"
#include "core/records/batch_record.h"
#include "core/records/card_generation_request.h"
#include "core/records/card_page.h"
#include "core/records/dashboard_stats.h"
#include "core/records/hotspot_settings.h"
#include "core/records/print_settings.h"
#include "core/records/remote_device_record.h"
#include "core/records/router_record.h"
#include "core/records/service_record.h"
#include "core/secure_store.h"
#include "support/stand_in_server.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QtTest>

#include <functional>

using json = nlohmann::ordered_json;
using ApiCall = std::function<QCoro::Task<ApiResult>()>;
// Lets QTest store the calls in a data column and QFETCH take them out again.
Q_DECLARE_METATYPE(ApiCall)

namespace {

// Handed to the service at start as the demo account's password. It is valid until
// changePasswordAndLogout replaces it.
const QString kDemoPassword = QStringLiteral("Api-Stand-In-Pw-5150");

// A null, a number or any other value that is not a string becomes an empty QString where
// get<std::string>() would throw, so a wrong type shows up as a failed comparison.
QString str(const json &value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// A small PNG picture as Base64 text without line breaks, as the card designer uploads it.
QByteArray pngBase64(QSize size, QColor colour) {
  // The picture has a single colour, and its PNG bytes are kept in memory. The buffer has to be
  // open for writing before save(), which otherwise has nowhere to put them.
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toBase64();
}

// Fetches a public address of the service (a picture, a login page) through the client's
// download, which sends no headers at all.
QByteArray fetch(const QString &url, const QString &name) {
  // The client's download yields the path of a local file, which is then read back. A refused
  // download raises its exception through awaitTask, whereas a file that cannot be opened gives an
  // empty array, which the callers' content checks reject. The wait is limited to 30 seconds.
  const QString path = awaitTask(ApiService::downloadFile(url, name), 30000);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll();
}

// A complete plan in which only name, price and router vary. The fixed values, 12 hours of real
// time, 3M/6M and 1536 MB, are the ones servicesAndRouters expects to read back. A router of
// nullopt makes a plan tied to no router.
ServiceBody planBody(const QString &name, double price, std::optional<qint64> router) {
  ServiceBody body;
  body.name = name;
  body.speedLimit = QStringLiteral("3M/6M");
  body.validityDays = 12;
  body.validityUnit = QStringLiteral("hours");
  body.validityType = QStringLiteral("realtime");
  body.price = price;
  body.dataLimitMb = 1536;
  body.routerId = router;
  return body;
}

} // namespace

// One service process and one login serve the whole class, and Qt Test runs the slots in the order
// they are declared. What a slot changes on the service is there for the next: dashboard leaves
// another currency and servicesAndRouters a sixth plan. A new test therefore has to put back what
// it changes or leave the seeded figures that others compare alone, and has to stand before
// changePasswordAndLogout.
class ApiStandInTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  // Filled once in initTestCase, in the order the service lists them. Tests name a router by its
  // position here: index 1 is Tower-North and index 3 is Cafe-Router.
  QList<RouterRecord> m_routers;

  // value() gives a default record for an index outside the list instead of asserting, and a
  // record without an id becomes -1.
  qint64 routerId(int index) const { return m_routers.value(index).id.value_or(-1); }

  // The batch list until `batchNumber` shows up, or an empty list after `ms`.
  QList<BatchRecord> waitForBatch(const QString &batchNumber, int ms = 30000) {
    // The time is checked only between two looks, so a slow request can stretch the wait beyond
    // `ms`. The whole list is returned, not just the match, so that the caller can also check
    // where the new batch stands in it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      const QList<BatchRecord> batches = BatchRecord::listFrom(awaitTask(ApiService::getBatches()));
      for (const BatchRecord &batch : batches)
        if (batch.batchNumber == batchNumber)
          return batches;
      QTest::qWait(100); // between two looks: the batch is made in the background, unannounced
    }
    // Empty means that the time ran out, so a caller must test for that before it takes first().
    return {};
  }

private Q_SLOTS:
  // A failure in here makes Qt Test skip the test functions, which could not work without the
  // service, the token and the routers set up below.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QString why;
    if (!m_server.startForClient(kDemoPassword, &why))
      QFAIL(qPrintable(why));

    // The wrong password is tried while no token is stored yet, so the missing token afterwards
    // shows that a refused login saves nothing.
    const ApiResult refused = awaitTask(ApiService::login(QStringLiteral("demo"), "wrong"));
    QCOMPARE(refused["success"], false);
    QVERIFY(!Results::message(refused).isEmpty());
    QVERIFY(!awaitTask(ApiService::getToken()));

    const ApiResult login = awaitTask(ApiService::login(QStringLiteral("demo"), kDemoPassword));
    QVERIFY2(Results::isSuccess(login), login.dump().c_str());
    const std::optional<QString> token = awaitTask(ApiService::getToken());
    // The login itself stores the token, and the calls after it rely on that: none of them is
    // handed one, except the PDF address.
    QVERIFY(token && *token == str(login["data"]["token"]));

    const ApiResult routers = awaitTask(ApiService::getRouters());
    QVERIFY2(Results::isSuccess(routers), routers.dump().c_str());
    m_routers = readList<RouterRecord>(routers["data"]);
    // Later tests use the indices 0 to 3, so a different number of seeded routers has to stop the
    // run here.
    QCOMPARE(m_routers.size(), 4);
  }

  // Reads the seeded figures first, then changes the currency and resets the totals, and reads
  // once more. The order matters: after the reset the profits are zero, and the currency is not
  // set back afterwards.
  void dashboard() {
    const ApiResult answer = awaitTask(ApiService::getDashboardStats());
    QVERIFY2(Results::isSuccess(answer), answer.dump().c_str());
    const auto stats = DashboardStats::fromData(answer["data"]);
    QVERIFY(stats);
    QCOMPARE(stats->managerName(), QStringLiteral("محمد عبد الرحمن"));
    QCOMPARE(stats->maxUsers(), QStringLiteral("50000"));
    QVERIFY(!stats->hasUnlimitedUsers());
    // Parsing gives an invalid date for an empty text or another format, so this checks both that
    // the expiry is there and that it is in ISO form.
    QVERIFY(QDate::fromString(stats->packageExpiresAt(), Qt::ISODate).isValid());
    // Seeded sales: 64 cards sold over the week, 10 of them today, half of today's online.
    QCOMPARE(stats->cardsSold(), QStringLiteral("64"));
    QCOMPARE(stats->activeCards(), QStringLiteral("10"));
    QCOMPARE(stats->hotspotActive(), QStringLiteral("5"));
    QVERIFY(stats->hasProfits());
    bool isNumber = false;
    QVERIFY(stats->todayProfit().toDouble(&isNumber) >= 0 && isNumber); // 0 just after midnight
    QCOMPARE(stats->chartData().size(), 7);
    QCOMPARE(stats->routers().size(), 4);
    QCOMPARE(stats->routers()[0].name, QStringLiteral("راوتر المكتب الرئيسي"));
    QVERIFY(stats->routers()[0].connected);
    QCOMPARE(stats->routers()[0].winboxPort, QStringLiteral("30001"));
    QCOMPARE(stats->routers()[0].cardsCount, QStringLiteral("120"));
    // The port is optional: the third router has none, although the first does.
    QVERIFY(!stats->routers()[2].winboxPort);
    QVERIFY(!stats->routers()[3].connected);

    // Change the currency: the answer names it, and the figures come in its symbol.
    const ApiResult currency =
        awaitTask(ApiService::changeCurrency(QStringLiteral("مصر"), QStringLiteral("EGP")));
    QVERIFY2(Results::isSuccess(currency), currency.dump().c_str());
    QCOMPARE(str(currency["data"]["currency"]), QStringLiteral("EGP"));
    // An unknown code is refused, and the symbol read back further down shows that the refusal
    // left the pounds chosen before it in place.
    const ApiResult unknown =
        awaitTask(ApiService::changeCurrency(QStringLiteral("مصر"), QStringLiteral("XYZ")));
    QCOMPARE(unknown["success"], false);
    QVERIFY(!Results::message(unknown).isEmpty());

    // Reset: today's profits and traffic start again from zero; sold cards stay sold.
    const ApiResult reset = awaitTask(ApiService::resetDashboardStats());
    QVERIFY2(Results::isSuccess(reset), reset.dump().c_str());
    // Read afresh from the service, so the checks see what the reset stored and not merely what it
    // answered.
    const auto after = DashboardStats::fromData(awaitTask(ApiService::getDashboardStats())["data"]);
    QVERIFY(after);
    QCOMPARE(after->currency(), QStringLiteral("ج.م"));
    QCOMPARE(after->todayProfit(), QStringLiteral("0.0"));
    QCOMPARE(after->monthProfit(), QStringLiteral("0.0"));
    QCOMPARE(after->todayDataGb(), QStringLiteral("0.0"));
    QCOMPARE(after->cardsSold(), QStringLiteral("64"));
  }

  // Takes one plan through creation, an update that clears its optional fields and a second update
  // that sets them again. The plan is not deleted, so the account has six plans from here on; it
  // is listed last, which leaves the index 1 that the batch test uses pointing at the same plan.
  void servicesAndRouters() {
    const ApiResult answer = awaitTask(ApiService::getServices());
    QVERIFY2(Results::isSuccess(answer), answer.dump().c_str());
    const QList<ServiceRecord> plans = readList<ServiceRecord>(answer["data"]);
    QCOMPARE(plans.size(), 5);
    // An integer price stays an integer and a real a real, as the plans tab shows them.
    QCOMPARE(textForm(plans[0].price), QStringLiteral("3"));
    QCOMPARE(textForm(plans[1].price), QStringLiteral("5.0"));
    QCOMPARE(plans[1].nameString(), QStringLiteral("ساعة واحدة"));
    QCOMPARE(str(plans[1].speedLimit), QStringLiteral("2M/4M"));
    QCOMPARE(plans[1].firstRouterId, routerId(0));
    QCOMPARE(str(plans[4].validityType), QStringLiteral("continuous"));
    QCOMPARE(str(plans[4].validityUnit), QStringLiteral("months"));

    // Create with 201, then update with 200; every field reads back as sent.
    const ApiResult created = awaitTask(ApiService::createService(
        planBody(QStringLiteral("باقة الاختبار"), 25.0, routerId(1)).toJson()));
    QVERIFY2(Results::isSuccess(created), created.dump().c_str());
    const qint64 id = created["data"]["id"].get<qint64>();
    // Created with a speed limit, a data limit and a router, the plan is now sent without them.
    // The update has to clear all three and not keep the old values, which the null checks below
    // confirm.
    ServiceBody changed = planBody(QStringLiteral("باقة معدلة"), 7.5, std::nullopt);
    changed.speedLimit.reset();
    changed.dataLimitMb.reset();
    const ApiResult updated = awaitTask(ApiService::updateService(id, changed.toJson()));
    QVERIFY2(Results::isSuccess(updated), updated.dump().c_str());

    const QList<ServiceRecord> now =
        readList<ServiceRecord>(awaitTask(ApiService::getServices())["data"]);
    // Five seeded plans and the new one. An update that added a plan instead of changing it would
    // make seven.
    QCOMPARE(now.size(), 6);
    const ServiceRecord &plan = now.last();
    QCOMPARE(plan.id, id);
    QCOMPARE(plan.nameString(), QStringLiteral("باقة معدلة"));
    QCOMPARE(textForm(plan.price), QStringLiteral("7.5"));
    QCOMPARE(textForm(plan.validityDays), QStringLiteral("12"));
    QCOMPARE(str(plan.validityUnit), QStringLiteral("hours"));
    QCOMPARE(str(plan.validityType), QStringLiteral("realtime"));
    QVERIFY(plan.speedLimit.is_null());
    QVERIFY(plan.dataLimitMb.is_null());
    QVERIFY(!plan.firstRouterId);

    // A whole-number price is sent as a real and must come back as one: 25.0, not 25.
    const ApiResult whole = awaitTask(ApiService::updateService(
        id, planBody(QStringLiteral("باقة معدلة"), 25.0, routerId(1)).toJson()));
    QVERIFY2(Results::isSuccess(whole), whole.dump().c_str());
    // Copied into a record of its own, because the list that last() points into is a temporary and
    // is gone at the end of the statement.
    const ServiceRecord again =
        readList<ServiceRecord>(awaitTask(ApiService::getServices())["data"]).last();
    QCOMPARE(textForm(again.price), QStringLiteral("25.0"));
    QCOMPARE(textForm(again.dataLimitMb), QStringLiteral("1536"));
    QCOMPARE(str(again.speedLimit), QStringLiteral("3M/6M"));
    QCOMPARE(again.firstRouterId, routerId(1));

    // Ties index 1 to the name that the batch test expects as the router of its new cards.
    QCOMPARE(m_routers[1].nameString(), QStringLiteral("Tower-North"));
  }

  // Follows a batch through its whole life: the seeded ones are read first, then one is ordered,
  // awaited, paged, printed and deleted. It removes its own batch at the end, so the list is as it
  // was before.
  void batchesPagesGenerationAndPdf() {
    const QList<BatchRecord> seeded = BatchRecord::listFrom(awaitTask(ApiService::getBatches()));
    QVERIFY(seeded.size() >= 3);
    const BatchRecord &first = seeded.last(); // newest first; the oldest is the 120-card batch
    QCOMPARE(first.cardsCount, QStringLiteral("120"));
    QCOMPARE(first.serviceName, QStringLiteral("يوم كامل"));
    QCOMPARE(first.routerName, QStringLiteral("راوتر المكتب الرئيسي"));
    // "...Z" is UTC; two days and an hour ago, give or take the test's own run time.
    QCOMPARE(first.createdAt.timeSpec(), Qt::UTC);
    const qint64 age = first.createdAt.secsTo(QDateTime::currentDateTimeUtc());
    // The batch was made 2 days and 1 hour ago, which is 176400 seconds. The window from 172800 to
    // 180000 leaves an hour on either side, while a time zone mistaken by more than an hour falls
    // outside it.
    QVERIFY2(age > 2 * 86400 && age < 2 * 86400 + 2 * 3600, qPrintable(QString::number(age)));

    // Pages of 50: 50, 50, 20, the last without a next page; every card once.
    QSet<QString> names;
    QList<int> sizes;
    for (qint64 page = 1;; ++page) {
      const ApiResult answer = awaitTask(ApiService::getBatchCards(first.batchNumber, page));
      QVERIFY2(Results::isSuccess(answer), answer.dump().c_str());
      const CardPage cards = CardPage::fromResult(answer);
      sizes << int(cards.cards.size());
      for (const CardRecord &card : cards.cards) {
        names.insert(card.username);
        QVERIFY(!card.usernameOnly);
        QCOMPARE(card.password.size(), 6);
      }
      if (!cards.hasNextPage)
        break;
      // Ends the loop with a failure if the service keeps announcing a next page. The 120 cards
      // need only three rounds.
      QVERIFY(page < 10);
    }
    QCOMPARE(sizes, (QList<int>{50, 50, 20}));
    QCOMPARE(names.size(), 120);
    // Past the last page: an empty last page, passed on as the server sent it.
    const CardPage beyond =
        CardPage::fromResult(awaitTask(ApiService::getBatchCards(first.batchNumber, 9)));
    QVERIFY(beyond.cards.isEmpty());
    QVERIFY(!beyond.hasNextPage);

    // Generate 75 user-name-only cards with a prefix on the second plan and router.
    CardGenerationRequest order;
    // 75 cards fill one page of 50 and half of a second, so the new batch has a page boundary too.
    order.count = 75;
    order.routerId = routerId(1);
    // The second plan in the list is the one-hour plan, whose name the batch must show further
    // down.
    order.serviceId = readList<ServiceRecord>(awaitTask(ApiService::getServices())["data"])[1].id;
    order.usernameLength = 9;
    // Has no visible effect in this order: cards with only a user name come back with an empty
    // password.
    order.passwordLength = 4;
    order.usernameType = QStringLiteral("mixed_caps");
    order.usernameOnly = true;
    // The blanks around the prefix are gone by the time the cards are read, since the names begin
    // with "e2e" itself and are 12 characters long.
    order.prefix = QStringLiteral("  e2e ");
    const ApiResult accepted = awaitTask(ApiService::generateCards(order.toJson()));
    QVERIFY2(Results::isSuccess(accepted), accepted.dump().c_str());
    QVERIFY(!Results::message(accepted).isEmpty());
    // The number is already in the answer that accepts the order, while the cards are still being
    // made. Hence the wait for it to show up in the list.
    const QString batchNumber = str(accepted["data"]["batch_number"]);
    const QList<BatchRecord> batches = waitForBatch(batchNumber);
    QVERIFY2(!batches.isEmpty(), qPrintable(batchNumber));
    // The newest batch comes first, so the one just ordered must stand at the top and not merely
    // somewhere in the list.
    const BatchRecord &made = batches.first();
    QCOMPARE(made.batchNumber, batchNumber);
    QCOMPARE(made.cardsCount, QStringLiteral("75"));
    QCOMPARE(made.serviceName, QStringLiteral("ساعة واحدة"));
    QCOMPARE(made.routerName, QStringLiteral("Tower-North"));
    // The absolute value allows for either side being slightly ahead, since whole seconds are
    // compared with the time of the check.
    QVERIFY(qAbs(made.createdAt.secsTo(QDateTime::currentDateTimeUtc())) < 120);
    // The second page holds what remains of 75 after the first 50: 25 cards, and no page after it.
    const CardPage page =
        CardPage::fromResult(awaitTask(ApiService::getBatchCards(batchNumber, 2)));
    QCOMPARE(page.cards.size(), 25);
    QVERIFY(!page.hasNextPage);
    for (const CardRecord &card : page.cards) {
      QVERIFY(card.usernameOnly);
      QVERIFY(card.password.isEmpty());
      QVERIFY2(card.username.startsWith(QStringLiteral("e2e")), qPrintable(card.username));
      QCOMPARE(card.username.size(), 3 + 9); // the prefix, then nine generated characters
      QVERIFY(!card.status.isEmpty());
    }

    // The PDF sheet through the address the batch row composes, the token in its query.
    const QString token = awaitTask(ApiService::getToken()).value_or(QString());
    // The last two numbers are the columns and rows of the sheet: 2 x 5 is 10 cards to a page, so
    // 75 cards need seven full pages and a half-filled eighth.
    const QString url = ApiService::pdfUrl(batchNumber, token, 2, 5);
    const QByteArray pdf = fetch(url, QStringLiteral("Cards_") + batchNumber + ".pdf");
    QVERIFY(pdf.startsWith("%PDF-"));
    // Each page object is marked "/Type /Page", but the node that holds the pages is marked "/Type
    // /Pages" and would match as well. Counting the marker only with a line end, a space or a
    // closing bracket behind it leaves that node out.
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page>") +
                 pdf.count("/Type /Page "),
             8); // 75 cards at 2 x 5
    // QFAIL leaves the function with a plain return and is not caught here. Only a DownloadError
    // counts as the refusal; an exception of another type would escape and fail the test.
    try {
      awaitTask(ApiService::downloadFile(ApiService::pdfUrl(batchNumber, "not-a-token", 3, 10),
                                         QStringLiteral("refused.pdf")));
      QFAIL("a sheet without a valid token was delivered");
    } catch (const DownloadError &error) {
      QCOMPARE(QString::fromUtf8(error.what()),
               QStringLiteral("Exception: Server returned status: 401"));
    }

    // Delete it: gone from the list, its pages answer 404 in the client's failure form.
    const ApiResult removed = awaitTask(ApiService::deleteBatch(batchNumber));
    QVERIFY2(Results::isSuccess(removed), removed.dump().c_str());
    for (const BatchRecord &batch : BatchRecord::listFrom(awaitTask(ApiService::getBatches())))
      QVERIFY(batch.batchNumber != batchNumber);
    // The message is the status followed by the body as text, hence the opening brace after the
    // colon.
    const ApiResult gone = awaitTask(ApiService::getBatchCards(batchNumber, 1));
    QVERIFY(Results::message(gone).startsWith(QStringLiteral("HTTP 404: {")));
  }

  // Stores a design that differs from the defaults, reads it back, stores it again without a
  // picture and finally sends one that the service refuses.
  void printSettings() {
    const ApiResult initial = awaitTask(ApiService::getPrintSettings());
    QVERIFY2(Results::isSuccess(initial), initial.dump().c_str());
    const PrintSettings defaults = PrintSettings::fromJson(initial["data"]);
    QCOMPARE(defaults.customTitle, QStringLiteral("WiFi Card"));
    QCOMPARE(defaults.accentColor, 0xFFC2410Cu);
    QVERIFY(defaults.backgroundImage.isEmpty());

    PrintSettings design;
    // The blanks at both ends are part of the test: the title has to come back exactly as sent,
    // unlike the card prefix and the device fields, which lose theirs.
    design.customTitle = QStringLiteral(" كرت الواي فاي ");
    design.accentColor = 0xFF1E88E5;
    design.showPassword = false;
    design.showLogo = true;
    design.qrEnabled = true;
    design.showPrice = true;
    design.templateType = QStringLiteral("custom_image");
    // The five positions are all different, so two elements that were swapped on the way would
    // show. The 0.0 below covers the edge, which must not be taken for a missing value.
    design.titlePosition = {0.25, 0.05};
    design.userPosition = {0.0, 0.9};
    design.passwordPosition = {0.4, 0.55};
    design.qrPosition = {0.75, 0.7};
    design.pricePosition = {0.1, 0.85};
    const QByteArray picture = pngBase64({48, 30}, Qt::darkGreen);
    const ApiResult stored =
        awaitTask(ApiService::storePrintSettings(design.toJson(QString::fromLatin1(picture))));
    QVERIFY2(Results::isSuccess(stored), stored.dump().c_str());
    QVERIFY(!Results::message(stored).isEmpty());

    // Captures the design by reference, so the second use compares with the title changed in
    // between. A failing QCOMPARE returns from the lambda only, which is why the caller asks
    // currentTestFailed() before it goes on.
    const auto check = [&](const PrintSettings &read) {
      QCOMPARE(read.customTitle, design.customTitle);
      QCOMPARE(read.accentColor, design.accentColor);
      QCOMPARE(read.showPassword, false);
      QCOMPARE(read.showLogo, true);
      QCOMPARE(read.qrEnabled, true);
      QCOMPARE(read.showPrice, true);
      QCOMPARE(read.templateType, design.templateType);
      QCOMPARE(read.titlePosition, design.titlePosition);
      QCOMPARE(read.userPosition, design.userPosition);
      QCOMPARE(read.passwordPosition, design.passwordPosition);
      QCOMPARE(read.qrPosition, design.qrPosition);
      QCOMPARE(read.pricePosition, design.pricePosition);
    };
    const PrintSettings read =
        PrintSettings::fromJson(awaitTask(ApiService::getPrintSettings())["data"]);
    check(read);
    if (QTest::currentTestFailed())
      return;
    // The picture comes back as an address that serves the uploaded bytes.
    QVERIFY(read.backgroundImage.startsWith(m_server.baseUrl()));
    // The comparison is byte for byte, so the service has to keep the file as uploaded; a picture
    // encoded anew would fail even if it looked the same.
    QCOMPARE(fetch(read.backgroundImage, QStringLiteral("background.png")),
             QByteArray::fromBase64(picture));

    // Saving again without a new picture (null) keeps the stored one.
    design.customTitle = QStringLiteral("WiFi");
    QVERIFY(Results::isSuccess(awaitTask(ApiService::storePrintSettings(design.toJson({})))));
    const PrintSettings kept =
        PrintSettings::fromJson(awaitTask(ApiService::getPrintSettings())["data"]);
    check(kept);
    // The address stays the same as well, so saving without a picture does not store a second copy
    // under another one.
    QCOMPARE(kept.backgroundImage, read.backgroundImage);

    // A refusal reaches the designer as the server's own object.
    design.templateType = QStringLiteral("poster");
    const ApiResult refused = awaitTask(ApiService::storePrintSettings(design.toJson({})));
    QCOMPARE(refused["success"], false);
    QVERIFY(!Results::message(refused).isEmpty());
  }

  // Each row lists fragments that must appear in the page made from its template. Rows with a
  // password also expect its label, and the second row expects its logo address too.
  void hotspotInstall_data() {
    QTest::addColumn<int>("templateId");
    QTest::addColumn<bool>("usernameOnly");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("vip card, code only")
        << 0 << true << QString() << QStringList{"INTERNET ACCESS", "رقم البطاقة"};
    QTest::newRow("window, user and password")
        << 1 << false << QStringLiteral("  https://example.com/logo.png ")
        << QStringList{"Login.app", "كلمة المرور", "https://example.com/logo.png"};
    QTest::newRow("hud panel, user and password")
        << 2 << false << QString() << QStringList{"SYSTEM_AUTH", "ACCESS_CODE", "PIN"};
  }
  // Installs a login page on the third router, then fetches it from the address in the answer and
  // checks the finished HTML. Each row installs on the same router again, so the service has to
  // accept a page that replaces an earlier one.
  void hotspotInstall() {
    QFETCH(int, templateId);
    QFETCH(bool, usernameOnly);
    QFETCH(QString, logo);
    QFETCH(QStringList, expected);
    HotspotSettings page;
    page.routerId = routerId(2);
    page.templateId = templateId;
    page.usernameOnly = usernameOnly;
    page.primaryColor = 0xFFFF4081;
    // The angle brackets have to arrive in the page as entities, or the browser would read the
    // word between them as a tag.
    page.welcomeText = QStringLiteral("مرحباً <بكم> في شبكة المقهى");
    page.logoUrl = logo;
    const ApiResult answer = awaitTask(ApiService::saveHotspotSettings(page.toJson()));
    QVERIFY2(Results::isSuccess(answer), answer.dump().c_str());
    QVERIFY(!Results::message(answer).isEmpty());

    const QString html =
        QString::fromUtf8(fetch(str(answer["data"]["url"]), QStringLiteral("login.html")));
    for (const QString &text : expected)
      QVERIFY2(html.contains(text), qPrintable(text));
    // The welcome line is shown as text, never as markup; the colour is the chosen one.
    QVERIFY(html.contains(QStringLiteral("مرحباً &lt;بكم&gt; في شبكة المقهى")));
    // The colour 0xFFFF4081 taken apart: red FF is 255, green 40 is 64, blue 81 is 129, and the
    // leading FF is full opacity, 1.000.
    QVERIFY(html.contains(QStringLiteral("rgba(255,64,129,1.000)")));
    // Checked in both directions: the password field must be there when the cards have passwords
    // and must be missing when they have only a code.
    QCOMPARE(html.contains(QStringLiteral("name=\"password\"")), !usernameOnly);
  }

  // Adds a device to the two seeded ones and deletes it again, so the account ends with the list
  // it began with.
  void remoteDevices() {
    const QList<RemoteDeviceRecord> seeded =
        readList<RemoteDeviceRecord>(awaitTask(ApiService::getRemoteDevices()));
    QCOMPARE(seeded.size(), 2);
    QCOMPARE(seeded[0].name, QStringLiteral("كاميرا المدخل"));
    QCOMPARE(seeded[0].localIp, QStringLiteral("192.168.88.10"));
    QCOMPARE(seeded[0].localPort, QStringLiteral("80"));
    QCOMPARE(seeded[0].routerName, QStringLiteral("راوتر المكتب الرئيسي"));
    // The address is optional, so its presence is checked before it is dereferenced.
    QVERIFY(seeded[0].url && seeded[0].url->startsWith(QStringLiteral("http")));

    // The router id goes out as a JSON string; the device is listed under its router.
    const json body =
        remoteDeviceBody(QString::number(routerId(3)), QStringLiteral(" طابعة الشبكة "),
                         QStringLiteral(" 10.0.0.7 "), QStringLiteral("9100"));
    QVERIFY(body["router_id"].is_string());
    const ApiResult added = awaitTask(ApiService::addRemoteDevice(body));
    QVERIFY2(Results::isSuccess(added), added.dump().c_str());
    const QList<RemoteDeviceRecord> now =
        readList<RemoteDeviceRecord>(awaitTask(ApiService::getRemoteDevices()));
    QCOMPARE(now.size(), 3);
    const RemoteDeviceRecord &device = now.last();
    // Name and local address were passed with blanks around them and must be listed without.
    QCOMPARE(device.name, QStringLiteral("طابعة الشبكة"));
    QCOMPARE(device.localIp, QStringLiteral("10.0.0.7"));
    QCOMPARE(device.localPort, QStringLiteral("9100"));
    QCOMPARE(device.routerName, QStringLiteral("Cafe-Router"));
    QVERIFY(device.url);
    // Each device needs a public address of its own, so the new one may not share that of either
    // seeded device.
    QVERIFY(device.url != seeded[0].url && device.url != seeded[1].url);
    // The record lies two levels deep in the answer to adding. Its address has to be the one the
    // list shows, so that the caller can use it without loading the list again.
    QCOMPARE(RemoteDeviceRecord::read(added["data"]["data"]).url, device.url);

    const ApiResult deleted = awaitTask(ApiService::deleteRemoteDevice(*device.id));
    // Compares the whole object, so any further key in the answer to a deletion would fail here.
    QCOMPARE(deleted, (json{{"success", true}}));
    QCOMPARE(readList<RemoteDeviceRecord>(awaitTask(ApiService::getRemoteDevices())).size(), 2);
  }

  // JSON answers travel gzip-compressed when the request takes gzip, and unchanged otherwise;
  // the client unpacks them to the same value.
  void jsonAnswersAreCompressedWhenAccepted_data() {
    QTest::addColumn<QByteArray>("offer");
    QTest::addColumn<bool>("gzip");
    // The empty offer goes out as "identity", because Qt adds an offer of its own when the header
    // is missing and would then unpack the answer itself.
    QTest::newRow("nothing offered") << QByteArray() << false;
    QTest::newRow("identity") << QByteArray("identity") << false;
    QTest::newRow("gzip") << QByteArray("gzip") << true;
    // Names of codings are compared without regard to case, and any weight above zero still
    // accepts gzip.
    QTest::newRow("among others") << QByteArray("deflate, br, GZIP;q=0.5") << true;
    QTest::newRow("any") << QByteArray("*") << true;
    // A weight of zero means that the coding is not acceptable, so finding the word gzip in the
    // header is not enough to compress. The answer must not fall back to deflate either, since the
    // raw body is parsed as plain JSON below.
    QTest::newRow("gzip refused") << QByteArray("gzip;q=0, deflate") << false;
  }
  void jsonAnswersAreCompressedWhenAccepted() {
    QFETCH(QByteArray, offer);
    QFETCH(bool, gzip);
    const std::optional<QString> token = awaitTask(ApiService::getToken());
    QVERIFY(token);
    QNetworkRequest request(QUrl(m_server.baseUrl() + "/api/mobile/v1/batches"));
    // The request bypasses ApiService, so it has to be told to trust the service's own authority
    // and has to carry the token itself.
    request.setSslConfiguration(trustingConfiguration(m_server.caFile()));
    request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    // Given by hand, the offer is sent as it is and the answer handed over as it came.
    request.setRawHeader("Accept-Encoding", offer.isEmpty() ? QByteArray("identity") : offer);
    QNetworkAccessManager manager;
    // Declared after the manager and so destroyed before it, which keeps the manager from deleting
    // a reply that the pointer still owns.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    const QByteArray raw = reply->readAll();
    QCOMPARE(reply->rawHeader("Content-Encoding") == "gzip", gzip);
    // Expected in every row, compressed or not: a cache has to know that the answer depends on the
    // offer even when it holds the plain form.
    QCOMPARE(reply->rawHeader("Vary"), "Accept-Encoding");

    const ApiResult viaClient = awaitTask(ApiService::getBatches());
    QVERIFY2(Results::isSuccess(viaClient), viaClient.dump().c_str());
    // The value that the client unpacked, written out again, serves as the yardstick. A compressed
    // body must be less than half its size; a plain one is parsed and written out the same way, so
    // that spacing makes no difference while the order of the keys still counts.
    const QByteArray whole = QByteArray::fromStdString(viaClient.dump());
    if (gzip)
      QVERIFY2(raw.size() * 2 < whole.size(), qPrintable(QString::number(raw.size())));
    else
      QCOMPARE(json::parse(raw.toStdString()).dump(), viaClient.dump());
  }

  // Each refusal of the service reaches the caller in the form its operation's rule gives.
  void refusals_data() {
    // The rows hold functions and not started tasks, so each request is sent when its row runs and
    // not while the table is being built.
    QTest::addColumn<ApiCall>("call");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("cards of an unknown batch")
        << ApiCall([] { return ApiService::getBatchCards(QStringLiteral("NO-SUCH"), 1); })
        << QStringLiteral("HTTP 404: {\"success\":false,\"message\":\"");
    QTest::newRow("generate 5001 cards") << ApiCall([] {
      CardGenerationRequest order;
      order.count = 5001;
      return ApiService::generateCards(order.toJson());
    }) << QStringLiteral("حدث خطأ أثناء التوليد (HTTP 422)");
    QTest::newRow("delete an unknown batch")
        << ApiCall([] { return ApiService::deleteBatch(QStringLiteral("NO-SUCH")); })
        << QStringLiteral("HTTP 404: {");
    QTest::newRow("plan on another account's router") << ApiCall([] {
      return ApiService::createService(planBody(QStringLiteral("x"), 1.0, 999).toJson());
    }) << QStringLiteral("خطأ (HTTP 422): {");
    QTest::newRow("update an unknown plan") << ApiCall([] {
      return ApiService::updateService(999, planBody(QStringLiteral("x"), 1.0, {}).toJson());
    }) << QStringLiteral("خطأ (HTTP 404): {");
    // The first part of the address, 300, is above the 255 that an IPv4 octet can hold.
    QTest::newRow("device with a bad address") << ApiCall([] {
      return ApiService::addRemoteDevice(remoteDeviceBody(QStringLiteral("1"), QStringLiteral("x"),
                                                          QStringLiteral("300.1.1.1"),
                                                          QStringLiteral("80")));
    }) << QStringLiteral("HTTP 422: {");
    QTest::newRow("delete an unknown device")
        << ApiCall([] { return ApiService::deleteRemoteDevice(999); })
        << QStringLiteral("HTTP 404");
    // An empty start marks the operations that hand over the service's own message; refusals()
    // then checks that no client prefix stands before it.
    QTest::newRow("install on an unknown router") << ApiCall([] {
      HotspotSettings page;
      page.routerId = 999;
      return ApiService::saveHotspotSettings(page.toJson());
    }) << QString(); // the server's own message
    QTest::newRow("wrong old password") << ApiCall([] {
      return ApiService::changePassword(QStringLiteral("nope"), QStringLiteral("abcdef1"),
                                        QStringLiteral("abcdef1"));
    }) << QString();
  }
  void refusals() {
    QFETCH(ApiCall, call);
    QFETCH(QString, messageStart);
    const ApiResult result = awaitTask(call());
    QCOMPARE(result["success"], false);
    const QString message = Results::message(result);
    QVERIFY2(!message.isEmpty(), result.dump().c_str());
    if (messageStart.isEmpty()) // pass-through: the server's Arabic message, not a client text
      QVERIFY2(!message.startsWith(QStringLiteral("HTTP")) &&
                   !message.startsWith(QStringLiteral("Exception")),
               qPrintable(message));
    else
      QVERIFY2(message.startsWith(messageStart), qPrintable(message));
    // A start alone would also match a longer message, so the two forms without a body are
    // compared in full. "HTTP 404: {" is a different expectation and is not caught by this
    // condition.
    if (messageStart == QStringLiteral("HTTP 404") ||
        messageStart.startsWith(QStringLiteral("حدث")))
      QCOMPARE(message, messageStart); // these forms carry no body
  }

  // Last: the password change and the logout end the session this test uses.
  void changePasswordAndLogout() {
    const QString fresh = QStringLiteral("Brand-New-Pw-777");
    // The confirmation differs by one character. The old password has to survive this refusal,
    // since the next call still needs it.
    const ApiResult mismatch =
        awaitTask(ApiService::changePassword(kDemoPassword, fresh, fresh + "x"));
    QCOMPARE(mismatch["success"], false);
    QVERIFY(!Results::message(mismatch).isEmpty());

    const ApiResult changed = awaitTask(ApiService::changePassword(kDemoPassword, fresh, fresh));
    QVERIFY2(Results::isSuccess(changed), changed.dump().c_str());
    QVERIFY(!Results::message(changed).isEmpty());
    // Both logins are needed: the first shows that the old password no longer works, the second
    // that the new one does.
    QCOMPARE(awaitTask(ApiService::login(QStringLiteral("demo"), kDemoPassword))["success"], false);
    QVERIFY(Results::isSuccess(awaitTask(ApiService::login(QStringLiteral("demo"), fresh))));

    // Logout removes the token only; nothing reaches the network after it.
    awaitTask(ApiService::removeToken());
    QVERIFY(!awaitTask(ApiService::getToken()));
    // Without a token the two calls answer differently: the batches give a failure with a fixed
    // message, the devices an empty array that looks like an account with no devices.
    QCOMPARE(Results::message(awaitTask(ApiService::getBatches())),
             QStringLiteral("Token Not Found"));
    QCOMPARE(awaitTask(ApiService::getRemoteDevices()), json::array());
  }
};

// Unlike the guiless variant, this one creates a GUI application when Qt's GUI module is linked,
// so a run without a display needs a platform plugin such as offscreen.
QTEST_MAIN(ApiStandInTest)
#include "test_api_stand_in.moc"
