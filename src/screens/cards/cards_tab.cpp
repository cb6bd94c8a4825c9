/*
 * Drives the cards tab: it fetches the batches, builds one tile for each and shows the same tiles
 * through three row models, namely the full list, the headers alone and the chosen batch.
 * rebuildTiles() is where tiles are replaced, so whatever holds a tile pointer is reset there
 * before the old ones are deleted. Opening and closing tiles decides which one is chosen. A
 * successful deletion and the generation form both lead back to a new fetch, while the PDF export
 * runs as a coroutine of its own with its own progress and cleanup.
 */
#include "screens/cards/cards_tab.h"

#include "core/api_service.h"
#include "core/printer_service.h"
#include "core/records/card_generation_request.h"
#include "screens/cards/cards_rows_model.h"
#include "screens/common/bidi_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QQmlEngine>
#include <QSaveFile>
#include <QTimer>

#include <stdexcept>

namespace {

constexpr qint64 kDefaultColumns = 3;
constexpr qint64 kDefaultRows = 10;

// Copies `source` over `target` so that an existing file is replaced whole or not at all.
void copyReplacing(const QString &source, const QString &target) {
  // Canonical paths see through links and relative parts. They are empty for a missing file, so
  // the target's existence is tested before the two are compared.
  const QFileInfo targetInfo(target);
  if (targetInfo.exists() &&
      targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
    return; // the operator picked the downloaded file itself
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly))
    throw std::runtime_error(in.errorString().toStdString());
  // Data goes to a temporary file that replaces the target in commit(). An exception before that
  // destroys `out` uncommitted and leaves an existing target as it was.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly))
    throw std::runtime_error(out.errorString().toStdString());
  while (!in.atEnd()) {
    // Reads at most 1 MiB (1 << 20 bytes) at a time, so memory use does not grow with the file. An
    // empty chunk with an error set is a failed read, not the end of the file.
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty() && in.error() != QFile::NoError)
      throw std::runtime_error(in.errorString().toStdString());
    if (out.write(chunk) != chunk.size())
      throw std::runtime_error(out.errorString().toStdString());
  }
  if (!out.commit())
    throw std::runtime_error(out.errorString().toStdString());
}

} // namespace

CardPrinting CardPrinting::thermal() {
  CardPrinting printing;
  // These lambdas are not coroutines: they pass on the service's task and capture nothing, so no
  // state of theirs has to survive a suspension.
  printing.isConnected = [] { return PrinterService::isConnected(); };
  printing.printCard = [](QString serviceName, QString username, QString password,
                          bool usernameOnly) {
    return PrinterService::printCard(std::move(serviceName), std::move(username),
                                     std::move(password), usernameOnly);
  };
  return printing;
}

CardsTab::CardsTab(QObject *parent)
    : ScreenBackend(parent), m_rows(new BatchRowsModel(this)),
      m_headerRows(new BatchRowsModel(this)), m_chosenRows(new BatchRowsModel(this)),
      m_printing(CardPrinting::thermal()), m_pdfProgress(new DownloadProgress(this)),
      m_deleteQuestion(new Confirmation(this)), m_search(new CardSearch(&m_pageCache, this)),
      m_csvExport(new CardsCsvExport(this)) {
  m_headerRows->setHeadersOnly(true);
  // Passes a changed notice target on to the children that exist by now; tiles built later take it
  // in rebuildTiles().
  connect(this, &ScreenBackend::noticesChanged, this, [this] {
    for (BatchExpansionTile *tile : std::as_const(m_tiles))
      tile->setNotices(notices());
    m_search->setNotices(notices());
    m_csvExport->setNotices(notices());
  });
}

CardsTab::~CardsTab() {
  // The models must not look at rows that are going away.
  m_rows->setTiles({});
  m_headerRows->setTiles({});
  m_chosenRows->setTiles({});
}

BatchExpansionTile *CardsTab::tileAt(int index) const {
  // An index outside the list gives a null pointer.
  return m_tiles.value(index);
}

void CardsTab::setPrinting(CardPrinting printing) {
  // Kept as well as passed on, because rebuildTiles() hands it to the tiles of later fetches.
  m_printing = std::move(printing);
  for (BatchExpansionTile *tile : std::as_const(m_tiles))
    tile->setPrinting(m_printing);
}

void CardsTab::setLoading(bool value) {
  if (m_loading == value)
    return;
  m_loading = value;
  Q_EMIT loadingChanged();
}

void CardsTab::setExportingPdf(bool value) {
  if (m_exportingPdf == value)
    return;
  m_exportingPdf = value;
  Q_EMIT exportingPdfChanged();
}

