#include "core/printer/rfcomm_link.h"

#include "core/await_signal.h"
#include "core/logging.h"
#include "core/printer/bluez_devices.h"

#include <QBluetoothAddress>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
#include <QTimer>

#include <memory>

namespace {
// Builds the sentence that PrinterError or broken() carries. Errors without a case of their own
// share the general text, so the detail "Host is down" gives "The printer cannot be reached (Host
// is down)".
QString reasonFor(QBluetoothSocket::SocketError error, const QString &detail) {
  QString reason;
  switch (error) {
  case QBluetoothSocket::SocketError::HostNotFoundError:
    reason = QStringLiteral("The printer was not found; is it switched on and in range?");
    break;
  case QBluetoothSocket::SocketError::ServiceNotFoundError:
    reason = QStringLiteral("The printer offers no serial port service");
    break;
  case QBluetoothSocket::SocketError::UnsupportedProtocolError:
    reason = QStringLiteral("Bluetooth is not available on this computer");
    break;
  case QBluetoothSocket::SocketError::RemoteHostClosedError:
    reason = QStringLiteral("The printer closed the connection");
    break;
  case QBluetoothSocket::SocketError::MissingPermissionsError:
    reason = QStringLiteral("This program may not use Bluetooth");
    break;
  default:
    reason = QStringLiteral("The printer cannot be reached");
    break;
  }
  // The system's own words ("Host is down", "Connection refused") say what happened.
  if (!detail.isEmpty() && detail != reason)
    reason += QStringLiteral(" (%1)").arg(detail);
  return reason;
}
} // namespace

RfcommLink::RfcommLink(QString address, QObject *parent)
    : PrinterLink(parent), m_address(std::move(address)) {}

RfcommLink::~RfcommLink() {
  // Done here, while this is still a whole RfcommLink: the socket is a child, and QObject's
  // destructor would delete it only later.
  dropSocket();
}

void RfcommLink::dropSocket() {
  if (!m_socket)
    return;
  // Cut off first, so that the disconnect caused by abort() is not reported as a broken link.
  // deleteLater() lets a signal the socket may be emitting finish.
  m_socket->disconnect(this);
  m_socket->abort();
  m_socket->deleteLater();
  m_socket = nullptr;
}

QCoro::Task<RfcommLink::Outcome>
RfcommLink::attempt(std::function<void(QBluetoothSocket *)> start) {
  auto *socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this);
  // The socket may report synchronously, before anything awaits it: the outcome is stored
  // and the waiting coroutine is woken from the event loop.
  auto outcome = std::make_shared<std::optional<Outcome>>();
  QObject guard; // ends every connection below together with this attempt
  auto finish = [this, outcome](Outcome result) {
    if (*outcome)
      return;
    *outcome = std::move(result);
    QMetaObject::invokeMethod(this, &RfcommLink::attemptFinished, Qt::QueuedConnection);
  };
  QObject::connect(socket, &QBluetoothSocket::connected, &guard, [finish] {
    finish(Outcome{true, {}, {}});
  });
  QObject::connect(socket, &QBluetoothSocket::errorOccurred, &guard,
                   [finish, socket](QBluetoothSocket::SocketError error) {
                     finish(Outcome{false, error, reasonFor(error, socket->errorString())});
                   });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &guard, [finish] {
    finish(Outcome{false, QBluetoothSocket::SocketError::HostNotFoundError,
                   QStringLiteral("The printer did not answer in time; is it switched on?")});
  });
  limit.start(kAttemptTimeoutMs);
  start(socket);
  QPointer<RfcommLink> self(this);
  // `limit` ends the attempt; the wait's own limit only covers a link closed meanwhile.
  const auto fired = co_await awaitSignal(this, &RfcommLink::attemptFinished,
                                          std::chrono::milliseconds(2 * kAttemptTimeoutMs));
  if (!self)
    co_return Outcome{false, QBluetoothSocket::SocketError::UnknownSocketError,
                      QStringLiteral("The connection was closed")};
  if (!fired)
    finish(Outcome{false, QBluetoothSocket::SocketError::HostNotFoundError,
                   QStringLiteral("The printer did not answer in time; is it switched on?")});

  Outcome result = std::move(**outcome);
  if (result.connected) {
    adopt(socket);
  } else {
    socket->disconnect(&guard);
    socket->abort();
    socket->deleteLater();
  }
  co_return result;
}

void RfcommLink::adopt(QBluetoothSocket *socket) {
  dropSocket();
  m_socket = socket;
  m_broken = false;
  connect(socket, &QBluetoothSocket::bytesWritten, this, &PrinterLink::bytesWritten);
  // A lost connection can raise both errorOccurred and disconnected; only the first one is passed
  // on, which keeps broken() to a single emission.
  auto breakOnce = [this](const QString &reason) {
    if (m_broken)
      return;
    m_broken = true;
    Q_EMIT broken(reason);
  };
  connect(socket, &QBluetoothSocket::errorOccurred, this,
          [breakOnce, socket](QBluetoothSocket::SocketError error) {
            breakOnce(reasonFor(error, socket->errorString()));
          });
  connect(socket, &QBluetoothSocket::disconnected, this,
          [breakOnce] { breakOnce(QStringLiteral("The printer closed the connection")); });
}

QCoro::Task<> RfcommLink::open() {
  const QBluetoothAddress address(m_address);
  if (address.isNull())
    throw PrinterError(QStringLiteral("The device has no Bluetooth address"));
  // Without a working adapter the socket only reports an unknown error; say what is wrong.
  const BluezDevices::AdapterState adapter = co_await BluezDevices::adapterState();
  if (adapter == BluezDevices::AdapterState::Absent)
    throw PrinterError(QStringLiteral("Bluetooth is not available on this computer"));
  if (adapter == BluezDevices::AdapterState::Off)
    throw PrinterError(QStringLiteral("Bluetooth is switched off"));

  auto byService = [address](QBluetoothSocket *socket) {
    socket->connectToService(address, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
  };
  Outcome outcome = co_await attempt(byService);
  // Only a missing service earns a second try. The time limit applies to each attempt, so open()
  // can take up to twice 20 seconds in the connection attempts.
  if (!outcome.connected && outcome.error == QBluetoothSocket::SocketError::ServiceNotFoundError) {
    // Many cheap printers answer no service discovery but listen on the first channel.
    qCDebug(lcPrinter) << "No serial port service found; trying RFCOMM channel 1";
    auto byChannel = [address](QBluetoothSocket *socket) { socket->connectToService(address, 1); };
    outcome = co_await attempt(byChannel);
  }
  if (!outcome.connected)
    throw PrinterError(outcome.reason);
}

bool RfcommLink::isOpen() const {
  return m_socket && !m_broken &&
         m_socket->state() == QBluetoothSocket::SocketState::ConnectedState;
}

bool RfcommLink::write(const QByteArray &bytes) {
  if (!isOpen())
    return false;
  // A partial or failed write counts as false, because the caller adds the full size to its count
  // of sent bytes only on true.
  return m_socket->write(bytes) == bytes.size();
}
