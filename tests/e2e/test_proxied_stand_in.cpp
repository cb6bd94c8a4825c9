// The client behind an HTTP proxy: with https_proxy naming a CONNECT proxy, sign-in and every
// tab's first fetch reach the stand-in service through it; no_proxy takes the service out of it.
// The service goes by a name only the proxy knows (taken to this machine), because requests to a
// loopback address never take a proxy.
#include "core/api_service.h"
#include "core/secure_store.h"
#include "support/connect_proxy.h"
#include "support/stand_in_server.h"
#include "support/test_support.h"

#include <QNetworkProxyFactory>
#include <QUrl>
#include <QtTest>

using json = nlohmann::ordered_json;

namespace {

const QString kDemoPassword = QStringLiteral("Proxied-Stand-In-Pw-7261");
const QString kServiceName = QStringLiteral("service.halcyte.test");

// Sign-in, then what the four fetching tabs ask for first, all at once as after a sign-in; the
// remote-devices tab asks for its routers after its devices.
QStringList signInAndFetchEveryTab() {
  QStringList failures;
  const ApiResult login = awaitTask(ApiService::login(QStringLiteral("demo"), kDemoPassword));
  if (!Results::isSuccess(login))
    return {QStringLiteral("login: ") + QString::fromStdString(login.dump())};
  QCoro::Task<ApiResult> dashboard = ApiService::getDashboardStats();
  QCoro::Task<ApiResult> batches = ApiService::getBatches();
  QCoro::Task<ApiResult> services = ApiService::getServices();
  const json devices = awaitTask(ApiService::getRemoteDevices(), 30000);
  const ApiResult routers = awaitTask(ApiService::getRouters(), 30000);
  const std::pair<const char *, ApiResult> results[] = {
      {"dashboard", awaitTask(std::move(dashboard), 30000)},
      {"batches", awaitTask(std::move(batches), 30000)},
      {"services", awaitTask(std::move(services), 30000)},
      {"routers", routers}};
  for (const auto &[name, result] : results)
    if (!Results::isSuccess(result))
      failures.append(QString::fromLatin1(name) + QStringLiteral(": ") +
                      QString::fromStdString(result.dump()));
  if (!devices.is_array() || devices.empty())
    failures.append(QStringLiteral("remote devices: ") + QString::fromStdString(devices.dump()));
  return failures;
}

} // namespace

class ProxiedStandInTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  ConnectProxy m_proxy;
  QByteArray m_serviceAuthority;

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SecureStore::useMemoryBackend();
    QString why;
    m_server.setHostName(kServiceName);
    if (!m_server.startForClient(kDemoPassword, &why))
      QFAIL(qPrintable(why));
    QVERIFY(m_proxy.listen());
    const QUrl base(m_server.baseUrl());
    m_serviceAuthority = base.host().toLatin1() + ':' + QByteArray::number(base.port());
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    qputenv("https_proxy", m_proxy.address());
  }

  void signInAndEveryTabGoThroughTheProxy() {
    const QStringList failures = signInAndFetchEveryTab();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    QVERIFY(!m_proxy.targets().isEmpty());
    for (const QByteArray &target : m_proxy.targets())
      QCOMPARE(target, m_serviceAuthority);
  }

  // Which proxy the client's requests take, as the environment changes; the service's name is
  // never looked up here, so this asks the proxy settings rather than sending.
  void theEnvironmentChoosesTheProxy_data() {
    QTest::addColumn<QByteArray>("noProxy");
    QTest::addColumn<bool>("proxied");
    QTest::newRow("no exceptions") << QByteArray() << true;
    QTest::newRow("no_proxy names the service") << kServiceName.toLatin1() << false;
    QTest::newRow("no_proxy names its domain") << QByteArray(".halcyte.test") << false;
    QTest::newRow("no_proxy names another host") << QByteArray("other.example") << true;
  }
  void theEnvironmentChoosesTheProxy() {
    QFETCH(QByteArray, noProxy);
    QFETCH(bool, proxied);
    if (!noProxy.isEmpty())
      qputenv("no_proxy", noProxy);
    const QList<QNetworkProxy> chosen =
        QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl(m_server.baseUrl())));
    qunsetenv("no_proxy");
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(chosen.first().type() == QNetworkProxy::HttpProxy, proxied);
    if (proxied)
      QCOMPARE(chosen.first().port(), m_proxy.port());
  }
};

QTEST_GUILESS_MAIN(ProxiedStandInTest)
#include "test_proxied_stand_in.moc"