// Every fetch, failed or not, shows the list anew: collapsed rows without cards.
void CardsTab::rebuildTiles() {
  // The old tiles stay alive until the models have let go of them, since setTiles() still
  // disconnects from each one.
  const QList<BatchExpansionTile *> old = m_tiles;
  m_tiles.clear();
  for (const BatchRecord &batch : std::as_const(m_batches)) {
    auto *tile = new BatchExpansionTile(batch, this);
    tile->setNotices(notices());
    tile->setPrinting(m_printing);
    tile->setPageCache(&m_pageCache);
    connect(tile, &BatchExpansionTile::deleteRequested, this, &CardsTab::deleteBatch);
    connect(tile, &BatchExpansionTile::expandedChanged, this,
            [this, tile] { followExpansion(tile); });
    m_tiles.append(tile);
  }
  m_rowsShownAt = double(QDateTime::currentMSecsSinceEpoch());
  // m_opened and m_chosen point at the old tiles, so both are emptied before those are deleted.
  m_opened.clear();
  setChosen(nullptr);
  m_rows->setTiles(m_tiles);
  m_headerRows->setTiles(m_tiles);
  m_search->setBatches(m_batches);
  for (BatchExpansionTile *tile : old)
    tile->deleteLater();
  Q_EMIT batchesChanged();
}

// m_opened keeps the open tiles in the order they were opened, the latest last. Open A, then B,
// and B is chosen; close B and the choice returns to A. Calling this for a tile that is already
// open moves it to the end.
void CardsTab::followExpansion(BatchExpansionTile *tile) {
  m_opened.removeAll(tile);
  if (tile->expanded())
    m_opened.append(tile);
  setChosen(m_opened.isEmpty() ? nullptr : m_opened.last());
}

// The early return spares the chosen list a full reset when the same tile is chosen again.
void CardsTab::setChosen(BatchExpansionTile *tile) {
  if (m_chosen == tile)
    return;
  m_chosen = tile;
  m_chosenRows->setTiles(tile ? QList<BatchExpansionTile *>{tile} : QList<BatchExpansionTile *>{});
  Q_EMIT chosenChanged();
}

// After a failed fetch m_batches keeps its earlier content, so the list is rebuilt from the
// batches known before. Loading ends only once the new rows are in place.
QCoro::Task<> CardsTab::_fetchBatches() {
  QPointer<CardsTab> self(this);
  setLoading(true);
  const ApiResult result = co_await ApiService::getBatches();
  if (!self)
    co_return;
  if (Results::isSuccess(result)) {
    m_batches = BatchRecord::listFrom(result);
  } else {
    notify(tr("فشل في جلب المجموعات: %1").arg(Results::message(result)));
  }
  rebuildTiles();
  setLoading(false);
}

QCoro::Task<> CardsTab::_openFoundCard(int row) {
  if (row < 0 || row >= m_search->results()->size())
    co_return;
  // Copied, because the search results may change while the card is being revealed.
  const FoundCard found = m_search->results()->at(row);
  BatchExpansionTile *tile = nullptr;
  for (BatchExpansionTile *each : std::as_const(m_tiles))
    if (each->batchNumber() == found.batch.batchNumber)
      tile = each;
  if (!tile)
    co_return; // the list was read anew without this batch
  // The list may be rebuilt during the wait below, which deletes this tile and clears the pointer.
  // Tiles are children of the tab, so a null pointer also covers a tab that has gone.
  QPointer<BatchExpansionTile> shown(tile);
  // Opened last, so a wide window shows it beside the list.
  if (tile->expanded())
    followExpansion(tile);
  const bool listed = co_await tile->_reveal(found.indexInBatch);
  if (!shown)
    co_return;
  if (listed)
    Q_EMIT cardRevealed(tile, found.indexInBatch);
  else
    notify(tr("تعذرت قراءة المجموعة %1").arg(found.batch.batchNumber), NoticeCenter::Kind::Warning);
}

QCoro::Task<> CardsTab::_confirmDeleteBatch(QString batchNumber) {
  QPointer<CardsTab> self(this);
  // An answer other than Yes leaves the batch alone.
  const Confirmation::Answer answer = co_await m_deleteQuestion->ask();
  if (!self || answer != Confirmation::Answer::Yes)
    co_return;
  co_await _deleteBatch(std::move(batchNumber));
}

QCoro::Task<> CardsTab::_deleteBatch(QString batchNumber) {
  QPointer<CardsTab> self(this);
  const ApiResult result = co_await ApiService::deleteBatch(batchNumber);
  if (!self)
    co_return;
  if (Results::isSuccess(result)) {
    notify(tr("تم الحذف بنجاح"), NoticeCenter::Kind::Success);
    // The row disappears through a new fetch and not by removing the tile here; after a failed
    // deletion the list stays untouched.
    fetchBatches();
  } else {
    notifyFailure(tr("فشل الحذف: %1").arg(Results::message(result)));
  }
}

