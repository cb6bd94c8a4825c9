#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The real stand-in service, started for one test in a scratch data folder over HTTPS with its
// own self-signed certificate and a seeded demo account.
class StandInServer {
public:
  StandInServer();
  ~StandInServer();

  // Starts halcyte-server and waits for its address; false (with a reason) when it cannot.
  bool start(const QString &demoPassword, QString *why = nullptr);
  QString baseUrl() const { return m_baseUrl; }
  QString caFile() const { return m_caFile; }
  QString dataDir() const { return m_dir.path() + QStringLiteral("/data"); }
  static QString executable();

private:
  QTemporaryDir m_dir;
  QProcess m_process;
  QString m_baseUrl;
  QString m_caFile;
};
