/*
 * Runs the built halcyte-server as a child process with a fresh certificate and a data folder
 * inside a temporary directory. start() passes port 0, so the address has to be read from what the
 * server prints; only then is baseUrl() set. The destructor stops the process.
 */
#include "support/stand_in_server.h"

#include "support/test_support.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

StandInServer::StandInServer() = default;

StandInServer::~StandInServer() {
  if (m_process.state() != QProcess::NotRunning) {
    // Asks first and kills after 5 s. The last wait lets the process go before m_dir, destroyed
    // after this body, removes its folder.
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
      m_process.kill();
    m_process.waitForFinished(2000);
  }
}

QString StandInServer::executable() {
  return QStringLiteral(HALCYTE_BINARY_DIR) + QStringLiteral("/bin/halcyte-server");
}

bool StandInServer::start(const QString &demoPassword, QString *why) {
  auto fail = [why](const QString &reason) {
    if (why)
      *why = reason;
    return false;
  };
  if (!QFileInfo::exists(executable()))
    return fail(QStringLiteral("halcyte-server has not been built"));
  const CertFiles cert = makeSelfSignedCert(m_dir.path(), m_hostName);
  if (!cert.isValid())
    return fail(QStringLiteral("could not make a certificate"));
  m_caFile = cert.certFile;

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The account that --seed-demo creates is handed over in the environment, on top of the
  // variables inherited from the test.
  env.insert(QStringLiteral("HALCYTE_DEMO_USER"), QStringLiteral("demo"));
  env.insert(QStringLiteral("HALCYTE_DEMO_PASSWORD"), demoPassword);
  m_process.setProcessEnvironment(env);
  m_process.setProcessChannelMode(QProcess::SeparateChannels);
  m_process.start(executable(),
                  {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                   QStringLiteral("--data"), dataDir(), QStringLiteral("--tls-cert"), cert.certFile,
                   QStringLiteral("--tls-key"), cert.keyFile, QStringLiteral("--seed-demo")});
  if (!m_process.waitForStarted(5000))
    return fail(QStringLiteral("halcyte-server did not start"));

  static const QRegularExpression listening(QStringLiteral("listening on (https?://\\S+)"));
  QByteArray output;
  const bool found = QTest::qWaitFor(
      [&] {
        // Output is gathered because the address line may come in a later read than the first. A
        // process that exits ends the wait early instead of using up the 30 s.
        output += m_process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch())
          m_baseUrl = match.captured(1);
        return match.hasMatch() || m_process.state() == QProcess::NotRunning;
      },
      30000);
  // The wait also succeeds when the process has died, so an empty address is checked as well. Both
  // output streams go into the reason.
  if (!found || m_baseUrl.isEmpty())
    return fail(QStringLiteral("halcyte-server printed no address: ") +
                QString::fromUtf8(output + m_process.readAllStandardError()));
  if (!m_hostName.isEmpty()) {
    QUrl named(m_baseUrl);
    // Only the host changes; the scheme and the port the server chose stay.
    named.setHost(m_hostName);
    m_baseUrl = named.toString();
  }
  return true;
}

bool StandInServer::startForClient(const QString &demoPassword, QString *why) {
  if (!start(demoPassword, why))
    return false;
  // These change the test's own environment, so the call has to come before the client reads them.
  qputenv("HALCYTE_BASE_URL", m_baseUrl.toUtf8());
  qputenv("HALCYTE_CA_FILE", m_caFile.toUtf8());
  return true;
}
