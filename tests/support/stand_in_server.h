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
  // Starts it as start() does and points the client at it: its address and certificate go to
  // the environment, where the client looks for them.
  bool startForClient(const QString &demoPassword, QString *why = nullptr);
  // Before start(): the service's address and certificate name `name` instead of 127.0.0.1, for
  // clients that reach it through a proxy which takes that name to this machine.
  void setHostName(const QString &name) { m_hostName = name; }
  QString baseUrl() const { return m_baseUrl; }
  QString caFile() const { return m_caFile; }
  QString dataDir() const { return m_dir.path() + QStringLiteral("/data"); }
  static QString executable();

private:
  QTemporaryDir m_dir;
  QProcess m_process;
  QString m_baseUrl;
  QString m_caFile;
  QString m_hostName;
};
