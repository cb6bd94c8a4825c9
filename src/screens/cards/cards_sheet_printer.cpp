/*
 * Downloads a batch's sheet as a PDF and sends it to a CUPS queue, or copies it to a file when the
 * dialog asks for that. One coroutine carries the whole run: token, address, queue count,
 * download, page count, dialog, submission. The calls that talk to CUPS run on worker threads and
 * touch no member, while notices and state changes stay in the coroutine. After each wait a
 * QPointer tells whether the object still exists, and a local guard removes the downloaded file on
 * each way out.
 */
#include "screens/cards/cards_sheet_printer.h"

#include "app/qt_translations.h"
#include "core/api_service.h"
#include "core/await_signal.h"
#include "core/logging.h"

#include <QFile>
#include <QLibrary>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QtConcurrent>
#include <qcorofuture.h>

#include <cups/cups.h>

namespace {
constexpr qint64 kDefaultColumns = 3;
constexpr qint64 kDefaultRows = 10;

// Surrounding blanks are ignored; empty, fractional or overflowing text gives the fallback. " 4 "
// is read as 4 and "3.5" falls back, while zero and negative numbers pass through.
qint64 readWholeNumber(const QString &text, qint64 fallback) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? value : fallback;
}

// The printing system's library is opened when the first sheet is sent, not at start-up: it
// brings a dozen libraries of its own (TLS, Kerberos, service discovery) that every start would
// otherwise load and link before the first frame.
struct CupsCalls {
  // decltype takes each signature from the CUPS header without calling or linking to the function.
  decltype(&cupsAddOption) addOption = nullptr;
  decltype(&cupsPrintFile2) printFile = nullptr;
  decltype(&cupsFreeOptions) freeOptions = nullptr;
  decltype(&cupsLastErrorString) lastError = nullptr;
  decltype(&cupsGetDests2) getDests = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  bool ready() const {
    return addOption && printFile && freeOptions && lastError && getDests && freeDests;
  }
};

// The static is filled once, even when two worker threads arrive together. A failed load is
// remembered too, so ready() then stays false for the rest of the run.
const CupsCalls &cups() {
  static const CupsCalls calls = [] {
    CupsCalls found;
    // The 2 asks for major version 2 of the library. QLibrary does not unload when it is
    // destroyed, so the resolved pointers outlive this local.
    QLibrary library(QStringLiteral("cups"), 2);
    if (!library.load()) {
      qCWarning(lcPrinter) << "The printing system's library did not load:"
                           << library.errorString();
      return found;
    }
    found.addOption = reinterpret_cast<decltype(found.addOption)>(library.resolve("cupsAddOption"));
    found.printFile =
        reinterpret_cast<decltype(found.printFile)>(library.resolve("cupsPrintFile2"));
    found.freeOptions =
        reinterpret_cast<decltype(found.freeOptions)>(library.resolve("cupsFreeOptions"));
    found.lastError =
        reinterpret_cast<decltype(found.lastError)>(library.resolve("cupsLastErrorString"));
    found.getDests = reinterpret_cast<decltype(found.getDests)>(library.resolve("cupsGetDests2"));
    found.freeDests = reinterpret_cast<decltype(found.freeDests)>(library.resolve("cupsFreeDests"));
    return found;
  }();
  return calls;
}

// Gives CUPS's page list: ranges 1 to 1 and 4 to 6 become "1,4-6". Without a page range the text
// is empty, and submit() then sends no such option.
QString rangesText(const QPrinter &printer) {
  if (printer.printRange() != QPrinter::PageRange)
    return {};
  QStringList parts;
  for (const QPageRanges::Range &range : printer.pageRanges().toRangeList())
    parts << (range.from == range.to ? QString::number(range.from)
                                     : QStringLiteral("%1-%2").arg(range.from).arg(range.to));
  return parts.join(u',');
}

// Serves as a marker as well as a message: submit() returns this very text, and _printSheet()
// compares against it to show a warning instead of a failure.
const QString kNoOfficePrinter =
    QStringLiteral("لا توجد طابعة مكتبية معرّفة على هذا الجهاز، الرجاء إضافة طابعة من إعدادات "
                   "الطباعة في النظام أولاً");
} // namespace

