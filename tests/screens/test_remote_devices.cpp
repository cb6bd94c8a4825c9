// The remote-devices tab against a scripted server: load order and what failed answers leave
// behind, the add form (validation, body, outcome), deletion with its question, and the rule that
// decides which addresses leave the program.
#include "core/api_service.h"
#include "screens/remote_devices/remote_devices_screen.h"
#include "support/screen/screen_fixture.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Exercises RemoteDevicesScreen through its tasks, without a window. Most slots start from
// loadedScreen(), replace only the route they are about, run one action and compare the requests,
// the model, the form and the notices. A successful add or delete loads the lists again inside the
// same task, so awaiting that task covers the reload too. Slots about a closing screen keep the
// task and destroy the screen under it; the task must still end. A route scripted later for the
// same method and path takes over from the earlier one.
const QByteArray kDevicesPath = "/api/mobile/v1/remote-devices";
const QByteArray kRoutersPath = "/api/mobile/v1/routers";
// Two devices on router 3 "Main"; the routers are 3 "Main" and 7 "Branch".
const QByteArray kTwoDevices = fixture(QStringLiteral("remote_devices.json"));
const QByteArray kTwoRouters = fixture(QStringLiteral("routers.json"));
constexpr auto kRed = NoticeCenter::Kind::Failure;

} // namespace

// Only the fixture is shared between slots. Each slot owns its screen through a unique_ptr, which
// lets it destroy the screen in the middle of a task.
class RemoteDevicesTest : public QObject {
  Q_OBJECT
  ScreenFixture m_fixture;

