#pragma once

#include "core/records/batch_record.h"
#include "screens/cards/card_page_cache.h"
#include "screens/cards/card_search_results.h"
#include "screens/common/screen_backend.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>
#include <qcorotask.h>

// Finds cards by their user name, or part of it, across every batch of the account: batches
// newest first, each read page by page through the batch cards request, at most four requests
// at a time, pages read before in this session taken from the cache. Matches show as they are
// found; a user name typed in full stops at its card. A batch whose page cannot be read is
// reported once while the field keeps its text, and the search goes on with the others.
class CardSearch : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The cards tab makes its search.")
  Q_PROPERTY(QString query READ query NOTIFY queryChanged)
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)
  // Stopped by the operator before every batch was read.
  Q_PROPERTY(bool stopped READ stopped NOTIFY runningChanged)
  Q_PROPERTY(int searchedBatches READ searchedBatches NOTIFY progressChanged)
  Q_PROPERTY(int totalBatches READ totalBatches NOTIFY progressChanged)
  // "n of N batches", or what the search ended with.
  Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
  Q_PROPERTY(CardSearchResults *results READ results CONSTANT)
  Q_PROPERTY(int resultCount READ resultCount NOTIFY resultCountChanged)

public:
  static constexpr int kMaxRequests = 4;
  static constexpr int kTypingPauseMs = 300;

  CardSearch(CardPageCache *cache, QObject *parent = nullptr);

  QString query() const { return m_query; }
  bool running() const { return m_running; }
  bool stopped() const { return m_stopped; }
  int searchedBatches() const { return m_searched; }
  int totalBatches() const { return int(m_order.size()); }
  QString progressText() const;
  CardSearchResults *results() const { return m_results; }
  int resultCount() const { return m_results->size(); }
  int requestsInFlight() const { return m_inFlight; }
  int mostRequestsInFlight() const { return m_mostInFlight; }

  // The batches to search, as the tab last read them.
  void setBatches(const QList<BatchRecord> &batches);

  // As the operator types: the search starts once typing pauses; empty text clears it.
  Q_INVOKABLE void setQuery(const QString &text);
  // Starts at once (Enter, or a test).
  Q_INVOKABLE void search(const QString &text);
  Q_INVOKABLE void stop();
  Q_INVOKABLE void clear();
  Q_INVOKABLE void copyResult(int row, bool withPassword);

Q_SIGNALS:
  void queryChanged();
  void runningChanged();
  void progressChanged();
  void resultCountChanged();
  // Every batch was read, or the card named in full was found, or the operator stopped it.
  void finished();
  // A page request came back: a reader waiting for its turn may go.
  void requestDone();

private:
  QCoro::Task<> walk(quint64 run);
  // Looks through one page; true when it held the card named in full.
  bool match(const CardPage &page, const BatchRecord &batch, int order, int firstIndex);
  void finish(quint64 run, bool stoppedByOperator);
  void setRunning(bool value);

  CardPageCache *m_cache;
  CardSearchResults *m_results;
  QTimer m_typing;
  QList<BatchRecord> m_batches;
  QList<BatchRecord> m_order; // the batches of the run under way, newest first
  QString m_query;
  QString m_pending;
  quint64 m_run = 0;
  int m_next = 0; // the next batch to take up
  int m_searched = 0;
  int m_walkers = 0;
  int m_inFlight = 0;
  int m_mostInFlight = 0;
  bool m_running = false;
  bool m_stopped = false;
  bool m_foundExact = false;
  // Batches already reported unreadable since the field was last cleared.
  QSet<QString> m_reported;
};
