/*
 * Writes one batch to a CSV file the user picks, a page at a time. The coroutine asks for the
 * path, writes the byte order mark and the headings, then adds one chunk per page until the
 * service reports no further page. Values pass through field, which escapes them, and row, which
 * joins them. QSaveFile puts the file in place only on commit, so a failure or a cancel leaves an
 * earlier file of that name as it was. m_busy covers the whole job, m_running only the part after
 * the dialog.
 */
#include "screens/cards/cards_csv_export.h"

#include "core/api_service.h"
#include "core/records/card_page.h"
#include "screens/cards/batch_expansion_tile.h"
#include "screens/common/bidi_text.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace {
// Lets spreadsheet programs recognise the text as UTF-8, which the Arabic headings need.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Spreadsheet programs may take a cell that begins with one of these characters as a formula or
// strip the leading blank and then do so.
bool startsLikeFormula(const QString &value) {
  if (value.isEmpty())
    return false;
  switch (value.front().unicode()) {
  case '=':
  case '+':
  case '-':
  case '@':
  case '\t':
  case '\r':
    return true;
  default:
    return false;
  }
}
} // namespace

CardsCsvExport::CardsCsvExport(QObject *parent)
    : ScreenBackend(parent), m_progress(new DownloadProgress(this)) {}

void CardsCsvExport::setRunning(bool value) {
  if (m_running == value)
    return;
  m_running = value;
  Q_EMIT runningChanged();
}

// The value a"b becomes "a""b", and =1+2 becomes "'=1+2", where the apostrophe keeps it as text. A
// plain value is written without quotes.
QByteArray CardsCsvExport::field(const QString &value) {
  const bool formula = startsLikeFormula(value);
  const QString text = formula ? QLatin1Char('\'') + value : value;
  const bool quoted = formula || text.contains(QLatin1Char(',')) ||
                      text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
                      text.contains(QLatin1Char('\r'));
  QByteArray bytes = text.toUtf8();
  if (!quoted)
    return bytes;
  bytes.replace('"', "\"\"");
  return '"' + bytes + '"';
}

QByteArray CardsCsvExport::row(const QStringList &values) {
  QByteArray line;
  for (qsizetype i = 0; i < values.size(); ++i) {
    if (i > 0)
      line += ',';
    line += field(values.at(i));
  }
  return line + "\r\n";
}

QByteArray CardsCsvExport::headerRow() const {
  return row({tr("اسم المستخدم"), tr("كلمة المرور"), tr("الحالة"), tr("الباقة"), tr("الراوتر"),
              tr("رقم المجموعة"), tr("تاريخ الإنشاء")});
}

// The values must stay in the order of headerRow, which names the columns.
QByteArray CardsCsvExport::cardRow(const CardRecord &card, const BatchRecord &batch) {
  return row({card.username, card.password, card.status.toUpper(),
              batch.serviceName.value_or(QString()), batch.routerName.value_or(QString()),
              batch.batchNumber, batch.createdAtText()});
}

void CardsCsvExport::exportTile(BatchExpansionTile *tile) {
  if (tile)
    launch(_exportBatch(tile->batch()));
}

// The batch is taken by value, because the tile may go away while the dialog or a request is open.
QCoro::Task<> CardsCsvExport::_exportBatch(BatchRecord batch) {
  QPointer<CardsCsvExport> self(this);
  // Also refuses a second export while the file dialog is open, when running is still false.
  if (m_busy)
    co_return;
  PlatformServices *desktop = platform();
  if (!desktop)
    co_return;
  m_busy = true;
  // Resets the flags on every way out of the coroutine; a flag left set would block later exports.
  // The pointer is checked because the exporter may be gone by then.
  struct Idle {
    QPointer<CardsCsvExport> self;
    ~Idle() {
      if (self) {
        self->m_busy = false;
        self->setRunning(false);
      }
    }
  } idle{self};
  const QString suggested = QStringLiteral("Cards_") + batch.batchNumber + QStringLiteral(".csv");
  const std::optional<QString> chosen =
      co_await desktop->chooseSaveFile(suggested, QStringLiteral("CSV"), QStringLiteral("*.csv"));
  if (!self)
    co_return;
  if (!chosen)
    co_return;
  // The name "cards" becomes "cards.csv", while "cards.CSV" stays as it is.
  const QString target = chosen->endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
                             ? *chosen
                             : *chosen + QStringLiteral(".csv");

  m_progress->begin();
  setRunning(true);
  bool counted = false;
  const qint64 total = batch.cardsCount.toLongLong(&counted);
  // A count that is not a number, or not above zero, is reported as -1.
  m_progress->report(0, counted && total > 0 ? total : -1);

  QString failure;
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) {
    failure = file.errorString();
  } else {
    qint64 written = 0;
    // A failed write here skips the page loop, and its error text is picked up after the loop.
    bool whole = file.write(kByteOrderMark) == 3;
    whole = whole && file.write(headerRow()) >= 0;
    for (qint64 pageNumber = 1; whole; ++pageNumber) {
      const ApiResult result = co_await ApiService::getBatchCards(batch.batchNumber, pageNumber);
      if (!self)
        co_return; // the unfinished file goes with `file`
      // A cancel is noticed when the page under way comes back, before that page is written.
      if (m_progress->cancelled()) {
        file.cancelWriting();
        co_return;
      }
      if (!Results::isSuccess(result)) {
        failure = Results::message(result);
        break;
      }
      const CardPage page = CardPage::fromResult(result);
      QByteArray chunk;
      for (const CardRecord &card : page.cards)
        chunk += cardRow(card, batch);
      if (file.write(chunk) != chunk.size()) {
        failure = file.errorString();
        break;
      }
      written += page.cards.size();
      // If the batch announced 50 cards and 60 are written, the total turns to -1 instead of
      // falling behind the count.
      m_progress->report(written, counted && total >= written ? total : -1);
      if (!page.hasNextPage)
        break;
    }
    if (failure.isEmpty() && !whole)
      failure = file.errorString();
    // Only a successful commit leads to the saved signal and the success notice.
    if (failure.isEmpty() && !file.commit())
      failure = file.errorString();
    if (!failure.isEmpty())
      file.cancelWriting();
    else
      Q_EMIT saved(target);
    if (failure.isEmpty())
      notify(
          tr("تم حفظ %1 كرت في %2")
              .arg(QString::number(written), isolatedLeftToRight(QDir::toNativeSeparators(target))),
          NoticeCenter::Kind::Success, 6000);
  }
  // Done before the failure notice, since idle only runs when the coroutine ends.
  setRunning(false);
  if (!failure.isEmpty())
    notifyFailure(tr("فشل تصدير CSV: ") + failure);
}