  void routeTwoOfEach() {
    m_fixture.server.route("GET", kDevicesPath, ScriptedResponse::json(200, kTwoDevices));
    m_fixture.server.route("GET", kRoutersPath, ScriptedResponse::json(200, kTwoRouters));
  }
  // A screen that has loaded two devices and two routers, with a clean record of requests; the
  // same answers stay scripted for later loads.
  std::unique_ptr<RemoteDevicesScreen> loadedScreen() {
    // Loads once for real, then clears requests and notices, so that a slot counts only what its
    // own action causes. The routes are scripted again after clear(), so a later load finds its
    // answers whatever clear() drops.
    routeTwoOfEach();
    auto screen = m_fixture.make<RemoteDevicesScreen>();
    awaitTask(screen->_load());
    m_fixture.server.clear();
    routeTwoOfEach();
    m_fixture.notices.clearHistory();
    return screen;
  }
  // Gives "METHOD path" in order of arrival, so one list comparison checks which requests were
  // sent, how many and in what order.
  QStringList paths() const {
    QStringList list;
    for (const RecordedRequest &request : m_fixture.server.requests())
      list.append(QString::fromLatin1(request.method + ' ' + request.path));
    return list;
  }
  QStringList noticeTexts() const {
    QStringList texts;
    for (const auto &notice : m_fixture.notices.history())
      texts.append(notice.text);
    return texts;
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() { m_fixture.reset(); }

  // ---- loading --------------------------------------------------------------------------------

  void loadsDevicesThenRouters() {
    ScriptedResponse slowDevices = ScriptedResponse::json(200, kTwoDevices);
    // The long delay holds the device answer back while the requests are counted; a router request
    // sent alongside would make the count 2.
    slowDevices.delayMs = 1000;
    m_fixture.server.route("GET", kDevicesPath, slowDevices);
    m_fixture.server.route("GET", kRoutersPath, ScriptedResponse::json(200, kTwoRouters));
    auto screen = m_fixture.make<RemoteDevicesScreen>();
    // A new screen counts as loading before `_load()` has been called.
    QVERIFY(screen->loading());
    auto task = screen->_load();
    // The routers are asked for only once the devices have arrived.
    QVERIFY(m_fixture.server.waitForRequests(1));
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(m_fixture.server.requests().size(), 1);
    awaitTask(std::move(task));

    QCOMPARE(paths(), QStringList({"GET " + kDevicesPath, "GET " + kRoutersPath}));
    QVERIFY(!screen->loading());
    QCOMPARE(screen->deviceCount(), 2);
    QCOMPARE(screen->routers().size(), 2);
    // The first router of the list is chosen, and its id is kept as text.
    QCOMPARE(screen->routerChoice(), QStringLiteral("3"));
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // The device list must be a bare array. An object with a `data` array inside is treated like a
  // broken answer, although the routers do arrive in such a wrapper.
  void failedDeviceListLooksEmpty_data() {
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::newRow("server error") << ScriptedResponse::json(500, R"({"message":"boom"})");
    QTest::newRow("object, not array") << ScriptedResponse::json(200, R"({"data":[]})");
    QTest::newRow("not JSON") << ScriptedResponse::text(200, "<html>oops</html>");
    QTest::newRow("connection dropped") << ScriptedResponse{.dropConnection = true};
  }
  void failedDeviceListLooksEmpty() {
    QFETCH(ScriptedResponse, answer);
    // Starting with two devices shows that a failed load empties the list rather than leaving old
    // cards standing.
    auto screen = loadedScreen();
    QCOMPARE(screen->deviceCount(), 2);
    m_fixture.server.route("GET", kDevicesPath, answer);
    m_fixture.server.route("GET", kRoutersPath, ScriptedResponse::json(200, kTwoRouters));
    awaitTask(screen->_load());
    QCOMPARE(screen->deviceCount(), 0);
    QVERIFY(!screen->loading());
    // The failure is silent: the person sees an empty list and no notice.
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // Unlike the devices, the routers survive a failed answer, whether the status refuses it or a
  // 200 carries success false.
  void failedRoutersKeepPreviousChoice_data() {
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::newRow("server error") << ScriptedResponse::json(500, "down");
    QTest::newRow("success false") << ScriptedResponse::json(200, R"({"success":false})");
  }
  void failedRoutersKeepPreviousChoice() {
    QFETCH(ScriptedResponse, answer);
    auto screen = loadedScreen();
    // 7 is not the first router, so falling back to the default choice of 3 would be noticed.
    screen->setRouterChoice(QStringLiteral("7"));
    m_fixture.server.route("GET", kRoutersPath, answer);
    awaitTask(screen->_load());
    QCOMPARE(screen->routers().size(), 2);
    QCOMPARE(screen->routerChoice(), QStringLiteral("7"));
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  void everyReloadChoosesFirstRouterAgain() {
    auto screen = loadedScreen();
    // The counterpart of the failed case: once the routers do arrive, the choice of 7 is dropped
    // for the first router, 3, although 7 is still in the list.
    screen->setRouterChoice(QStringLiteral("7"));
    awaitTask(screen->_load());
    QCOMPARE(screen->routerChoice(), QStringLiteral("3"));
  }

  void routersGoneLeaveNoChoice() {
    auto screen = loadedScreen();
    // Success with null data is a valid answer meaning no routers, so it clears both list and
    // choice, where a failed answer would keep them.
    m_fixture.server.route("GET", kRoutersPath,
                           ScriptedResponse::json(200, R"({"success":true,"data":null})"));
    awaitTask(screen->_load());
    QVERIFY(screen->routers().isEmpty());
    QVERIFY(screen->routerChoice().isEmpty());
    // With no router left, adding is refused on the spot instead of naming a vanished router.
    screen->setNameText(QStringLiteral("cam"));
    screen->setIpText(QStringLiteral("10.0.0.2"));
    // Drops the load's own requests from the count. Name and address are filled in, so only the
    // missing router can cause the refusal.
    m_fixture.server.clear();
    awaitTask(screen->_addDevice());
    QCOMPARE(m_fixture.server.requests().size(), 0);
    QCOMPARE(noticeTexts(), QStringList{QStringLiteral("يرجى تعبئة الحقول المطلوبة")});
  }

  void incompleteDevicesStillShowCards() {
    // Four elements give three rows. The bare 7 is skipped without leaving a gap, so the object
    // with id 8 becomes row 2.
    m_fixture.server.route("GET", kDevicesPath,
                           ScriptedResponse::json(200,
                                                  R"([{"id":"9","name":"A","local_ip":"10.0.0.5",)"
                                                  R"("local_port":554,"router":null,"url":42},)"
                                                  R"({"name":null,"router":{"id":3},"url":null},)"
                                                  R"(7,{"id":8,"router":"Main","url":"x"}])"));
    m_fixture.server.route("GET", kRoutersPath, ScriptedResponse::json(200, kTwoRouters));
    auto screen = m_fixture.make<RemoteDevicesScreen>();
    awaitTask(screen->_load());
    RemoteDevicesModel *model = screen->devices();
    // The bare number is no device; the three objects each get a card.
    QCOMPARE(model->rowCount(), 3);
    auto at = [&](int row, int role) { return model->data(model->index(row), role); };
    QCOMPARE(at(0, RemoteDevicesModel::NameRole).toString(), QStringLiteral("A"));
    QCOMPARE(at(0, RemoteDevicesModel::IpLineRole).toString(),
             QStringLiteral("الآي بي: 10.0.0.5:554"));
    QCOMPARE(at(0, RemoteDevicesModel::RouterLineRole).toString(), QString());
    // Types are not converted: the number 42 is no address and the text "9" is no id, so this card
    // has neither, though both keys are present.
    QCOMPARE(at(0, RemoteDevicesModel::HasUrlRole).toBool(), false);
    QCOMPARE(at(0, RemoteDevicesModel::HasIdRole).toBool(), false);
    QCOMPARE(at(1, RemoteDevicesModel::NameRole).toString(), QString());
    QCOMPARE(at(1, RemoteDevicesModel::IpLineRole).toString(), QStringLiteral("الآي بي: :"));
    QCOMPARE(at(1, RemoteDevicesModel::RouterLineRole).toString(), QString());
    // The router must be an object with a name. Here it is a plain text, in row 1 an object
    // without a name, and both give an empty line.
    QCOMPARE(at(2, RemoteDevicesModel::RouterLineRole).toString(), QString());
    QCOMPARE(at(2, RemoteDevicesModel::UrlRole).toString(), QStringLiteral("x"));
    QCOMPARE(at(2, RemoteDevicesModel::DeviceIdRole).toLongLong(), 8);
  }

  void screenGoneDuringLoadChangesNothing() {
    ScriptedResponse slowDevices = ScriptedResponse::json(500, "x");
    slowDevices.delayMs = 100;
    m_fixture.server.route("GET", kDevicesPath, slowDevices);
    m_fixture.server.route("GET", kRoutersPath, ScriptedResponse::json(200, kTwoRouters));
    auto screen = m_fixture.make<RemoteDevicesScreen>();
    auto task = screen->_load();
    // The screen dies while the device request is still waiting; the task is held by the test and
    // has to finish without it.
    screen.reset();
    awaitTask(std::move(task));
    // Only the device request was made: the load does not go on to the routers for a screen that
    // is gone.
    QCOMPARE(m_fixture.server.requests().size(), 1);
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // ---- adding ---------------------------------------------------------------------------------

  void addValidation_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("sent");
    QTest::newRow("empty name") << ""
                                << "10.0.0.2" << false;
    QTest::newRow("empty ip") << "cam"
                              << "" << false;
    // The check looks for empty text before any trimming, so blanks pass it and the service
    // decides.
    QTest::newRow("blanks count as filled") << "  "
                                            << " " << true;
  }
  void addValidation() {
    QFETCH(QString, name);
    QFETCH(QString, ip);
    QFETCH(bool, sent);
    auto screen = loadedScreen();
    // The refusal keeps the dialog open in the row that is sent, so one check fits every row. It
    // also prevents a reload, which would raise the count from 1 to 3.
    m_fixture.server.route("POST", kDevicesPath, ScriptedResponse::json(422, "bad"));
    screen->_showAddDialog();
    screen->setNameText(name);
    screen->setIpText(ip);
    awaitTask(screen->_addDevice());
    QCOMPARE(m_fixture.server.requests().size(), sent ? 1 : 0);
    QVERIFY(screen->addDialogOpen());
    if (!sent)
      QCOMPARE(noticeTexts(), QStringList{QStringLiteral("يرجى تعبئة الحقول المطلوبة")});
  }

  void addBody_data() {
    // Blanks around a number are dropped, so " 554 " is sent as 554. Letters and an empty text
    // become the default 80, and 80.5 is sent as 80 too.
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("sentPort");
    QTest::newRow("number") << "8080" << QByteArray("8080");
    QTest::newRow("blanks around") << " 554 " << QByteArray("554");
    QTest::newRow("letters") << "abc" << QByteArray("80");
    QTest::newRow("real") << "80.5" << QByteArray("80");
    QTest::newRow("empty") << "" << QByteArray("80");
  }
  void addBody() {
    QFETCH(QString, port);
    QFETCH(QByteArray, sentPort);
    auto screen = loadedScreen();
    m_fixture.server.route("POST", kDevicesPath, ScriptedResponse::json(422, "bad"));
    // Blanks and the tab at the ends must go, while the blank inside the name stays.
    screen->setNameText(QStringLiteral("  كاميرا 1 "));
    screen->setIpText(QStringLiteral(" 192.168.1.30\t"));
    screen->setPortText(port);
    awaitTask(screen->_addDevice());
    QCOMPARE(m_fixture.server.requests().size(), 1);
    // The router id travels as text in quotes, the port as a bare number. The 3 is the choice left
    // by the load.
    const QByteArray expected = R"({"router_id":"3","name":"كاميرا 1","local_ip":"192.168.1.30",)"
                                R"("local_port":)" +
                                sentPort + "}";
    QCOMPARE(m_fixture.server.lastRequest().body, expected);
  }

  void addSuccessClearsFormAndReloads() {
    auto screen = loadedScreen();
    m_fixture.server.route("POST", kDevicesPath, ScriptedResponse::json(201, R"({"id":11})"));
    screen->_showAddDialog();
    // Router 7 and port 81 both differ from the defaults, so the return to 3 and 80 below proves a
    // reset.
    screen->setRouterChoice(QStringLiteral("7"));
    screen->setNameText(QStringLiteral("cam"));
    screen->setIpText(QStringLiteral("10.0.0.2"));
    screen->setPortText(QStringLiteral("81"));
    awaitTask(screen->_addDevice());

    // The add and its reload form one chain: the post first, then devices, then routers.
    QCOMPARE(paths(),
             QStringList({"POST " + kDevicesPath, "GET " + kDevicesPath, "GET " + kRoutersPath}));
    QVERIFY(m_fixture.server.requests().first().body.startsWith(R"({"router_id":"7",)"));
    QVERIFY(!screen->addDialogOpen());
    QCOMPARE(screen->nameText(), QString());
    QCOMPARE(screen->ipText(), QString());
    QCOMPARE(screen->portText(), QStringLiteral("80"));
    QCOMPARE(screen->routerChoice(), QStringLiteral("3"));
    QVERIFY(!screen->loading());
    QCOMPARE(noticeTexts(), QStringList{QStringLiteral("تمت إضافة الجهاز بنجاح!")});
  }

  // A double click on "إضافة" adds one device: the second press finds the first on its way.
  void doublePressAddsOnce() {
    auto screen = loadedScreen();
    ScriptedResponse slow = ScriptedResponse::json(201, R"({"id":11})");
    // Keeps the first request unanswered while the second press comes.
    slow.delayMs = 200;
    m_fixture.server.route("POST", kDevicesPath, slow);
    screen->_showAddDialog();
    screen->setNameText(QStringLiteral("cam"));
    screen->setIpText(QStringLiteral("10.0.0.2"));
    // addDevice() is the button's entry and gives the test no task to await, so the end is polled
    // below. adding() must be true as soon as it returns, or the second press would get through.
    screen->addDevice();
    QVERIFY(screen->adding());
    screen->addDevice();
    QTRY_VERIFY(!screen->adding());
    QTRY_VERIFY(!screen->loading());
    // Only the posts are counted, because the reload after a successful add brings requests of its
    // own.
    QCOMPARE(paths().count("POST " + kDevicesPath), 1);
  }

  void addRefusedKeepsDialogAndTexts() {
    auto screen = loadedScreen();
    m_fixture.server.route("POST", kDevicesPath,
                           ScriptedResponse::json(422, R"({"message":"IP taken"})"));
    screen->_showAddDialog();
    screen->setNameText(QStringLiteral("cam"));
    screen->setIpText(QStringLiteral("10.0.0.2"));
    screen->setPortText(QStringLiteral("81"));
    awaitTask(screen->_addDevice());

    // A refused add stops after the post and loads nothing again.
    QCOMPARE(m_fixture.server.requests().size(), 1);
    QVERIFY(screen->addDialogOpen());
    QVERIFY(!screen->loading());
    QCOMPARE(screen->nameText(), QStringLiteral("cam"));
    QCOMPARE(screen->ipText(), QStringLiteral("10.0.0.2"));
    QCOMPARE(screen->portText(), QStringLiteral("81"));
    QCOMPARE(m_fixture.notices.history().size(), 1);
    // The notice carries the status and the raw body of the answer; a refused delete shows the
    // status alone.
    QCOMPARE(m_fixture.notices.history().first().text,
             QStringLiteral(R"(HTTP 422: {"message":"IP taken"})"));
    QCOMPARE(m_fixture.notices.history().first().kind, kRed);
  }

  void cancelledDialogKeepsTexts() {
    auto screen = loadedScreen();
    screen->_showAddDialog();
    screen->setNameText(QStringLiteral("cam"));
    // Closing the dialog is not a reset: typed text is kept for the next opening, and only a
    // successful add clears the form.
    screen->setAddDialogOpen(false);
    screen->_showAddDialog();
    QCOMPARE(screen->nameText(), QStringLiteral("cam"));
    QCOMPARE(screen->portText(), QStringLiteral("80"));
  }

  // ---- deleting -------------------------------------------------------------------------------

  void deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
  }
  void deleteAsksFirst() {
    QFETCH(bool, yes);
    auto screen = loadedScreen();
    m_fixture.server.route("DELETE", kDevicesPath + "/5", ScriptedResponse::json(200, ""));
    // The reload answers with no devices, so a count of 0 after "yes" comes from the service's new
    // list and not from a card removed locally.
    m_fixture.server.route("GET", kDevicesPath, ScriptedResponse::json(200, "[]"));
    // The question is open by the time this returns, and the task then waits for its answer.
    auto task = screen->_deleteDevice(5);
    QVERIFY(screen->deleteQuestion()->isOpen());
    QVERIFY(m_fixture.afterEarlierRequests());
    // No request may leave before the question is answered.
    QCOMPARE(m_fixture.server.requests().size(), 0);
    screen->deleteQuestion()->answer(yes);
    awaitTask(std::move(task));

    QVERIFY(!screen->deleteQuestion()->isOpen());
    if (yes) {
      QCOMPARE(paths(), QStringList({"DELETE " + kDevicesPath + "/5", "GET " + kDevicesPath,
                                     "GET " + kRoutersPath}));
      QCOMPARE(screen->deviceCount(), 0);
    } else {
      // After "no" the task ends without a reload, so both devices stay.
      QCOMPARE(m_fixture.server.requests().size(), 0);
      QCOMPARE(screen->deviceCount(), 2);
    }
    QVERIFY(!screen->loading());
    QVERIFY(m_fixture.notices.history().isEmpty());
  }

  // The tab goes while its question is open: the delete ends there, asks the service nothing,
  // and the dying tab emits nothing on the way.
  void closingWhileTheQuestionIsOpenEndsTheDelete() {
    auto screen = loadedScreen();
    auto task = screen->_deleteDevice(5);
    QVERIFY(screen->deleteQuestion()->isOpen());
    // Counts signals sent while the screen is destroyed. The connections are made after the
    // question has opened, so its opening is not counted.
    int late = 0;
    connect(screen->deleteQuestion(), &Confirmation::openChanged, this, [&] { ++late; });
    connect(screen.get(), &RemoteDevicesScreen::loadingChanged, this, [&] { ++late; });
    screen.reset();
    // The question is never answered, so the task can only become ready because the screen's end
    // releases it.
    QTRY_VERIFY(task.isReady());
    QVERIFY(m_fixture.afterEarlierRequests());
    QCOMPARE(late, 0);
    QVERIFY(m_fixture.server.requests().isEmpty());
  }

  void deleteRefusedKeepsList() {
    auto screen = loadedScreen();
    m_fixture.server.route("DELETE", kDevicesPath + "/6", ScriptedResponse::json(404, "gone"));
    auto task = screen->_deleteDevice(6);
    screen->deleteQuestion()->answer(true);
    awaitTask(std::move(task));
    // One request means the refused delete caused no reload; the two devices are those of the
    // first load.
    QCOMPARE(m_fixture.server.requests().size(), 1);
    QCOMPARE(screen->deviceCount(), 2);
    QVERIFY(!screen->loading());
    QCOMPARE(m_fixture.notices.history().size(), 1);
    // The body "gone" is left out of the notice.
    QCOMPARE(m_fixture.notices.history().first().text, QStringLiteral("HTTP 404"));
    QCOMPARE(m_fixture.notices.history().first().kind, kRed);
  }

  void screenGoneWhileAskingEndsQuietly() {
    auto screen = loadedScreen();
    auto task = screen->_deleteDevice(5);
    screen.reset();
    // This returns only if the task stops waiting for an answer that nobody can give any more.
    awaitTask(std::move(task));
    QCOMPARE(m_fixture.server.requests().size(), 0);
  }

  // ---- addresses ------------------------------------------------------------------------------

  void onlyWebAddressesOpen_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://r3.example:8443/cam1" << true;
    QTest::newRow("http") << "http://r3.example/nvr" << true;
    // URL schemes are case-insensitive, so this counts as https.
    QTest::newRow("upper-case scheme") << "HTTPS://r3.example/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "smb://r3.example/share" << false;
    // An address without a scheme is refused, not completed to a web address.
    QTest::newRow("no scheme") << "r3.example/cam1" << false;
    QTest::newRow("empty") << "" << false;
    // The scheme alone is not enough: the blank in the host makes the address invalid.
    QTest::newRow("malformed") << "http://exa mple.com/" << false;
  }
  void onlyWebAddressesOpen() {
    QFETCH(QString, url);
    QFETCH(bool, opens);
    auto screen = m_fixture.make<RemoteDevicesScreen>();
    screen->_openUrl(url);
    QCOMPARE(m_fixture.platform.openedUrls.size(), opens ? 1 : 0);
    // Each address has one outcome, opened in silence or refused with a notice.
    if (opens)
      QVERIFY(m_fixture.notices.history().isEmpty());
    else
      QCOMPARE(noticeTexts(), QStringList{QStringLiteral("لا يمكن فتح الرابط")});
  }

  void tappingAddressCopiesIt() {
    auto screen = m_fixture.make<RemoteDevicesScreen>();
    // The address is copied as it stands and is not opened.
    screen->copyUrl(QStringLiteral("https://r3.example/cam1"));
    QCOMPARE(m_fixture.platform.copied, QStringList{QStringLiteral("https://r3.example/cam1")});
    QCOMPARE(noticeTexts(), QStringList{QStringLiteral("تم نسخ الرابط!")});
  }
};

QTEST_MAIN(RemoteDevicesTest)
#include "test_remote_devices.moc"
