#pragma once

#include "core/printer/paired_printer.h"
#include "core/printer/print_command.h"
#include "core/printer/printer_link.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The thermal printer component: lists the printers it can reach (paired Bluetooth devices, USB
// printers, remembered network printers), holds the one connection that every caller shares,
// and prints cards over it, the same bytes whatever the link.
//
// Each card is encoded whole and written in one piece, so the commands of two cards never
// interleave, and cards go out in the order they were issued. A card stays queued until the
// link has taken all of its bytes; when the link breaks before that, the component reconnects
// once to the same device and sends the card again from its start. A card whose retry breaks
// too, and every card still queued when the reconnection fails, is dropped and logged as
// "Printing error: " and the reason; the connection then counts as lost. A link that takes no
// bytes for kStallTimeoutMs while some are waiting (a printer that answers nothing) counts as
// broken in the same way.
class ThermalPrinter : public QObject {
  Q_OBJECT

public:
  using LinkFactory = std::function<std::unique_ptr<PrinterLink>(const PairedPrinter &)>;
  using DeviceLister = std::function<QCoro::Task<QList<PairedPrinter>>()>;

  static ThermalPrinter &instance();

  // Paired devices from BlueZ, plus the virtual printer when it is switched on.
  QCoro::Task<QList<PairedPrinter>> pairedDevices();
  // Throws PrinterError with a readable reason; on success `device` is the connected printer.
  QCoro::Task<> connectTo(PairedPrinter device);
  // True also while a broken link is being mended, so that cards issued meanwhile wait for it.
  bool isConnected() const;
  // Queues a card; the number names it in cardTaken and cardLost.
  quint64 print(const PrintJob &job);
  // Connects again to the printer of the last connection (after it was lost).
  QCoro::Task<> reconnect();
  bool hasDevice() const { return m_device.address.has_value() || m_device.name.has_value(); }
  const PairedPrinter &device() const { return m_device; }

  // What a printer says of itself when asked with DLE EOT.
  struct Status {
    bool offline = false;
    bool coverOpen = false;
    bool paperOut = false;
    bool stopped() const { return offline || coverOpen || paperOut; }
  };
  // Asks the connected printer for its state, after everything queued so far. Nothing when the
  // link cannot carry an answer, breaks, or the printer says nothing within `timeoutMs` (many
  // printers never answer).
  QCoro::Task<std::optional<Status>> askStatus(int timeoutMs);
  static constexpr int kStatusTimeoutMs = 2000;
  // Whether the link in use can carry a status answer back.
  bool canAskStatus() const { return m_link && m_link->isOpen() && m_link->canRead(); }

  static constexpr int kStallTimeoutMs = 15000;

  // Cards not yet wholly taken by the link.
  int pendingCards() const { return int(m_cards.size()); }
  int dots() const { return m_dots; }

  // Seams for tests and tools.
  void setLinkFactory(LinkFactory factory) { m_factory = std::move(factory); }
  void setDeviceLister(DeviceLister lister) { m_lister = std::move(lister); }
  void setDots(int dots) { m_dots = dots; }
  void setStallTimeout(int ms) { m_stallTimer.setInterval(ms); }
  int stallTimeout() const { return m_stallTimer.interval(); }
  // Drops the connection and every queued card.
  void forget();

Q_SIGNALS:
  void connectionChanged(bool connected);
  // The link has taken every byte of the card.
  void cardTaken(quint64 card);
  // The card was dropped (after its one resend, or because the printer could not be reached
  // again): the reason is a person's.
  void cardLost(quint64 card, const QString &reason);
  // The printer's answer to a status request has grown.
  void answerReceived();

private:
  ThermalPrinter();

  struct Card {
    quint64 id = 0;
    QByteArray bytes;
    bool retried = false;
    qint64 end = -1; // offset in the current link's stream just past this card; -1 unsent
  };

  std::unique_ptr<PrinterLink> makeLink(const PairedPrinter &device) const;
  void attach(std::unique_ptr<PrinterLink> link);
  void detach();
  void sendPending();
  void onBytesWritten(qint64 count);
  // Runs the stall timer while bytes wait for the link, from their last progress.
  void watchProgress();
  void onBroken(const QString &reason);
  QCoro::Task<> heal(QString reason);
  void dropAll(const QString &reason);
  void dropFirst(const QString &reason);

  PairedPrinter m_device;
  std::unique_ptr<PrinterLink> m_link;
  QList<Card> m_cards;
  qint64 m_sent = 0;
  qint64 m_confirmed = 0;
  bool m_healing = false;
  // Changes whenever the connection is replaced, so a late reconnection can tell it is stale.
  quint64 m_generation = 0;
  quint64 m_attachments =
      0; // counts links attached, so that a replaced link's last words go unheard
  quint64 m_lastCard = 0;
  QByteArray m_answer;
  int m_dots;
  QTimer m_stallTimer;
  LinkFactory m_factory;
  DeviceLister m_lister;
};
