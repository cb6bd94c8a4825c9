/*
 * The notice is chosen together with the text, so a card without a password is announced as a user
 * name copy even when withPassword is true.
 */
#include "screens/cards/card_copy.h"

#include <QCoreApplication>

CardCopy CardCopy::of(const CardRecord &card, bool withPassword) {
  if (!withPassword || card.usernameOnly || card.password.isEmpty())
    return {card.username, QCoreApplication::translate("CardCopy", "تم نسخ اسم المستخدم")};
  return {card.username + QStringLiteral(" / ") + card.password,
          QCoreApplication::translate("CardCopy", "تم نسخ اسم المستخدم وكلمة المرور")};
}
