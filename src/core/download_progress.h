#pragma once

#include <QObject>

// What a running download has received so far, and the operator's way to stop it. One object
// serves one download at a time; begin() makes it ready for the next.
class DownloadProgress : public QObject {
  Q_OBJECT
  // As numbers for the views (QML knows no 64-bit integers).
  Q_PROPERTY(double received READ received NOTIFY changed)
  // -1 while the size is not known (no length announced).
  Q_PROPERTY(double total READ total NOTIFY changed)
  Q_PROPERTY(bool cancelled READ cancelled NOTIFY changed)

public:
  using QObject::QObject;

  qint64 received() const { return m_received; }
  qint64 total() const { return m_total; }
  bool cancelled() const { return m_cancelled; }

  void begin();
  void report(qint64 received, qint64 total);
  // Stops the download under way; it then fails with DownloadCancelled and leaves no file.
  Q_INVOKABLE void cancel();

Q_SIGNALS:
  void changed();
  void cancelRequested();

private:
  qint64 m_received = 0;
  qint64 m_total = -1;
  bool m_cancelled = false;
};
