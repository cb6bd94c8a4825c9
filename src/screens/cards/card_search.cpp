/*
 * Runs a live search as up to four coroutines that share one cursor, m_next, over a sorted copy of
 * the batches and feed matches into the results model. Typing passes through setQuery and its
 * timer to search, which raises m_run and launches the readers. A reader compares its own run
 * number with m_run after its waits and leaves when they differ; stop, clear, a new search and an
 * exact match all end a run this way, without cancelling requests. Pages come from the cache or
 * the service, and a page that arrives after its run ended is still cached.
 */
#include "screens/cards/card_search.h"

#include "core/api_service.h"
#include "core/app_language.h"
#include "core/await_signal.h"
#include "screens/cards/card_copy.h"

#include <QPointer>

#include <algorithm>

CardSearch::CardSearch(CardPageCache *cache, QObject *parent)
    : ScreenBackend(parent), m_cache(cache), m_results(new CardSearchResults(this)) {
  m_typing.setSingleShot(true);
  m_typing.setInterval(kTypingPauseMs);
  connect(&m_typing, &QTimer::timeout, this, [this] { search(m_pending); });
  // The results model changes only by single inserts and by resets, so these two signals cover
  // every change of the count.
  connect(m_results, &QAbstractItemModel::rowsInserted, this, &CardSearch::resultCountChanged);
  connect(m_results, &QAbstractItemModel::modelReset, this, &CardSearch::resultCountChanged);
  // The progress line is ours: it reads again in the new language at once, not at the next batch.
  connect(AppLanguage::instance(), &AppLanguage::changed, this, &CardSearch::progressChanged);
}

// A run under way reads its own copy, m_order, so a new list counts only from the next search.
void CardSearch::setBatches(const QList<BatchRecord> &batches) {
  m_batches = batches;
}

QString CardSearch::progressText() const {
  const QString searched = QString::number(m_searched);
  const QString total = QString::number(m_order.size());
  if (m_running)
    return tr("جاري البحث: %1 من %2 مجموعة").arg(searched, total);
  if (m_stopped)
    return tr("توقف البحث: %1 من %2 مجموعة").arg(searched, total);
  if (m_foundExact)
    return tr("تم العثور على الكرت");
  // Also what is read before the first search and after clear, as 0 of 0.
  return tr("اكتمل البحث: %1 من %2 مجموعة").arg(searched, total);
}

void CardSearch::setRunning(bool value) {
  if (m_running == value)
    return;
  m_running = value;
  Q_EMIT runningChanged();
}

void CardSearch::setQuery(const QString &text) {
  const QString wanted = text.trimmed();
  if (wanted.isEmpty()) {
    clear();
    return;
  }
  m_pending = wanted;
  // Starting a running timer restarts it, so the search comes 300 ms after the last change, not
  // the first.
  m_typing.start();
}

void CardSearch::search(const QString &text) {
  m_typing.stop();
  const QString wanted = text.trimmed();
  if (wanted.isEmpty()) {
    clear();
    return;
  }
  // Readers of the earlier run still hold the old number and leave at their next check. Their
  // requests stay counted in m_inFlight, which is not reset here.
  const quint64 run = ++m_run;
  if (m_query != wanted) {
    m_query = wanted;
    Q_EMIT queryChanged();
  }
  m_results->clear();
  m_order = m_batches;
  // Batches with equal dates keep the order they were given in. The index in this list becomes
  // batchOrder, which sorts the results.
  std::stable_sort(m_order.begin(), m_order.end(), [](const BatchRecord &a, const BatchRecord &b) {
    return a.createdAt > b.createdAt;
  });
  m_next = 0;
  m_searched = 0;
  m_stopped = false;
  m_foundExact = false;
  const int walkers = std::min<int>(kMaxRequests, int(m_order.size()));
  if (walkers == 0) {
    setRunning(false);
    Q_EMIT progressChanged();
    Q_EMIT finished();
    return;
  }
  setRunning(true);
  Q_EMIT progressChanged();
  // A task runs at once up to its first wait, so with cached pages the first reader may end the
  // whole run inside this loop; the later ones then start with an outdated number and leave.
  for (int i = 0; i < walkers; ++i)
    launch(walk(run));
}

void CardSearch::stop() {
  if (!m_running)
    return;
  finish(m_run, true);
}

