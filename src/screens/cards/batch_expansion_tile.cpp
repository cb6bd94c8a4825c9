#include "screens/cards/batch_expansion_tile.h"

#include "core/api_service.h"
#include "core/app_language.h"
#include "core/await_signal.h"
#include "core/records/card_page.h"
#include "screens/cards/card_copy.h"

#include <QPointer>

namespace {
constexpr int kPrinterNoticeMs = 4000;
} // namespace

BatchExpansionTile::BatchExpansionTile(BatchRecord batch, QObject *parent)
    : ScreenBackend(parent), m_batch(std::move(batch)) {
  connect(AppLanguage::instance(), &AppLanguage::changed, this, &BatchExpansionTile::textsChanged);
}

QString BatchExpansionTile::title() const {
  //: A batch whose plan has no name: "plan".
  const QString plan = m_batch.serviceName.value_or(tr("باقة"));
  //: A batch whose router has no name: "router".
  const QString router = m_batch.routerName.value_or(tr("روتر"));
  return QStringLiteral("%1 [%2]").arg(plan, router);
}

QString BatchExpansionTile::subtitle() const {
  //: A batch: when it was made | how many cards | which router.
  return tr("%1 | %2 كرت | روتر: %3")
      .arg(m_batch.createdAtText(), m_batch.cardsCount,
           m_batch.routerName.value_or(QStringLiteral("N/A")));
}

void BatchExpansionTile::setLoading(bool value) {
  if (m_loading == value)
    return;
  m_loading = value;
  Q_EMIT loadingChanged();
}

void BatchExpansionTile::setHasMore(bool value) {
  if (m_hasMore == value)
    return;
  m_hasMore = value;
  Q_EMIT hasMoreChanged();
}

void BatchExpansionTile::toggleExpanded() {
  m_expanded = !m_expanded;
  Q_EMIT expandedChanged();
  // Cards already fetched are kept when the row closes, so reopening it costs no request. If the
  // first page failed, reopening asks for it again.
  if (m_expanded && m_cards.isEmpty())
    fetchCards();
}

QCoro::Task<> BatchExpansionTile::_fetchCards() {
  if (m_loading)
    co_return;
  QPointer<BatchExpansionTile> self(this);
  setLoading(true);
  const ApiResult result = co_await ApiService::getBatchCards(m_batch.batchNumber, m_nextPage);
  if (!self)
    co_return;
  // A failed page changes nothing but the flag: the next press asks for the same page again.
  if (Results::isSuccess(result)) {
    const CardPage page = CardPage::fromResult(result);
    if (m_cache)
      m_cache->insert(m_batch.batchNumber, m_nextPage, page);
    if (!page.cards.isEmpty()) {
      const int first = int(m_cards.size());
      m_cards.append(page.cards);
      Q_EMIT cardsAppended(first, int(page.cards.size()));
    }
    setHasMore(page.hasNextPage);
    ++m_nextPage;
  }
  setLoading(false);
}

QCoro::Task<> BatchExpansionTile::_printCard(int index) {
  if (index < 0 || index >= m_cards.size() || !m_printing.isConnected || !m_printing.printCard)
    co_return;
  QPointer<BatchExpansionTile> self(this);
  const CardRecord card = m_cards.at(index);
  // Printed on the card, whose fixed words are the card layout's own in every language.
  const QString serviceName = m_batch.serviceName.value_or(QStringLiteral("كارت واي فاي"));
  const auto print = m_printing.printCard;
  const std::optional<bool> connected = co_await m_printing.isConnected();
  if (!self)
    co_return;
  if (connected != true) {
    notify(tr("الرجاء الاتصال بالطابعة أولاً من أيقونة الطباعة بالأعلى"), NoticeCenter::Kind::Info,
           kPrinterNoticeMs);
    co_return;
  }
  co_await print(serviceName, card.username, card.password, card.usernameOnly);
}

// Opening the batch at a card a search found shows the pages that search read; opening it by
// hand asks the server, so that statuses are as they are now.
bool BatchExpansionTile::takeCachedPage() {
  const CardPage *cached = m_cache ? m_cache->find(m_batch.batchNumber, m_nextPage) : nullptr;
  if (!cached)
    return false;
  const CardPage page = *cached;
  if (!page.cards.isEmpty()) {
    const int first = int(m_cards.size());
    m_cards.append(page.cards);
    Q_EMIT cardsAppended(first, int(page.cards.size()));
  }
  setHasMore(page.hasNextPage);
  ++m_nextPage;
  return true;
}

void BatchExpansionTile::copyCard(int index, bool withPassword) {
  PlatformServices *desktop = platform();
  if (index < 0 || index >= m_cards.size() || !desktop)
    return;
  const CardCopy copy = CardCopy::of(m_cards.at(index), withPassword);
  desktop->copyToClipboard(copy.text);
  notify(copy.notice, NoticeCenter::Kind::Success);
}

QCoro::Task<bool> BatchExpansionTile::_reveal(int index) {
  QPointer<BatchExpansionTile> self(this);
  if (!m_expanded) {
    m_expanded = true;
    Q_EMIT expandedChanged();
  }
  while (m_cards.size() <= index && (m_cards.isEmpty() || m_hasMore)) {
    while (m_loading) { // a page the operator asked for is on its way
      co_await awaitSignal(this, &BatchExpansionTile::loadingChanged, kUntilSenderGoes);
      if (!self)
        co_return false;
    }
    const int before = int(m_cards.size());
    const qint64 page = m_nextPage;
    if (!takeCachedPage())
      co_await _fetchCards();
    if (!self)
      co_return false;
    if (m_nextPage == page && int(m_cards.size()) == before)
      break; // the page could not be read
    if (int(m_cards.size()) == before && !m_hasMore)
      break;
  }
  if (index >= m_cards.size())
    co_return false;
  m_revealedCard = index;
  Q_EMIT revealedCardChanged();
  co_return true;
}
