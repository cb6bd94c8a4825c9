#pragma once

#include "core/records/card_record.h"
#include "screens/cards/batch_expansion_tile.h"
#include "screens/common/screen_backend.h"

#include <QList>
#include <QString>
#include <qcorotask.h>

// Prints a batch, or a range of it, on the connected thermal printer, card after card. Cards are
// fetched a page at a time as printing reaches them and the page before is let go, so a batch
// of any size costs one page of memory. Each card is handed on only once the printer has taken
// the one before; where the printer answers status requests, it is asked after every card.
// When the link breaks for good or the printer stops, printing pauses on the card that failed,
// and resuming prints that card again whole and goes on from there.
class CardsBatchPrinter : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString batchNumber READ batchNumber NOTIFY batchChanged)
  Q_PROPERTY(QString title READ title NOTIFY batchChanged)
  Q_PROPERTY(int batchSize READ batchSize NOTIFY batchChanged)
  Q_PROPERTY(State state READ state NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(int printed READ printed NOTIFY progressChanged)
  Q_PROPERTY(int total READ total NOTIFY progressChanged)
  // The card in hand (or the one to print again on resuming), counted from 1 in the batch.
  Q_PROPERTY(int position READ position NOTIFY progressChanged)
  Q_PROPERTY(QString pauseReason READ pauseReason NOTIFY stateChanged)

public:
  enum class State { Idle, Printing, Paused, Finished, Cancelled };
  Q_ENUM(State)

  explicit CardsBatchPrinter(QObject *parent = nullptr);
  ~CardsBatchPrinter() override;

  QString batchNumber() const { return m_batchNumber; }
  QString title() const { return m_title; }
  int batchSize() const { return m_batchSize; }
  State state() const { return m_state; }
  bool busy() const { return m_state == State::Printing || m_state == State::Paused; }
  int printed() const { return m_printed; }
  int total() const { return m_last - m_first + 1; }
  int position() const { return m_position; }
  QString pauseReason() const { return m_pauseReason; }

  // The batch to print; ignored while busy.
  Q_INVOKABLE void setBatch(BatchExpansionTile *tile);
  void setBatch(QString batchNumber, QString serviceName, int batchSize);
  // Cards first to last, counted from 1 as the batch lists them, as typed: text that is not a
  // number gives the whole batch's bound.
  Q_INVOKABLE void start(const QString &firstText, const QString &lastText);
  Q_INVOKABLE void resume();
  // Stops after the card in hand (it cannot be called back from the printer).
  Q_INVOKABLE void cancel();
  // Back to choosing a range once finished or cancelled.
  Q_INVOKABLE void reset();

  QCoro::Task<> _run();

Q_SIGNALS:
  void batchChanged();
  void stateChanged();
  void progressChanged();
  // One card's outcome, from the printer component.
  void cardSettled();

private:
  enum class Fetch { Ready, End, Failed };
  // Makes sure the page in hand holds m_position, fetching the pages before it as needed.
  QCoro::Task<Fetch> pageFor(int position);
  // True when the card reached the printer whole; otherwise the reason.
  QCoro::Task<QString> printOne(const CardRecord &card);
  void setState(State state, const QString &reason = {});

  QString m_batchNumber;
  QString m_serviceName;
  QString m_title;
  int m_batchSize = 0;
  State m_state = State::Idle;
  QString m_pauseReason;
  int m_first = 1;
  int m_last = 0;
  int m_position = 1;
  int m_printed = 0;
  bool m_cancelRequested = false;
  bool m_running = false;
  // Status requests: asked until the printer shows that it never answers them.
  bool m_statusAnswered = false;
  bool m_statusUnanswered = false;

  QList<CardRecord> m_page;
  int m_pageStart = 1;     // position of m_page's first card
  qint64 m_pageNumber = 0; // 0: none fetched yet
  bool m_hasNextPage = true;

  quint64 m_waitingFor = 0;
  std::optional<QString> m_outcome;
};
