#pragma once

#include <QChar>
#include <QString>

// Text of its own direction inside an Arabic sentence, set apart between isolates so that its
// slashes, dots and brackets stay where they belong instead of moving to the sentence's ends.

// A path or an address, which always reads left to right (LEFT-TO-RIGHT ISOLATE).
inline QString isolatedLeftToRight(const QString &text) {
  return QChar(0x2066) + text + QChar(0x2069);
}

// A name that may be Latin or Arabic: its first strong letter decides (FIRST STRONG ISOLATE).
inline QString isolated(const QString &text) {
  return QChar(0x2068) + text + QChar(0x2069);
}
