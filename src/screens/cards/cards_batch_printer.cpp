/*
 * Prints a range of cards through one coroutine, _run, which ends at a pause and is launched anew
 * on resuming, picking up from the members. Each turn gets the card's page through pageFor, hands
 * the card to printOne, and moves m_position on only when that returns no reason to pause. The
 * printer's cardTaken and cardLost signals become m_outcome and cardSettled, which printOne waits
 * for. After a wait the coroutines check that the object still exists before touching its members.
 */
#include "screens/cards/cards_batch_printer.h"

#include "core/api_service.h"
#include "core/printer/thermal_printer.h"
#include "core/printer_service.h"
#include "core/records/card_page.h"
#include "screens/cards/cards_tab.h"
#include "screens/cards/printing_activity.h"

#include "core/await_signal.h"

#include <QPointer>

#include <chrono>

namespace {
constexpr int kPrinterNoticeMs = 4000;

// " 7 " gives 7; empty text, "abc" or a number too large for int gives the fallback.
int readBound(const QString &text, int fallback) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : fallback;
}

QString stoppedReason(const ThermalPrinter::Status &status) {
  // When paper and cover are both at fault, the paper is named; the last text covers any other
  // stop.
  if (status.paperOut)
    return CardsBatchPrinter::tr("نفد الورق من الطابعة. ضع لفة جديدة ثم اضغط استئناف.");
  if (status.coverOpen)
    return CardsBatchPrinter::tr("غطاء الطابعة مفتوح. أغلقه ثم اضغط استئناف.");
  return CardsBatchPrinter::tr("الطابعة متوقفة عن العمل. تحقق منها ثم اضغط استئناف.");
}

QString noAnswerReason() {
  return CardsBatchPrinter::tr("الطابعة لا تستجيب. تحقق منها ثم اضغط استئناف.");
}

QString brokenReason(const QString &detail) {
  QString text = CardsBatchPrinter::tr("انقطع الاتصال بالطابعة");
  if (!detail.isEmpty())
    text += QStringLiteral(" (%1)").arg(detail);
  return text;
}
} // namespace

CardsBatchPrinter::CardsBatchPrinter(QObject *parent) : ScreenBackend(parent) {
  ThermalPrinter &printer = ThermalPrinter::instance();
  connect(&printer, &ThermalPrinter::cardTaken, this, [this](quint64 card) {
    // Signals for other cards are passed over, and the first outcome of a card stands.
    if (card != m_waitingFor || m_outcome)
      return;
    // An empty text means the card was taken, a filled one says why it was lost, and no value
    // means no answer yet.
    m_outcome = QString();
    Q_EMIT cardSettled();
  });
  connect(&printer, &ThermalPrinter::cardLost, this, [this](quint64 card, const QString &reason) {
    if (card != m_waitingFor || m_outcome)
      return;
    m_outcome = brokenReason(reason);
    Q_EMIT cardSettled();
  });
}

// Gives back the count that setState added, or the activity would go on counting a printer that no
// longer exists.
CardsBatchPrinter::~CardsBatchPrinter() {
  if (busy())
    PrintingActivity::instance()->add(-1);
}

// Only a change of busy moves the shared count: Idle to Printing adds 1, Printing to Paused
// nothing, Paused to Cancelled takes 1 away.
void CardsBatchPrinter::setState(State state, const QString &reason) {
  const bool wasBusy = busy();
  m_state = state;
  m_pauseReason = state == State::Paused ? reason : QString();
  if (busy() != wasBusy)
    PrintingActivity::instance()->add(busy() ? 1 : -1);
  Q_EMIT stateChanged();
}

void CardsBatchPrinter::setBatch(BatchExpansionTile *tile) {
  if (!tile)
    return;
  const BatchRecord &batch = tile->batch();
  // The name printed on the cards, whose fixed words are the card layout's own in every language.
  setBatch(batch.batchNumber, batch.serviceName.value_or(QStringLiteral("كارت واي فاي")),
           batch.cardsCount.toInt());
  m_title = tile->title();
  Q_EMIT batchChanged();
}

