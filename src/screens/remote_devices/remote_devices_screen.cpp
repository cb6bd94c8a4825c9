#include "screens/remote_devices/remote_devices_screen.h"

#include "core/api_service.h"

#include <QPointer>
#include <QUrl>

#include <exception>
#include <utility>

RemoteDevicesScreen::RemoteDevicesScreen(QObject *parent)
    : ScreenBackend(parent), m_devices(new RemoteDevicesModel(this)),
      // Any router with an id can hold a device: the body carries the id's text form. Each
      // reload chooses the first router again.
      m_routers(
          new RouterChoices({RouterChoices::Listing::AnyId, RouterChoices::Label::NameOrHashId,
                             RouterChoices::OnReload::ChooseFirst},
                            this)),
      m_deleteQuestion(new Confirmation(this)) {
  connect(m_routers, &RouterChoices::modelReset, this, &RemoteDevicesScreen::routersChanged);
  connect(m_routers, &RouterChoices::choiceChanged, this,
          &RemoteDevicesScreen::routerChoiceChanged);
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
    if (Results::isSuccess(routers))
      m_routers->replaceFromAnswer(routers);
  } catch (const std::exception &error) {
    if (self)
      notifyFailure(tr("خطأ في تحميل البيانات: %1").arg(QString::fromUtf8(error.what())));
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
  if (m_nameText.isEmpty() || m_ipText.isEmpty() || !m_routers->hasChoice()) {
    notifyFailure(tr("يرجى تعبئة الحقول المطلوبة"));
    co_return;
  }
  QPointer<RemoteDevicesScreen> self(this);
  setLoading(true);
  setAdding(true);
  const nlohmann::ordered_json body =
      remoteDeviceBody(m_routers->chosenValue(), m_nameText, m_ipText, m_portText);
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
      notify(tr("تمت إضافة الجهاز بنجاح!"), NoticeCenter::Kind::Success);
    co_return;
  }
  setLoading(false);
  const QString message = Results::message(result);
  notifyFailure(message.isEmpty() ? tr("حدث خطأ") : message);
}

QCoro::Task<> RemoteDevicesScreen::_deleteDevice(qint64 id) {
  // One question at a time: a second press while it is asked is not asked again.
  QPointer<RemoteDevicesScreen> self(this);
  const Confirmation::Answer answer = co_await m_deleteQuestion->ask();
  if (!self || answer != Confirmation::Answer::Yes)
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
  notifyFailure(message.isEmpty() ? tr("حدث خطأ أثناء الحذف") : message);
}

void RemoteDevicesScreen::_openUrl(const QString &url) {
  const QUrl address(url, QUrl::StrictMode);
  PlatformServices *desktop = platform();
  if (desktop && desktop->canOpenUrl(address) && desktop->openUrl(address))
    return;
  notifyFailure(tr("لا يمكن فتح الرابط"));
}

void RemoteDevicesScreen::copyUrl(const QString &url) {
  if (PlatformServices *desktop = platform())
    desktop->copyToClipboard(url);
  notify(tr("تم نسخ الرابط!"));
}