void CardSearch::clear() {
  m_typing.stop();
  // Without a new number, waiting readers would come back and fill the list again, and an empty
  // m_query matches every user name.
  ++m_run;
  m_reported.clear();
  m_results->clear();
  m_order.clear();
  m_searched = 0;
  m_stopped = false;
  m_foundExact = false;
  setRunning(false);
  if (!m_query.isEmpty()) {
    m_query.clear();
    Q_EMIT queryChanged();
  }
  Q_EMIT progressChanged();
}

// Works once per run: the first caller raises m_run, so a later call with the same number does
// nothing.
void CardSearch::finish(quint64 run, bool stoppedByOperator) {
  if (run != m_run || !m_running)
    return;
  ++m_run; // pages still on their way are cached, but no longer searched
  // Set before setRunning, because runningChanged also announces the stopped property.
  m_stopped = stoppedByOperator;
  setRunning(false);
  Q_EMIT progressChanged();
  Q_EMIT finished();
}

// For the query "ab1", the card "AB12" is added and the loop goes on, while "AB1" is added and
// ends it.
bool CardSearch::match(const CardPage &page, const BatchRecord &batch, int order, int firstIndex) {
  bool exact = false;
  for (int i = 0; i < page.cards.size(); ++i) {
    const CardRecord &card = page.cards.at(i);
    if (!card.username.contains(m_query, Qt::CaseInsensitive))
      continue;
    m_results->add({card, batch, order, firstIndex + i});
    if (card.username.compare(m_query, Qt::CaseInsensitive) == 0) {
      exact = true;
      break;
    }
  }
  return exact;
}

// One of the (at most four) readers of a run: takes the next batch not yet taken, reads its
// pages in order, and so on until none is left or the run is over.
QCoro::Task<> CardSearch::walk(quint64 run) {
  QPointer<CardSearch> self(this);
  while (run == m_run && m_next < m_order.size()) {
    // Taken and advanced with no wait in between, so two readers cannot get the same batch.
    const int order = m_next++;
    // A copy, since a new search or clear may replace m_order while this reader waits.
    const BatchRecord batch = m_order.at(order);
    bool unreadable = false;
    int firstIndex = 0;
    for (qint64 pageNumber = 1;; ++pageNumber) {
      CardPage page;
      if (const CardPage *cached = m_cache->find(batch.batchNumber, pageNumber)) {
        page = *cached;
      } else {
        // Requests of a run just replaced may still be out: they count against the four.
        while (m_inFlight >= kMaxRequests) {
          // One reply can wake several waiting readers, so the loop checks the count again before
          // taking the place.
          const auto freed = co_await awaitSignal(this, &CardSearch::requestDone, kUntilSenderGoes);
          if (!freed || !self)
            co_return;
          if (run != m_run)
            co_return;
        }
        ++m_inFlight;
        m_mostInFlight = std::max(m_mostInFlight, m_inFlight);
        const ApiResult result = co_await ApiService::getBatchCards(batch.batchNumber, pageNumber);
        if (!self)
          co_return;
        // Lowered before the signal, so that a woken reader finds the place free, and before the
        // run check, so that replies to an ended run free theirs too.
        --m_inFlight;
        Q_EMIT requestDone();
        if (!Results::isSuccess(result)) {
          unreadable = true;
          break;
        }
        page = CardPage::fromResult(result);
        m_cache->insert(batch.batchNumber, pageNumber, page);
      }
      if (run != m_run)
        co_return;
      if (match(page, batch, order, firstIndex)) {
        m_foundExact = true;
        finish(run, false);
        co_return;
      }
      // After two pages of 50 cards, the third page's first card has index 100.
      firstIndex += int(page.cards.size());
      if (!page.hasNextPage)
        break;
    }
    if (run != m_run)
      co_return;
    if (unreadable && !m_reported.contains(batch.batchNumber)) {
      m_reported.insert(batch.batchNumber);
      notify(tr("تعذرت قراءة المجموعة %1").arg(batch.batchNumber), NoticeCenter::Kind::Warning);
    }
    // An unreadable batch counts as well; otherwise m_searched would never reach the total and the
    // run would not end.
    ++m_searched;
    Q_EMIT progressChanged();
  }
  // A reader that runs out of batches while others still read leaves quietly; the one that
  // completes the last batch ends the run.
  if (run == m_run && m_searched == m_order.size())
    finish(run, false);
}

void CardSearch::copyResult(int row, bool withPassword) {
  if (row < 0 || row >= m_results->size())
    return;
  PlatformServices *desktop = platform();
  if (!desktop)
    return;
  const CardCopy copy = CardCopy::of(m_results->at(row).card, withPassword);
  desktop->copyToClipboard(copy.text);
  notify(copy.notice, NoticeCenter::Kind::Success);
}
