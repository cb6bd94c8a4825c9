#pragma once

#include "core/records/card_record.h"

#include <QString>

// What copying a card puts on the clipboard, and the notice that says so (never the password).
struct CardCopy {
  QString text;
  QString notice;

  // The user name alone, or "user name / password" (the user name alone for a card without one).
  static CardCopy of(const CardRecord &card, bool withPassword);
};
