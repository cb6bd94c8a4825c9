#pragma once

#include "core/download_progress.h"
#include "core/records/batch_record.h"
#include "core/records/card_record.h"
#include "screens/common/screen_backend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

class BatchExpansionTile;

// Writes every card of a batch to a CSV file the operator chooses: UTF-8 with a byte-order mark,
// one header row, then one row per card (user name, password, status, plan, router, batch
// number, created at). The pages are read one after another and written as they come, to a
// temporary file beside the chosen one that takes its name only when whole: a cancel or a
// failure leaves nothing under that name.
class CardsCsvExport : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  // The cards are being read and written (the save dialog has been answered).
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)
  // Cards written so far (received) of the batch's count (total); its cancel() stops the export.
  Q_PROPERTY(DownloadProgress *progress READ progress CONSTANT)

public:
  explicit CardsCsvExport(QObject *parent = nullptr);

  bool running() const { return m_running; }
  DownloadProgress *progress() const { return m_progress; }

  Q_INVOKABLE void exportTile(BatchExpansionTile *tile);
  QCoro::Task<> _exportBatch(BatchRecord batch);

  // One field as a spreadsheet reads it back: quoted where needed, and a value that it would
  // run as a formula made plain text.
  static QByteArray field(const QString &value);
  static QByteArray row(const QStringList &values);
  QByteArray headerRow() const;
  static QByteArray cardRow(const CardRecord &card, const BatchRecord &batch);

Q_SIGNALS:
  void runningChanged();
  // The file is whole under its name.
  void saved(const QString &path);

private:
  void setRunning(bool value);

  DownloadProgress *m_progress;
  bool m_running = false;
  bool m_busy = false; // from the save dialog to the end: one export at a time
};
