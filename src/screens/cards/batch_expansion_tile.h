#pragma once

#include "core/records/batch_record.h"
#include "core/records/card_record.h"
#include "screens/cards/card_page_cache.h"
#include "screens/cards/cards_printing.h"
#include "screens/common/screen_backend.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <qcorotask.h>

// One batch row: collapsed it names the batch; expanded it lists the batch's cards, fetched a
// page at a time, each printable on the thermal printer.
class BatchExpansionTile : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The cards tab makes its rows.")
  Q_PROPERTY(QString batchNumber READ batchNumber CONSTANT)
  Q_PROPERTY(QString title READ title NOTIFY textsChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY textsChanged)
  Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
  Q_PROPERTY(int cardCount READ cardCount NOTIFY cardsAppended)
  // The card a search opened this batch at; -1 for none.
  Q_PROPERTY(int revealedCard READ revealedCard NOTIFY revealedCardChanged)

public:
  explicit BatchExpansionTile(BatchRecord batch, QObject *parent = nullptr);

  const BatchRecord &batch() const { return m_batch; }
  QString batchNumber() const { return m_batch.batchNumber; }
  QString title() const;
  QString subtitle() const;
  bool expanded() const { return m_expanded; }
  bool loading() const { return m_loading; }
  bool hasMore() const { return m_hasMore; }
  qint64 nextPage() const { return m_nextPage; }
  int cardCount() const { return int(m_cards.size()); }
  const CardRecord &cardAt(int index) const { return m_cards.at(index); }
  void setPrinting(CardPrinting printing) { m_printing = std::move(printing); }
  // Pages read in this session: a page read here is kept there, and opening the batch at a card a
  // search found takes the pages from there.
  void setPageCache(CardPageCache *cache) { m_cache = cache; }
  int revealedCard() const { return m_revealedCard; }

  Q_INVOKABLE void toggleExpanded();
  Q_INVOKABLE void fetchCards() { launch(_fetchCards()); }
  Q_INVOKABLE void printCard(int index) { launch(_printCard(index)); }
  Q_INVOKABLE void requestDelete() { Q_EMIT deleteRequested(m_batch.batchNumber); }
  // The user name, or "user name / password", to the clipboard.
  Q_INVOKABLE void copyCard(int index, bool withPassword);
  Q_INVOKABLE bool hasPassword(int index) const {
    return index >= 0 && index < m_cards.size() && !m_cards.at(index).usernameOnly &&
           !m_cards.at(index).password.isEmpty();
  }
  // Opens the batch and reads its pages until the card `index` is listed, then marks it.
  QCoro::Task<bool> _reveal(int index);

  QCoro::Task<> _fetchCards();
  QCoro::Task<> _printCard(int index);

Q_SIGNALS:
  // Another language: title and subtitle read anew.
  void textsChanged();
  void expandedChanged();
  void loadingChanged();
  void hasMoreChanged();
  void cardsAppended(int first, int count);
  void deleteRequested(const QString &batchNumber);
  void revealedCardChanged();

private:
  void setLoading(bool value);
  void setHasMore(bool value);
  bool takeCachedPage();

  BatchRecord m_batch;
  CardPrinting m_printing;
  QList<CardRecord> m_cards;
  bool m_loading = false;
  bool m_hasMore = false;
  bool m_expanded = false;
  qint64 m_nextPage = 1;
  int m_revealedCard = -1;
  CardPageCache *m_cache = nullptr;
};
