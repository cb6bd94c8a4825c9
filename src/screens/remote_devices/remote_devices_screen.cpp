#include "screens/remote_devices/remote_devices_screen.h"

#include "core/api_service.h"
#include "core/json_text.h"

#include <QPointer>
#include <QUrl>

#include <exception>
#include <utility>

RemoteDevicesScreen::RemoteDevicesScreen(QObject *parent)
    : ScreenBackend(parent), m_devices(new RemoteDevicesModel(this)) {}

RemoteDevicesScreen::~RemoteDevicesScreen() {
  // A delete still waiting for its answer ends as a "no" instead of waiting forever.
  answerDeleteQuestion(false);
}

QVariantList RemoteDevicesScreen::routers() const {
  QVariantList list;
  for (const RouterChoice &router : m_routers)
    list.append(QVariantMap{{QStringLiteral("label"), router.label},
                            {QStringLiteral("value"), router.value}});
  return list;
}

void RemoteDevicesScreen::setRouterChoice(const QString &value) {
  if (m_routerChoice == value)
    return;
  m_routerChoice = value;
  Q_EMIT routerChoiceChanged();
}

void RemoteDevicesScreen::setNameText(const QString &value) {
  if (m_nameText == value)
    return;
  m_nameText = value;
  Q_EMIT nameTextChanged();
}

void RemoteDevicesScreen::setIpText(const QString &value) {
  if (m_ipText == value)
    return;
  m_ipText = value;
  Q_EMIT ipTextChanged();
}

void RemoteDevicesScreen::setPortText(const QString &value) {
  if (m_portText == value)
    return;
  m_portText = value;
  Q_EMIT portTextChanged();
}

void RemoteDevicesScreen::setAddDialogOpen(bool value) {
  if (m_addDialogOpen == value)
    return;
  m_addDialogOpen = value;
  Q_EMIT addDialogOpenChanged();
}

void RemoteDevicesScreen::setLoading(bool value) {
  if (m_loading == value)
    return;
  m_loading = value;
  Q_EMIT loadingChanged();
}

void RemoteDevicesScreen::replaceRouters(const nlohmann::ordered_json &data) {
  QList<RouterChoice> routers;
  if (data.is_array()) {
    for (const auto &router : data) {
      if (!router.is_object())
        continue;
      const auto id = router.find("id");
      // Without an id there is nothing to send as the device's router.
      if (id == router.end() || id->is_null())
        continue;
      const QString value = textForm(*id);
      const auto name = router.find("name");
      const bool named = name != router.end() && !name->is_null();
      routers.append({named ? textForm(*name) : u'#' + value, value});
    }
  }
  m_routers = routers;
  Q_EMIT routersChanged();
  // An empty list leaves no router to choose; a choice kept from an earlier list would name a
  // router the account no longer has.
  const std::optional<QString> choice =
      m_routers.isEmpty() ? std::nullopt : std::optional<QString>(m_routers.first().value);
  if (choice != m_routerChoice) {
    m_routerChoice = choice;
    Q_EMIT routerChoiceChanged();
  }
}

QCoro::Task<> RemoteDevicesScreen::_load() {
  QPointer<RemoteDevicesScreen> self(this);
  setLoading(true);
  try {
    const nlohmann::ordered_json devices = co_await ApiService::getRemoteDevices();
    if (!self)
      co_return;
    const ApiResult routers = co_await ApiService::getRouters();
    if (!self)
      co_return;
    m_devices->replace(readList<RemoteDeviceRecord>(devices));
    Q_EMIT devicesChanged();
    if (Results::isSuccess(routers)) {
      const auto data = routers.find("data");
      replaceRouters(data == routers.end() ? nlohmann::ordered_json() : *data);
    }
  } catch (const std::exception &error) {
    if (self)
      notifyFailure(QStringLiteral("خطأ في تحميل البيانات: ") + QString::fromUtf8(error.what()));
  }
  if (self)
    setLoading(false);
}

void RemoteDevicesScreen::_showAddDialog() {
  setAddDialogOpen(true);
}

void RemoteDevicesScreen::setAdding(bool value) {
  if (m_adding == value)
    return;
  m_adding = value;
  Q_EMIT addingChanged();
}

QCoro::Task<> RemoteDevicesScreen::_addDevice() {
  if (m_adding)
    co_return;
  // Blanks count as filled here; the body carries the trimmed texts.
  if (m_nameText.isEmpty() || m_ipText.isEmpty() || !m_routerChoice) {
    notifyFailure(QStringLiteral("يرجى تعبئة الحقول المطلوبة"));
    co_return;
  }
  QPointer<RemoteDevicesScreen> self(this);
  setLoading(true);
  setAdding(true);
  const nlohmann::ordered_json body =
      remoteDeviceBody(*m_routerChoice, m_nameText, m_ipText, m_portText);
  const ApiResult result = co_await ApiService::addRemoteDevice(body);
  if (!self)
    co_return;
  setAdding(false);

  if (Results::isSuccess(result)) {
    setNameText(QString());
    setIpText(QString());
    setPortText(QStringLiteral("80"));
    setAddDialogOpen(false);
    co_await _load();
    if (self)
      notify(QStringLiteral("تمت إضافة الجهاز بنجاح!"), QColor(0x69, 0xF0, 0xAE));
    co_return;
  }
  setLoading(false);
  const QString message = Results::message(result);
  notifyFailure(message.isEmpty() ? QStringLiteral("حدث خطأ") : message);
}

QCoro::Task<> RemoteDevicesScreen::_deleteDevice(qint64 id) {
  // One question at a time: a second press while it is asked would take the same answer.
  if (m_pendingDelete)
    co_return;
  QPointer<RemoteDevicesScreen> self(this);
  m_pendingDelete = id;
  Q_EMIT deleteQuestionOpenChanged();
  const bool yes = co_await DeleteAnswer{this};
  if (!self)
    co_return;
  m_pendingDelete.reset();
  Q_EMIT deleteQuestionOpenChanged();
  if (!yes)
    co_return;

  setLoading(true);
  const ApiResult result = co_await ApiService::deleteRemoteDevice(id);
  if (!self)
    co_return;
  if (Results::isSuccess(result)) {
    co_await _load();
    co_return;
  }
  setLoading(false);
  const QString message = Results::message(result);
  notifyFailure(message.isEmpty() ? QStringLiteral("حدث خطأ أثناء الحذف") : message);
}

void RemoteDevicesScreen::answerDeleteQuestion(bool yes) {
  if (!m_deleteWaiter)
    return;
  const std::coroutine_handle<> waiter = std::exchange(m_deleteWaiter, {});
  m_deleteAnswer = yes;
  waiter.resume();
}

void RemoteDevicesScreen::_openUrl(const QString &url) {
  const QUrl address(url, QUrl::StrictMode);
  PlatformServices *desktop = platform();
  if (desktop && desktop->canOpenUrl(address) && desktop->openUrl(address))
    return;
  notifyFailure(QStringLiteral("لا يمكن فتح الرابط"));
}

void RemoteDevicesScreen::copyUrl(const QString &url) {
  if (PlatformServices *desktop = platform())
    desktop->copyToClipboard(url);
  notify(QStringLiteral("تم نسخ الرابط!"));
}
