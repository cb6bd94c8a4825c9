#pragma once

#include "core/api_result.h"
#include "core/records/card_record.h"

#include <QList>

// One page of a batch's cards: the "data" object of a batch cards answer.
struct CardPage {
  QList<CardRecord> cards;
  // The server names a further page; the client asks for it by number, never by this address.
  bool hasNextPage = false;

  // Reads result["data"]; a missing or malformed page is an empty last page.
  static CardPage fromResult(const ApiResult &result);
};