void CardsBatchPrinter::setBatch(QString batchNumber, QString serviceName, int batchSize) {
  if (busy())
    return;
  m_batchNumber = std::move(batchNumber);
  m_serviceName = std::move(serviceName);
  m_title = m_serviceName;
  // A size of 0 stands for unknown, which start treats as a range without an upper end.
  m_batchSize = std::max(0, batchSize);
  reset();
  Q_EMIT batchChanged();
}

void CardsBatchPrinter::reset() {
  if (busy() || m_running)
    return;
  m_page.clear();
  m_pageStart = 1;
  m_pageNumber = 0;
  m_hasNextPage = true;
  m_printed = 0;
  m_first = 1;
  // With m_first at 1, total() gives the whole batch size: 50 - 1 + 1 = 50.
  m_last = m_batchSize;
  m_position = 1;
  m_cancelRequested = false;
  m_statusAnswered = false;
  m_statusUnanswered = false;
  setState(State::Idle);
  Q_EMIT progressChanged();
}

void CardsBatchPrinter::start(const QString &firstText, const QString &lastText) {
  if (busy() || m_running || m_batchNumber.isEmpty())
    return;
  if (!ThermalPrinter::instance().isConnected()) {
    notify(tr("الرجاء الاتصال بالطابعة أولاً من أيقونة الطباعة بالأعلى"), NoticeCenter::Kind::Info,
           kPrinterNoticeMs);
    return;
  }
  // Comes after the checks above, so a refused start leaves the last job's state and counts in
  // view.
  reset();
  // When the size is unknown, the end of the last page sets the real limit in _run.
  const int batchLast = m_batchSize > 0 ? m_batchSize : std::numeric_limits<int>::max();
  m_first = std::max(1, readBound(firstText, 1));
  // For a batch of 50, "0" to "80" becomes 1 to 50, while "30" to "20" is refused below.
  m_last = std::min(batchLast, readBound(lastText, batchLast));
  if (m_last < m_first) {
    notifyFailure(tr("نطاق الكروت غير صحيح"));
    // Without this, total() would read 20 - 30 + 1 = -9 for that refused range.
    m_last = m_batchSize;
    m_first = 1;
    Q_EMIT progressChanged();
    return;
  }
  m_position = m_first;
  Q_EMIT progressChanged();
  launch(_run());
}

void CardsBatchPrinter::resume() {
  if (m_state != State::Paused || m_running)
    return;
  launch(_run());
}

void CardsBatchPrinter::cancel() {
  // No coroutine runs during a pause, so the state is set here; while printing, only the flag is
  // raised and _run acts on it before the next card.
  if (m_state == State::Paused && !m_running) {
    setState(State::Cancelled);
    return;
  }
  if (m_state == State::Printing)
    m_cancelRequested = true;
}

QCoro::Task<> CardsBatchPrinter::_run() {
  QPointer<CardsBatchPrinter> self(this);
  m_running = true;
  m_cancelRequested = false;
  // Busy from before the reconnection on, so a second start or a change of batch is refused while
  // it lasts.
  setState(State::Printing);
  ThermalPrinter &printer = ThermalPrinter::instance();
  if (!printer.isConnected()) {
    // Resuming after the link was lost: the same printer again.
    QString failure;
    try {
      co_await printer.reconnect();
    } catch (const std::exception &error) {
      failure = QString::fromUtf8(error.what());
    }
    if (!self)
      co_return;
    if (!failure.isEmpty()) {
      m_running = false;
      setState(State::Paused, tr("فشل الاتصال: %1").arg(failure));
      co_return;
    }
  }
  QString pause;
  // A cancel during the reconnection is seen here too, before any card is sent.
  while (m_position <= m_last && !m_cancelRequested) {
    const Fetch fetch = co_await pageFor(m_position);
    if (!self)
      co_return;
    if (fetch == Fetch::Failed) {
      pause = tr("تعذر جلب الكروت من الخادم. تحقق من الاتصال ثم اضغط استئناف.");
      break;
    }
    if (fetch == Fetch::End) {
      // If 50 cards were announced and there are 48, position 49 finds the end and m_last becomes
      // 48; the position is then past the range and the job ends as Finished.
      m_last = m_position - 1; // the batch holds fewer cards than it said
      break;
    }
    // Positions are absolute: 53 on a page that starts at 51 is index 2. The copy lives in this
    // coroutine, so the reference printOne holds across its waits does not depend on m_page.
    const CardRecord card = m_page.at(m_position - m_pageStart);
    pause = co_await printOne(card);
    if (!self)
      co_return;
    if (!pause.isEmpty())
      break;
    ++m_printed;
    ++m_position;
    Q_EMIT progressChanged();
  }
  // Cleared before the state changes, so that a handler of stateChanged can already resume or
  // reset.
  m_running = false;
  Q_EMIT progressChanged();
  // A cancel that comes during the last card leaves the position past m_last, so the job counts as
  // finished.
  if (!pause.isEmpty())
    setState(State::Paused, pause);
  else if (m_position <= m_last)
    setState(State::Cancelled);
  else
    setState(State::Finished);
}

