// A whole session against the real stand-in service: sign-in with a sentinel password (remembered),
// every tab's first fetch, both designers, a refused password change, a failed PDF download and a
// logout. Afterwards neither the password nor the session token may appear in any log line, any
// notice, or any file the client wrote (settings, data, cache, the temporary folder); the keyring
// is the one place allowed to hold them.
#include "core/api_service.h"
#include "screens/card_designer/card_designer_screen.h"
#include "screens/cards/cards_tab.h"
#include "screens/common/notice_center.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/hotspot_designer/hotspot_designer_screen.h"
#include "screens/login/login_screen.h"
#include "screens/profile/profile_tab.h"
#include "screens/remote_devices/remote_devices_screen.h"
#include "screens/services/services_tab.h"
#include "support/screen/screen_wiring.h"
#include "support/stand_in_server.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDirIterator>
#include <QQuickStyle>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// The demo account's password; "|" and "&" so that its percent-encoded form differs.
const QString kSentinelPassword = QStringLiteral("Sentinel|Pw&4417q");
const QString kSentinelNewPassword = QStringLiteral("Sentinel|New&9902z");

// Standard output and error go to a file while the session runs, so that anything written
// outside Qt's logging is seen too.
class CapturedOutput {
public:
  explicit CapturedOutput(const QString &file) : m_file(file) {
    std::fflush(stdout);
    std::fflush(stderr);
    m_savedOut = ::dup(1);
    m_savedErr = ::dup(2);
    FILE *sink = std::fopen(QFile::encodeName(file).constData(), "w");
    ::dup2(::fileno(sink), 1);
    ::dup2(::fileno(sink), 2);
    std::fclose(sink);
  }
  // Restores both and hands back (and echoes) what was written.
  QStringList finish() {
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(m_savedOut, 1);
    ::dup2(m_savedErr, 2);
    ::close(m_savedOut);
    ::close(m_savedErr);
    QFile in(m_file);
    const QByteArray text = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
  }

private:
  QString m_file;
  int m_savedOut = -1;
  int m_savedErr = -1;
};

// The forms in which a secret could be written down: as is, percent-encoded, in Base64.
QList<QByteArray> formsOf(const QString &secret) {
  const QByteArray raw = secret.toUtf8();
  QList<QByteArray> forms;
  for (const QByteArray &form : {raw, QUrl::toPercentEncoding(secret), raw.toBase64()})
    if (!forms.contains(form))
      forms.append(form);
  return forms;
}

} // namespace

