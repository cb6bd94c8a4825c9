#include "screens/hotspot_designer/hotspot_designer_screen.h"

#include "core/api_service.h"
#include "core/build_settings.h"
#include "core/json_text.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace {

// The accent shades offered for the page, in the order the circles show them.
constexpr std::array<QRgb, 5> kColors = {0xFF18FFFF, 0xFFE040FB, 0xFF69F0AE, 0xFFFFAB40,
                                         0xFFFF4081};

QString reasonOf(const ApiResult &result) {
  const QString message = Results::message(result);
  // A bare "failed: " would read as a cut-off text.
  return message.isEmpty() ? HotspotDesignerScreen::tr("خطأ غير معروف") : message;
}

} // namespace

HotspotDesignerScreen::HotspotDesignerScreen(QObject *parent) : ScreenBackend(parent) {
  // This screen speaks in the font of the login pages it designs.
  setNoticeFont(NoticeCenter::Typeface::Tajawal);
  connect(&m_routers, &RouterChoices::choiceChanged, this,
          &HotspotDesignerScreen::selectedRouterChanged);
  m_startBody = installBody(0);
}

void HotspotDesignerScreen::setTemplateId(int value) {
  // Clamped before the comparison, so 7 counts as 2 and signals nothing when template 2 is already
  // set.
  value = std::clamp(value, 0, 2);
  if (m_design.templateId == value)
    return;
  m_design.templateId = value;
  Q_EMIT templateIdChanged();
}

void HotspotDesignerScreen::chooseTemplate(int value) {
  setTemplateId(value);
  setFlipped(false);
}

void HotspotDesignerScreen::setUsernameOnly(bool value) {
  if (m_design.usernameOnly == value)
    return;
  m_design.usernameOnly = value;
  Q_EMIT usernameOnlyChanged();
}

void HotspotDesignerScreen::setPrimaryColor(const QColor &value) {
  // An invalid colour is dropped and the last valid one stays. The comparison uses the stored
  // 32-bit form.
  if (!value.isValid() || m_design.primaryColor == value.rgba())
    return;
  m_design.primaryColor = value.rgba();
  Q_EMIT primaryColorChanged();
}

// Compares all four channels, alpha included: 0xFF69F0AE gives 2, and a colour outside the offered
// shades gives -1.
int HotspotDesignerScreen::selectedColorIndex() const {
  const auto it = std::find(kColors.begin(), kColors.end(), m_design.primaryColor);
  return it == kColors.end() ? -1 : int(it - kColors.begin());
}

QVariantList HotspotDesignerScreen::colorChoices() const {
  QVariantList colors;
  for (const QRgb rgba : kColors)
    colors.append(QColor::fromRgba(rgba));
  return colors;
}

void HotspotDesignerScreen::chooseColor(int index) {
  if (index >= 0 && index < int(kColors.size()))
    setPrimaryColor(QColor::fromRgba(kColors[size_t(index)]));
}

void HotspotDesignerScreen::setWelcomeText(const QString &value) {
  if (m_design.welcomeText == value)
    return;
  m_design.welcomeText = value;
  Q_EMIT welcomeTextChanged();
}

void HotspotDesignerScreen::setContactPhone(const QString &value) {
  if (m_design.contactPhone == value)
    return;
  m_design.contactPhone = value;
  Q_EMIT contactPhoneChanged();
}

void HotspotDesignerScreen::setLogoUrl(const QString &value) {
  if (m_design.logoUrl == value)
    return;
  m_design.logoUrl = value;
  Q_EMIT logoUrlChanged();
}

void HotspotDesignerScreen::setFlipped(bool value) {
  if (m_flipped == value)
    return;
  m_flipped = value;
  Q_EMIT flippedChanged();
}

QUrl HotspotDesignerScreen::previewPhotoUrl() {
  return QUrl(QString::fromUtf8(BuildSettings::previewPhotoUrl));
}

nlohmann::ordered_json HotspotDesignerScreen::installBody(qint64 routerId) const {
  // Works on a copy, so the router id never becomes part of the design being edited.
  HotspotSettings design = m_design;
  design.routerId = routerId;
  return design.toJson();
}

void HotspotDesignerScreen::setLoadingRouters(bool value) {
  if (m_loadingRouters == value)
    return;
  m_loadingRouters = value;
  Q_EMIT loadingRoutersChanged();
}

void HotspotDesignerScreen::setSaving(bool value) {
  if (m_saving == value)
    return;
  m_saving = value;
  Q_EMIT savingChanged();
}

QCoro::Task<> HotspotDesignerScreen::_fetchRouters() {
  QPointer<HotspotDesignerScreen> self(this);
  setLoadingRouters(true);
  const ApiResult result = co_await ApiService::getRouters();
  if (!self)
    co_return;
  if (Results::isSuccess(result)) {
    m_routers.replaceFromAnswer(result);
    setLoadingRouters(false);
    co_return;
  }
  setLoadingRouters(false);
  notifyFailure(tr("فشل في جلب الراوترات: %1").arg(reasonOf(result)));
}

QCoro::Task<> HotspotDesignerScreen::_install() {
  if (m_saving)
    co_return;
  const std::optional<qint64> routerId = selectedRouterId();
  if (!routerId) {
    notifyFailure(tr("الرجاء اختيار الراوتر أولاً"));
    co_return;
  }
  QPointer<HotspotDesignerScreen> self(this);
  setSaving(true);
  const nlohmann::ordered_json body = installBody(*routerId);
  const ApiResult result = co_await ApiService::saveHotspotSettings(body);
  if (!self)
    co_return;
  setSaving(false);
  if (Results::isSuccess(result)) {
    const QString message = Results::message(result);
    notify(message.isEmpty() ? tr("تم تثبيت صفحة الهوت سبوت بنجاح! 🎉") : message,
           NoticeCenter::Kind::Success);
    Q_EMIT installed();
    co_return;
  }
  notifyFailure(tr("فشل التثبيت: %1").arg(reasonOf(result)));
}