// With pages of 50, position 120 on a fresh job reads pages 1 to 3, and m_pageStart goes 1, 51,
// 101. It only moves forward; going back needs reset.
QCoro::Task<CardsBatchPrinter::Fetch> CardsBatchPrinter::pageFor(int position) {
  QPointer<CardsBatchPrinter> self(this);
  while (m_pageNumber == 0 || position >= m_pageStart + m_page.size()) {
    if (m_pageNumber > 0 && !m_hasNextPage)
      co_return Fetch::End;
    const qint64 next = m_pageNumber + 1;
    const ApiResult result = co_await ApiService::getBatchCards(m_batchNumber, next);
    if (!self)
      co_return Fetch::Failed;
    // The page members are still untouched here, so resuming asks for the same page again.
    if (!Results::isSuccess(result))
      co_return Fetch::Failed;
    CardPage page = CardPage::fromResult(result);
    // The page before is done with: only one is ever held.
    m_pageStart += int(m_page.size());
    m_page = std::move(page.cards);
    m_pageNumber = next;
    m_hasNextPage = page.hasNextPage;
  }
  co_return Fetch::Ready;
}

// An empty result means the card is done; any text pauses the job and the card is printed again on
// resuming.
QCoro::Task<QString> CardsBatchPrinter::printOne(const CardRecord &card) {
  QPointer<CardsBatchPrinter> self(this);
  ThermalPrinter &printer = ThermalPrinter::instance();
  if (!printer.isConnected())
    co_return brokenReason({});
  // Cleared before printing, so the outcome of the card before cannot count for this one.
  m_outcome.reset();
  m_waitingFor = printer.print(
      PrinterService::cardLayout(m_serviceName, card.username, card.password, card.usernameOnly));
  // The printer component settles every card within a stall, a reconnection (the slowest, over
  // Bluetooth, takes up to three stall times) and a second stall; past that the card's fate is
  // unknown, and printing pauses on it.
  const std::chrono::milliseconds limit(5 * printer.stallTimeout());
  if (!m_outcome)
    co_await awaitSignal(this, &CardsBatchPrinter::cardSettled, limit);
  if (!self)
    co_return QString();
  // From here on, a late signal for this card no longer matches.
  m_waitingFor = 0;
  if (!m_outcome)
    co_return noAnswerReason();
  if (!m_outcome->isEmpty())
    co_return *m_outcome;

  if (printer.canAskStatus() && !m_statusUnanswered) {
    const auto status = co_await printer.askStatus(ThermalPrinter::kStatusTimeoutMs);
    if (!self)
      co_return QString();
    if (status) {
      m_statusAnswered = true;
      // The card was taken, but a stopped printer may not have printed it, so it counts as failed.
      if (status->stopped())
        co_return stoppedReason(*status);
    } else if (m_statusAnswered) {
      // A printer that has answered before is expected to answer again, so its silence is a fault.
      // Silence from the start only ends the asking until the next reset.
      co_return printer.isConnected() ? noAnswerReason() : brokenReason({});
    } else {
      m_statusUnanswered = true; // this printer keeps its state to itself
    }
  }
  // A link that broke just after taking the card may have lost its last bytes on the way.
  if (!printer.isConnected())
    co_return brokenReason({});
  co_return QString();
}
