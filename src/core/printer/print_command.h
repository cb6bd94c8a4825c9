#pragma once

#include <QList>
#include <QString>

// One command of a card as the printer component carries it out.
struct PrintCommand {
  enum class Kind { TextLine, EmptyLine, Cut };

  Kind kind = Kind::EmptyLine;
  QString text;
  int size = 0;      // 0 normal, 1 bold, 2 double height bold, 3 double width and height bold
  int alignment = 0; // 0 left, 1 centre, 2 right

  static PrintCommand textLine(const QString &text, int size, int alignment) {
    return {Kind::TextLine, text, size, alignment};
  }
  static PrintCommand emptyLine() { return {Kind::EmptyLine, {}, 0, 0}; }
  static PrintCommand cut() { return {Kind::Cut, {}, 0, 0}; }

  friend bool operator==(const PrintCommand &, const PrintCommand &) = default;
};

using PrintJob = QList<PrintCommand>;