class SecretsAuditTest : public QObject {
  Q_OBJECT
  StandInServer m_server;
  QTemporaryDir m_scratch; // outside the searched folders: holds the captured output
  ScreenWiring m_screens;

private Q_SLOTS:
  void initTestCase() {
    QString why;
    if (!m_server.startForClient(kSentinelPassword, &why))
      QFAIL(qPrintable(why));
    // The client's temporary files go to a folder of this test's own home, searched below.
    const QString temp = QDir::home().filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temp));
    qputenv("TMPDIR", QFile::encodeName(temp));
    captureLog();
  }

  void aSessionLeavesNoSecretBehind() {
    CapturedOutput output(m_scratch.filePath(QStringLiteral("output.txt")));
    QString token;
    {
      auto login = m_screens.make<LoginScreen>();
      login->setUsername(QStringLiteral("demo"));
      login->setPassword(kSentinelPassword);
      login->setRememberMe(true);
      QSignalSpy loggedIn(login.get(), &LoginScreen::loggedIn);
      awaitTask(login->_login(), 20000);
      QCOMPARE(loggedIn.size(), 1);
      token = awaitTask(ApiService::getToken()).value_or(QString());
      QVERIFY(token.size() >= 8);

      auto dashboard = m_screens.make<DashboardScreen>();
      auto cards = m_screens.make<CardsTab>();
      auto services = m_screens.make<ServicesTab>();
      auto devices = m_screens.make<RemoteDevicesScreen>();
      auto profile = m_screens.make<ProfileTab>();
      auto cardDesigner = m_screens.make<CardDesignerScreen>();
      auto hotspot = m_screens.make<HotspotDesignerScreen>();
      awaitTask(dashboard->_fetch());
      awaitTask(cards->_fetchBatches());
      awaitTask(services->_fetch());
      awaitTask(devices->_load());
      awaitTask(cardDesigner->_load());
      awaitTask(hotspot->_fetchRouters());
      QVERIFY(dashboard->hasData());
      QVERIFY(cards->batchCount() > 0);

      // A password change the service refuses: the typed passwords go out and come back in a
      // notice that must not quote them.
      profile->_showChangePasswordSheet();
      ChangePasswordSheet *sheet = profile->passwordSheet();
      QVERIFY(sheet);
      sheet->setOldPassword(kSentinelNewPassword);
      sheet->setNewPassword(kSentinelPassword);
      sheet->setConfirmation(kSentinelPassword);
      awaitTask(sheet->_save());

      // The PDF address carries the token in its query; the service does not know this batch.
      awaitTask(cards->_downloadPdf(QStringLiteral("NO-SUCH-BATCH"), 3, 10));
      QVERIFY(!cards->exportingPdf());

      QSignalSpy loggedOut(profile.get(), &ProfileTab::loggedOut);
      profile->logout();
      QTRY_COMPARE(loggedOut.size(), 1);
    }
    const QStringList written = output.finish();
    QCOMPARE(awaitTask(ApiService::getToken()), std::nullopt);
    QVERIFY(m_screens.notices.history().size() >=
            2); // the refusal and the failed download at least
    QVERIFY(m_screens.notices.history().last().text.startsWith(QStringLiteral("فشل التحميل: ")));
    QVERIFY(std::any_of(capturedLog().cbegin(), capturedLog().cend(), [](const QString &line) {
      return line.startsWith(u"Downloading from: ");
    }));

    // Every place the client may have written to.
    QStringList texts = capturedLog() + written;
    for (const NoticeCenter::Notice &notice : m_screens.notices.history())
      texts.append(notice.text);
    QStringList files;
    const QString serverFolder = QFileInfo(m_server.dataDir()).absolutePath();
    QStringList roots{QDir::homePath(), QDir::tempPath()};
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      if (qEnvironmentVariableIsSet(variable))
        roots.append(qEnvironmentVariable(variable));
    for (const QString &root : roots) {
      QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).canonicalFilePath();
        // The keyring's own files are the one allowed store; the service's data is not ours.
        if (path.contains(u"/keyrings/") || path.startsWith(serverFolder) || files.contains(path))
          continue;
        files.append(path);
      }
    }
    const QString settings = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("halcyte"), QStringLiteral("halcyte"))
                                 .fileName();
    QVERIFY2(files.contains(QFileInfo(settings).canonicalFilePath()), qPrintable(settings));

    QStringList leaks;
    for (const QString &secret : {kSentinelPassword, kSentinelNewPassword, token}) {
      const QList<QByteArray> forms = formsOf(secret);
      for (const QString &text : texts)
        for (const QByteArray &form : forms)
          if (text.toUtf8().contains(form))
            leaks.append(QStringLiteral("a log line or notice"));
      for (const QString &path : files) {
        QFile file(path);
        if (file.size() > 50 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
          continue;
        const QByteArray bytes = file.readAll();
        for (const QByteArray &form : forms)
          if (bytes.contains(form))
            leaks.append(path);
      }
    }
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(u", ")));
    std::printf("secrets audit: %lld places searched (%lld log lines, %lld notices, %lld files)\n",
                static_cast<long long>(texts.size() + files.size()),
                static_cast<long long>(capturedLog().size() + written.size()),
                static_cast<long long>(m_screens.notices.history().size()),
                static_cast<long long>(files.size()));
    std::fflush(stdout);
  }
};

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("halcyte"));
  QApplication::setApplicationName(QStringLiteral("halcyte"));
  QQuickStyle::setStyle(QStringLiteral("Material"));
  SecretsAuditTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_secrets_audit.moc"
