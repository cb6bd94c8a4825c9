/*
 * Reads one page of cards from an answer in which two "data" keys nest: the outer one holds the
 * page object, the inner one its array of cards.
 */
#include "core/records/card_page.h"

CardPage CardPage::fromResult(const ApiResult &result) {
  using json = nlohmann::ordered_json;
  CardPage page;
  if (!result.is_object())
    return page;
  const auto pageObject = result.find("data");
  if (pageObject == result.end() || !pageObject->is_object())
    return page;
  // A missing key and null both mean the last page. This is read independently of the cards, so a
  // page without a card array can still announce another.
  const auto next = pageObject->find("next_page_url");
  page.hasNextPage = next != pageObject->end() && !next->is_null();
  const auto cards = pageObject->find("data");
  if (cards != pageObject->end() && cards->is_array()) {
    page.cards.reserve(qsizetype(cards->size()));
    for (const json &card : *cards)
      page.cards.append(CardRecord::fromJson(card));
  }
  return page;
}
