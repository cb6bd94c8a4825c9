/*
 * Keeps one transfer's counters and cancel flag, announcing changes through signals.
 */
#include "core/download_progress.h"

void DownloadProgress::begin() {
  m_received = 0;
  m_total = -1;
  m_cancelled = false;
  Q_EMIT changed();
}

void DownloadProgress::report(qint64 received, qint64 total) {
  // A total of 0 becomes -1; 500 stays 500.
  const qint64 known = total > 0 ? total : -1;
  if (received == m_received && known == m_total)
    return;
  m_received = received;
  m_total = known;
  Q_EMIT changed();
}

void DownloadProgress::cancel() {
  if (m_cancelled)
    return;
  // Set before the signals, so directly connected slots see cancelled() true.
  m_cancelled = true;
  Q_EMIT changed();
  Q_EMIT cancelRequested();
}
