#pragma once

#include "core/download_progress.h"
#include "screens/common/screen_backend.h"

#include <QString>
#include <qcorotask.h>

#include <functional>
#include <optional>

// What the operator chose in the system's print dialog.
struct SheetPrintChoice {
  QString printer;    // the CUPS queue
  QString pageRanges; // "2-3,5" in the sheet's pages; empty for all of them
  int copies = 1;
  QString toFile; // "print to file" chosen: the whole sheet is saved there instead
};

// Prints a batch's sheet of cards on an office printer: the same PDF the export gives (the
// server draws it, columns × rows as chosen), handed to CUPS after the system's print dialog,
// which knows how many pages it has and whose page range and copies are honoured.
class CardsSheetPrinter : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool preparing READ preparing NOTIFY preparingChanged)
  // What the sheet's download has received; its cancel() stops it.
  Q_PROPERTY(DownloadProgress *progress READ progress CONSTANT)

public:
  // Opens the print dialog for a sheet of `pages` pages; nothing when cancelled.
  using Chooser =
      std::function<QCoro::Task<std::optional<SheetPrintChoice>>(QString title, int pages)>;

  explicit CardsSheetPrinter(QObject *parent = nullptr);

  bool preparing() const { return m_preparing; }
  DownloadProgress *progress() const { return m_progress; }
  // Tests choose without the dialog.
  void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

  // The PDF options as typed (see CardsTab::downloadPdf).
  Q_INVOKABLE void printSheet(const QString &batchNumber, const QString &columnsText,
                              const QString &rowsText);
  QCoro::Task<> _printSheet(QString batchNumber, qint64 columns, qint64 rows);

  // The pages of a PDF as its page tree counts them; 0 when it cannot tell.
  static int pageCount(const QString &path);
  // Hands the file to CUPS; the error text, or empty once the job is queued.
  static QString submit(const QString &path, const QString &title, const SheetPrintChoice &choice);
  // How many print queues the printing system knows (0 also when it does not answer).
  static int officePrinterCount();

Q_SIGNALS:
  void preparingChanged();

private:
  void setPreparing(bool value);
  static QCoro::Task<std::optional<SheetPrintChoice>> systemDialog(QString title, int pages);

  bool m_preparing = false;
  bool m_checking = false; // asking the printing system for its queues
  Chooser m_chooser;
  DownloadProgress *m_progress;
};