CardsSheetPrinter::CardsSheetPrinter(QObject *parent)
    : ScreenBackend(parent), m_chooser(&CardsSheetPrinter::systemDialog),
      m_progress(new DownloadProgress(this)) {}

void CardsSheetPrinter::setPreparing(bool value) {
  if (m_preparing == value)
    return;
  m_preparing = value;
  Q_EMIT preparingChanged();
}

void CardsSheetPrinter::printSheet(const QString &batchNumber, const QString &columnsText,
                                   const QString &rowsText) {
  launch(_printSheet(batchNumber, readWholeNumber(columnsText, kDefaultColumns),
                     readWholeNumber(rowsText, kDefaultRows)));
}

// The batch number is taken by value because the coroutine still reads it after it has been
// suspended, when a caller's reference could be gone.
QCoro::Task<> CardsSheetPrinter::_printSheet(QString batchNumber, qint64 columns, qint64 rows) {
  QPointer<CardsSheetPrinter> self(this);
  if (m_preparing || m_checking)
    co_return;
  // A missing or empty token ends the run without a notice.
  const std::optional<QString> token = co_await ApiService::getToken();
  if (!self || !token || token->isEmpty())
    co_return;
  const QString address = ApiService::pdfUrl(batchNumber, *token, columns, rows);
  if (address.isEmpty()) {
    notifyFailure(QStringLiteral("فشلت الطباعة: Invalid batch number"));
    co_return;
  }
  const QString title = QStringLiteral("Cards_") + batchNumber;
  // Without a queue the system's dialog would offer "Print" to nobody: say so before the sheet
  // is fetched at all.
  m_checking = true;
  // Asking CUPS can block, so it is done off the calling thread; m_checking turns away a second
  // request meanwhile. An unusable library also counts as 0 queues and leads to the same warning.
  const int printers = co_await QtConcurrent::run(&CardsSheetPrinter::officePrinterCount);
  if (!self)
    co_return;
  m_checking = false;
  if (printers == 0) {
    notify(kNoOfficePrinter, NoticeCenter::Kind::Warning);
    co_return;
  }
  m_progress->begin();
  setPreparing(true);
  QString error;
  bool sent = false;
  QString path;
  // The sheet holds the cards' passwords: CUPS has its own copy once the job is queued.
  struct Discard {
    // A reference, so the guard sees the path assigned after the download. It is declared after
    // `path` and therefore destroyed before it; an empty path means there is nothing to remove.
    const QString &path;
    ~Discard() {
      if (!path.isEmpty())
        ApiService::discardDownload(path);
    }
  } discard{path};
  try {
    path = co_await ApiService::downloadFile(address, title + QStringLiteral(".pdf"), m_progress);
    if (!self)
      co_return;
    // The preparing state covers the download, not the time the operator spends in the dialog.
    setPreparing(false);
    const int pages = pageCount(path);
    const std::optional<SheetPrintChoice> choice = co_await m_chooser(title, pages);
    if (!self || !choice)
      co_return;
    // Waiting here keeps the downloaded file in place until submit() has returned; the guard
    // removes it afterwards.
    error = co_await QtConcurrent::run(&CardsSheetPrinter::submit, path, title, *choice);
    sent = error.isEmpty();
  } catch (const DownloadCancelled &) {
    // The operator stopped it: nothing to tell.
  } catch (const std::exception &failure) {
    error = QString::fromUtf8(failure.what());
  }
  if (!self)
    co_return;
  // Already false after a finished download; this call resets it when the download failed or was
  // cancelled.
  setPreparing(false);
  if (sent)
    notify(QStringLiteral("تم إرسال الكروت إلى الطابعة ✅"), NoticeCenter::Kind::SuccessDark);
  else if (error == kNoOfficePrinter)
    notify(kNoOfficePrinter, NoticeCenter::Kind::Warning);
  else if (!error.isEmpty())
    notifyFailure(QStringLiteral("فشلت الطباعة: ") + error);
}

