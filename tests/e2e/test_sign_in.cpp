// The client against the real stand-in service: signing in through the login view shows the main
// screen with the dashboard tab current, and neither the password nor the session token reaches
// a log line or a file the client writes.
#include "core/api_service.h"
#include "support/stand_in_server.h"
#include "support/test_support.h"
#include "support/view/app_fixture.h"
#include "support/view/person.h"

#include <QApplication>
#include <QDirIterator>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Runs one real sign-in through the QML interface and then searches what the session left behind.
// initTestCase starts the service with the sentinel password and begins log capture. The single
// test then types into the login view, waits for the main screen and for the fetching tabs to go
// idle, and asks ApiService for the session token. Only then are the captured log and the client's
// folders searched for both secrets, so the search covers the sign-in and the first fetches.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

namespace {
const QString kSentinelPassword = QStringLiteral("Sentinel-Pw-7319x");

// Searches the whole QObject tree below root and gives null when no item has that name; hidden
// items are found too, so visibility needs its own check.
QQuickItem *findItem(QObject *root, const QString &name) {
  return root->findChild<QQuickItem *>(name);
}

// Every file below `dir` that holds `needle`.
QStringList filesContaining(const QString &dir, const QByteArray &needle) {
  // QDir::Hidden is needed to list dotfiles. Files of 50 MiB or more, and those that cannot be
  // opened, are passed over without a hit.
  QStringList hits;
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.size() < 50 * 1024 * 1024 && file.open(QIODevice::ReadOnly) &&
        file.readAll().contains(needle))
      hits << file.fileName();
  }
  return hits;
}
} // namespace

class SignInTest : public QObject {
  Q_OBJECT
  StandInServer m_server;

private Q_SLOTS:
  void initTestCase() {
    QString why;
    if (!m_server.startForClient(kSentinelPassword, &why))
      QFAIL(qPrintable(why));
    captureLog();
  }

  void signsInAndShowsDashboard() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppFixture app;
    QVERIFY(app.open());
    QQuickWindow *window = app.window();

    PERSON_RETYPE(app.reachable(QStringLiteral("usernameField")), QStringLiteral("demo"));
    QQuickItem *password = app.reachable(QStringLiteral("passwordField"));
    PERSON_RETYPE(password, kSentinelPassword);
    // Confirms that the field holds the exact sentinel, so a typing slip is not taken for a
    // refused sign-in.
    QCOMPARE(password->property("text").toString(), kSentinelPassword);
    PERSON_CLICK(app.reachable(QStringLiteral("loginButton")));

    QQuickItem *main = nullptr;
    // The lambda also stores the item it finds, so main is set once the wait succeeds.
    QVERIFY2(QTest::qWaitFor([&] { return (main = app.find(QStringLiteral("mainScreen"))); },
                             AppFixture::kLong),
             qPrintable(QStringLiteral("still signing in; notice: ") + app.notice()));
    QCOMPARE(main->property("currentTab").toInt(), 0);
    QQuickItem *dashboard = findItem(window, QStringLiteral("dashboardTab"));
    QVERIFY(dashboard && dashboard->isVisible());
    QVERIFY(!findItem(window, QStringLiteral("loginButton")));

    // The four tabs that fetch start at once and are done when none is loading.
    for (const char *name :
         {"dashboardBackend", "cardsBackend", "servicesBackend", "remoteDevicesBackend"}) {
      QObject *backend = window->findChild<QObject *>(QString::fromLatin1(name));
      QVERIFY2(backend, name);
      QTRY_VERIFY2_WITH_TIMEOUT(!backend->property("loading").toBool(), name, AppFixture::kLong);
    }

    const std::optional<QString> token = awaitTask(ApiService::getToken());
    // An empty token must stop the test here, because every string contains the empty string and
    // each log line would count as a leak.
    QVERIFY(token && !token->isEmpty());
    for (const QString &secret : {kSentinelPassword, *token}) {
      for (const QString &line : capturedLog())
        QVERIFY2(!line.contains(secret), qPrintable(QStringLiteral("a log line holds a secret")));
      for (const QString &dir : {qEnvironmentVariable("XDG_CONFIG_HOME"),
                                 QDir::tempPath() + QStringLiteral("/halcyte")}) {
        // An unset XDG_CONFIG_HOME reads as an empty string, and that folder is skipped.
        if (dir.isEmpty())
          continue;
        const QStringList hits = filesContaining(dir, secret.toUtf8());
        QVERIFY2(hits.isEmpty(), qPrintable(hits.join(u',')));
      }
    }
  }
};

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("halcyte"));
  QApplication::setApplicationName(QStringLiteral("halcyte"));
  SignInTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_sign_in.moc"
