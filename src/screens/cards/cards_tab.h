#pragma once

#include "core/download_progress.h"
#include "core/records/batch_record.h"
#include "screens/cards/batch_expansion_tile.h"
#include "screens/cards/card_page_cache.h"
#include "screens/cards/card_search.h"
#include "screens/cards/cards_csv_export.h"
#include "screens/cards/cards_printing.h"
#include "screens/cards/generate_cards_form.h"
#include "screens/common/confirmation.h"
#include "screens/common/screen_backend.h"

#include <QList>
#include <QString>
#include <qcorotask.h>

#include <functional>
#include <optional>

class BatchRowsModel;

// The cards tab: the account's card batches, one expandable row each, and the entry to the
// generation sheet and the printer chooser. It also runs PDF exports, which belong to the window
// rather than to a row: a refresh of the list recreates every row, but an export runs to its end.
class CardsTab : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(int batchCount READ batchCount NOTIFY batchesChanged)
  Q_PROPERTY(BatchRowsModel *rows READ rows CONSTANT)
  // A wide window shows the batches as a list of headers beside the chosen batch: the one opened
  // last of those still open.
  Q_PROPERTY(BatchRowsModel *headerRows READ headerRows CONSTANT)
  Q_PROPERTY(BatchRowsModel *chosenRows READ chosenRows CONSTANT)
  Q_PROPERTY(BatchExpansionTile *chosen READ chosen NOTIFY chosenChanged)
  // When the current rows were made (ms since the epoch): their staggered entrance counts from it.
  Q_PROPERTY(double rowsShownAt READ rowsShownAt NOTIFY batchesChanged)
  Q_PROPERTY(bool exportingPdf READ exportingPdf NOTIFY exportingPdfChanged)
  // What the export under way has received; its cancel() stops it.
  Q_PROPERTY(DownloadProgress *pdfProgress READ pdfProgress CONSTANT)
  // "Delete this batch?", asked before every delete.
  Q_PROPERTY(Confirmation *deleteQuestion READ deleteQuestion CONSTANT)
  // Finding a card by its user name across every batch, and a batch written out as CSV.
  Q_PROPERTY(CardSearch *search READ search CONSTANT)
  Q_PROPERTY(CardsCsvExport *csvExport READ csvExport CONSTANT)

public:
  explicit CardsTab(QObject *parent = nullptr);
  ~CardsTab() override;

  bool loading() const { return m_loading; }
  int batchCount() const { return int(m_batches.size()); }
  BatchRowsModel *rows() const { return m_rows; }
  BatchRowsModel *headerRows() const { return m_headerRows; }
  BatchRowsModel *chosenRows() const { return m_chosenRows; }
  BatchExpansionTile *chosen() const { return m_chosen; }
  double rowsShownAt() const { return m_rowsShownAt; }
  bool exportingPdf() const { return m_exportingPdf; }
  DownloadProgress *pdfProgress() const { return m_pdfProgress; }
  Confirmation *deleteQuestion() const { return m_deleteQuestion; }
  CardSearch *search() const { return m_search; }
  CardsCsvExport *csvExport() const { return m_csvExport; }
  const CardPageCache &pageCache() const { return m_pageCache; }
  BatchExpansionTile *tileAt(int index) const;
  void setPrinting(CardPrinting printing);

  Q_INVOKABLE void fetchBatches() { launch(_fetchBatches()); }
  // Asks first (deleteQuestion), then deletes.
  Q_INVOKABLE void deleteBatch(const QString &batchNumber) {
    launch(_confirmDeleteBatch(batchNumber));
  }
  // Makes a fresh generation form; the view shows it in a sheet and releases it once closed.
  Q_INVOKABLE GenerateCardsForm *showGenerateCardsSheet() { return _showGenerateCardsSheet(); }
  Q_INVOKABLE void releaseGenerateCardsForm(GenerateCardsForm *form);
  // The answer of the PDF options dialog, as typed; text that is not a whole number counts as
  // 3 columns or 10 rows. Needs no row: the list may have been made anew while the dialog was
  // open.
  Q_INVOKABLE void downloadPdf(const QString &batchNumber, const QString &columnsText,
                               const QString &rowsText);

  // Opens the batch of the search's result `row` at its card: expanded in the list, or beside it
  // on a wide window.
  Q_INVOKABLE void openFoundCard(int row) { launch(_openFoundCard(row)); }

  QCoro::Task<> _fetchBatches();
  QCoro::Task<> _openFoundCard(int row);
  QCoro::Task<> _confirmDeleteBatch(QString batchNumber);
  QCoro::Task<> _deleteBatch(QString batchNumber);
  GenerateCardsForm *_showGenerateCardsSheet();
  QCoro::Task<> _downloadPdf(QString batchNumber, qint64 columns, qint64 rows);

Q_SIGNALS:
  void loadingChanged();
  void batchesChanged();
  void exportingPdfChanged();
  void chosenChanged();
  // The card `cardIndex` of `tile` is listed and should be brought into view.
  void cardRevealed(BatchExpansionTile *tile, int cardIndex);

private:
  void followExpansion(BatchExpansionTile *tile);
  void setChosen(BatchExpansionTile *tile);
  void setLoading(bool value);
  void setExportingPdf(bool value);
  void rebuildTiles();

  bool m_loading = true;
  bool m_exportingPdf = false;
  double m_rowsShownAt = 0;
  QList<BatchRecord> m_batches;
  QList<BatchExpansionTile *> m_tiles;
  BatchRowsModel *m_rows;
  BatchRowsModel *m_headerRows;
  BatchRowsModel *m_chosenRows;
  BatchExpansionTile *m_chosen = nullptr;
  // The open batches, the one opened last at the end.
  QList<BatchExpansionTile *> m_opened;
  CardPrinting m_printing;
  DownloadProgress *m_pdfProgress;
  Confirmation *m_deleteQuestion;
  CardPageCache m_pageCache;
  CardSearch *m_search;
  CardsCsvExport *m_csvExport;
};