int CardsSheetPrinter::officePrinterCount() {
  const CupsCalls &calls = cups();
  if (!calls.ready())
    return 0;
  cups_dest_t *dests = nullptr;
  const int count = calls.getDests(CUPS_HTTP_DEFAULT, &dests);
  // The list is given back with the count it came with, as CUPS needs that number to free each
  // entry.
  calls.freeDests(count, dests);
  return count;
}

int CardsSheetPrinter::pageCount(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return 0;
  // The search runs over the raw bytes, and Latin-1 maps each byte to one character, so binary
  // parts do no harm. "/Type /Page/Parent" counts and "/Type /Pages" does not. Page objects inside
  // compressed streams are not seen; a result of 0 leaves the dialog without a page limit.
  const QByteArray bytes = file.readAll();
  // Leaves of the page tree; "/Type /Pages" nodes are not counted.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  int pages = 0;
  for (auto it = page.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next())
    ++pages;
  return pages;
}

QString CardsSheetPrinter::submit(const QString &path, const QString &title,
                                  const SheetPrintChoice &choice) {
  if (!choice.toFile.isEmpty()) {
    // QFile::copy refuses to overwrite, so an existing file has to go first.
    QFile::remove(choice.toFile);
    return QFile::copy(path, choice.toFile) ? QString()
                                            : QStringLiteral("Could not write ") + choice.toFile;
  }
  // The dialog's printer list was empty, or the operator cleared it.
  if (choice.printer.isEmpty())
    return kNoOfficePrinter;
  const CupsCalls &calls = cups();
  if (!calls.ready())
    return QStringLiteral("The printing system (CUPS) is not available");
  // addOption may move the array and returns its new length, so `options` and `count` are carried
  // from call to call and freed together.
  cups_option_t *options = nullptr;
  int count = 0;
  if (!choice.pageRanges.isEmpty())
    count = calls.addOption("page-ranges", choice.pageRanges.toUtf8().constData(), count, &options);
  if (choice.copies > 1)
    count =
        calls.addOption("copies", QByteArray::number(choice.copies).constData(), count, &options);
  const int job =
      calls.printFile(CUPS_HTTP_DEFAULT, choice.printer.toUtf8().constData(),
                      path.toLocal8Bit().constData(), title.toUtf8().constData(), count, options);
  calls.freeOptions(count, options);
  // CUPS numbers jobs from 1 and returns 0 for a failure. The options are freed before this test,
  // so both outcomes release them.
  if (job == 0)
    return QString::fromUtf8(calls.lastError());
  qCInfo(lcPrinter) << "Sheet sent to" << choice.printer << "as job" << job;
  return {};
}

QCoro::Task<std::optional<SheetPrintChoice>> CardsSheetPrinter::systemDialog(QString title,
                                                                             int pages) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  auto *dialog = new QPrintDialog(&printer);
  // The dialog must outlive its own closing, because it is awaited and then removed at the end of
  // this coroutine.
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  dialog->setWindowTitle(QStringLiteral("طباعة الكروت"));
  // Qt's texts speak the program's language (QtTranslations): right to left in Arabic.
  dialog->setLayoutDirection(QtTranslations::dialogDirection());
  dialog->setOptions(QAbstractPrintDialog::PrintPageRange |
                     QAbstractPrintDialog::PrintShowPageSize);
  if (pages > 0)
    dialog->setMinMax(1, pages);
  // open() returns at once, so the wait below suspends the coroutine instead of running a nested
  // event loop.
  dialog->open();
  // The operator's choice takes as long as it takes; a dialog that goes counts as cancelled.
  const auto result = co_await awaitSignal(dialog, &QDialog::finished, kUntilSenderGoes);
  // No result means that the dialog itself was destroyed, so it must not be touched again, not
  // even by deleteLater().
  if (!result)
    co_return std::nullopt;
  std::optional<SheetPrintChoice> choice;
  if (*result == QDialog::Accepted) {
    // "Print to file" is a queue of Qt's own, not of CUPS: that file is the sheet itself.
    const QString file =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // A non-empty file makes submit() ignore the queue, the page ranges and the copies.
    choice =
        SheetPrintChoice{printer.printerName(), rangesText(printer), printer.copyCount(), file};
  }
  dialog->deleteLater();
  co_return choice;
}
