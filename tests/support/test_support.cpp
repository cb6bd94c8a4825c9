/*
 * Sets up what tests need around the code under test: a throwaway certificate and a TLS
 * configuration that can trust it, a copy of the log, and small file helpers. makeSelfSignedCert,
 * writeFile and fixture report failure by an empty result instead of throwing, so callers check
 * what they get. The log functions share one list and the handler that captureLog replaced.
 */
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>

CertFiles makeSelfSignedCert(const QString &dir, const QString &extraName) {
  const QString certFile = QDir(dir).filePath(QStringLiteral("cert.pem"));
  const QString keyFile = QDir(dir).filePath(QStringLiteral("key.pem"));
  QString names = QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost");
  if (!extraName.isEmpty())
    names += QStringLiteral(",DNS:") + extraName;
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", keyFile, "-out",
                 certFile, "-days", "365", "-subj", "/CN=127.0.0.1", "-addext", names});
  // Blocking is fine here: this runs in test set-up, before any client code is waiting.
  if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
      openssl.exitCode() != 0) {
    qWarning() << "openssl failed:" << openssl.errorString() << openssl.readAllStandardError();
    return {};
  }
  return {certFile, keyFile};
}

QSslConfiguration trustingConfiguration(const QString &caFile) {
  auto config = QSslConfiguration::defaultConfiguration();
  const auto extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
  if (extra.isEmpty())
    qWarning() << "no certificate in" << caFile;
  config.addCaCertificates(extra);
  return config;
}

namespace {
QtMessageHandler previousHandler = nullptr;
void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  capturedLog().append(message);
  if (previousHandler)
    previousHandler(type, context, message);
}
} // namespace

void captureLog() {
  previousHandler = qInstallMessageHandler(keepMessage);
}

QStringList &capturedLog() {
  // Built on first use, so the list exists whenever keepMessage first runs.
  static QStringList lines;
  return lines;
}

QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes) {
  QFile file(QDir(dir).filePath(name));
  // A short write counts as failure too: 3 of 5 bytes written gives an empty path.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    return {};
  return file.fileName();
}

QByteArray fixture(const QString &name) {
  QFile file(QStringLiteral(HALCYTE_FIXTURES_DIR "/") + name);
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning() << "cannot read fixture" << file.fileName();
    return {};
  }
  // trimmed() strips white space at both ends, so " a\n" comes back as "a".
  return file.readAll().trimmed();
}