GenerateCardsForm *CardsTab::_showGenerateCardsSheet() {
  QPointer<CardsTab> self(this);
  // The refresh belongs to the tab: it still runs when the sheet is long gone.
  auto *form = new GenerateCardsForm(
      [self] {
        if (self)
          self->fetchBatches();
      },
      this);
  form->setNotices(notices());
  // Handed to the view, which releases it when the sheet closes; never the script engine's.
  QQmlEngine::setObjectOwnership(form, QQmlEngine::CppOwnership);
  connect(form, &GenerateCardsForm::closeRequested, this, [this](bool accepted) {
    if (accepted)
      notify(tr("تم البدء في إنشاء المجموعات بنجاح.."), NoticeCenter::Kind::Success);
  });
  // Started once the form has its notices, its ownership and its connection.
  form->fetchDependencies();
  return form;
}

// Accepts only a form that this tab created and still owns; null or a foreign object is ignored.
// The deletion waits for the event loop, so a call from the form's own view can finish first.
void CardsTab::releaseGenerateCardsForm(GenerateCardsForm *form) {
  if (form && form->parent() == this)
    form->deleteLater();
}

void CardsTab::downloadPdf(const QString &batchNumber, const QString &columnsText,
                           const QString &rowsText) {
  launch(_downloadPdf(batchNumber, readWholeNumber(columnsText, kDefaultColumns),
                      readWholeNumber(rowsText, kDefaultRows)));
}

QCoro::Task<> CardsTab::_downloadPdf(QString batchNumber, qint64 columns, qint64 rows) {
  QPointer<CardsTab> self(this);
  // Only one export downloads at a time; a second request during the download is dropped.
  if (m_exportingPdf)
    co_return;
  const std::optional<QString> token = co_await ApiService::getToken();
  if (!self || !token || token->isEmpty())
    co_return;

  const QString address = ApiService::pdfUrl(batchNumber, *token, columns, rows);
  if (address.isEmpty()) {
    notifyFailure(tr("فشل التحميل: %1").arg(QStringLiteral("Invalid batch number")));
    co_return;
  }
  const QString fileName = QStringLiteral("Cards_") + batchNumber + QStringLiteral(".pdf");
  m_pdfProgress->begin();
  setExportingPdf(true);
  QString error;
  // The sheet holds the cards' passwords: the downloaded file goes once it is copied, once the
  // save is cancelled, and on any failure.
  QString downloaded;
  struct Discard {
    const QString &path;
    // Set when the saved file is the downloaded file itself, which the guard must then leave in
    // place.
    QString kept;
    ~Discard() {
      if (!path.isEmpty() && path != kept)
        ApiService::discardDownload(path);
    }
  } discard{downloaded, {}};
  try {
    downloaded = co_await ApiService::downloadFile(address, fileName, m_pdfProgress);
    if (!self)
      co_return;
    // Reset before the save dialog opens, so the exporting state covers the download alone.
    setExportingPdf(false);
    const QString filterName = QStringLiteral("PDF Document");
    const QString pattern = QStringLiteral("*.pdf");
    // Without platform services the exception reaches the handler below and is told as a failed
    // download.
    PlatformServices *desktop = platform();
    if (!desktop)
      throw std::runtime_error("No save dialog is available");
    const std::optional<QString> target =
        co_await desktop->chooseSaveFile(fileName, filterName, pattern);
    if (!self || !target)
      co_return;
    // A name typed without its ending still makes a PDF file that opens as one.
    const QString saved = target->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                              ? *target
                              : *target + QStringLiteral(".pdf");
    // Throws when the copy fails, so the lines after it can rely on a complete file under `saved`.
    copyReplacing(downloaded, saved);
    // Both files exist here, so equal canonical paths mean one and the same file. Without this
    // check the guard would delete what the operator has just saved.
    if (QFileInfo(saved).canonicalFilePath() == QFileInfo(downloaded).canonicalFilePath())
      discard.kept = downloaded;
    // The sheet is saved at this point; a missing viewer is no failure of the export.
    if (!platform() || !platform()->openFile(saved))
      //: The PDF was saved to the folder named by %1, but no program here opens PDF files.
      notify(tr("تم حفظ الملف في %1، ولا يوجد برنامج لفتحه.")
                 .arg(isolatedLeftToRight(QDir::toNativeSeparators(saved))),
             NoticeCenter::Kind::Warning, 8000);
    co_return;
  } catch (const DownloadCancelled &) {
    // The operator stopped it: nothing to tell.
  } catch (const std::exception &failure) {
    error = QString::fromUtf8(failure.what());
  } catch (...) {
    error = QStringLiteral("Unknown error");
  }
  // Reached after a cancel or a failure; a successful export has returned above.
  if (!self)
    co_return;
  setExportingPdf(false);
  // Tests for null, not for empty: a cancel leaves `error` null and silent, while an exception
  // with an empty message is still reported.
  if (!error.isNull()) {
    notifyFailure(tr("فشل التحميل: %1").arg(error));
  }
}
