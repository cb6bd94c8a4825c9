#pragma once

#include "core/records/card_page.h"

#include <QHash>
#include <QString>

#include <utility>

// The pages of cards read so far in this session, by batch and page number, so that a search or
// a batch opened again does not ask for them twice. It lives with the cards tab, in memory only:
// signing out drops the tab and with it every page.
class CardPageCache {
public:
  const CardPage *find(const QString &batchNumber, qint64 page) const {
    const auto found = m_pages.constFind({batchNumber, page});
    return found == m_pages.constEnd() ? nullptr : &*found;
  }
  void insert(const QString &batchNumber, qint64 page, CardPage cards) {
    m_pages.insert({batchNumber, page}, std::move(cards));
  }
  void clear() { m_pages.clear(); }
  qsizetype size() const { return m_pages.size(); }

private:
  QHash<std::pair<QString, qint64>, CardPage> m_pages;
};
