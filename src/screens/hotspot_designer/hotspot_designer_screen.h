#pragma once

#include "core/records/hotspot_settings.h"
#include "screens/common/router_choices.h"
#include "screens/common/screen_backend.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <qcorotask.h>

#include <optional>

// The hotspot login-page designer: the page's design, the router it goes to and the install.
// HotspotDesignerScreenView lays out the form and the live preview. Nothing is loaded or stored
// on the device: every visit starts from the defaults.
class HotspotDesignerScreen : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int templateId READ templateId WRITE setTemplateId NOTIFY templateIdChanged)
  Q_PROPERTY(bool usernameOnly READ usernameOnly WRITE setUsernameOnly NOTIFY usernameOnlyChanged)
  Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY primaryColorChanged)
  Q_PROPERTY(int selectedColorIndex READ selectedColorIndex NOTIFY primaryColorChanged)
  Q_PROPERTY(QVariantList colorChoices READ colorChoices CONSTANT)
  Q_PROPERTY(QString welcomeText READ welcomeText WRITE setWelcomeText NOTIFY welcomeTextChanged)
  Q_PROPERTY(
      QString contactPhone READ contactPhone WRITE setContactPhone NOTIFY contactPhoneChanged)
  Q_PROPERTY(QString logoUrl READ logoUrl WRITE setLogoUrl NOTIFY logoUrlChanged)
  Q_PROPERTY(RouterChoices *routers READ routers CONSTANT)
  Q_PROPERTY(int selectedRouterIndex READ selectedRouterIndex WRITE selectRouterAt NOTIFY
                 selectedRouterChanged)
  Q_PROPERTY(bool loadingRouters READ loadingRouters NOTIFY loadingRoutersChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  Q_PROPERTY(bool flipped READ flipped WRITE setFlipped NOTIFY flippedChanged)
  Q_PROPERTY(QUrl previewPhotoUrl READ previewPhotoUrl CONSTANT)

public:
  explicit HotspotDesignerScreen(QObject *parent = nullptr);

  int templateId() const { return m_design.templateId; }
  void setTemplateId(int value);
  bool usernameOnly() const { return m_design.usernameOnly; }
  void setUsernameOnly(bool value);
  QColor primaryColor() const { return QColor::fromRgba(m_design.primaryColor); }
  void setPrimaryColor(const QColor &value);
  int selectedColorIndex() const;
  QVariantList colorChoices() const;
  QString welcomeText() const { return m_design.welcomeText; }
  void setWelcomeText(const QString &value);
  QString contactPhone() const { return m_design.contactPhone; }
  void setContactPhone(const QString &value);
  QString logoUrl() const { return m_design.logoUrl; }
  void setLogoUrl(const QString &value);
  RouterChoices *routers() { return &m_routers; }
  int selectedRouterIndex() const { return m_routers.chosenRow(); }
  void selectRouterAt(int index) { m_routers.chooseRow(index); }
  std::optional<qint64> selectedRouterId() const { return m_routers.chosenId(); }
  bool loadingRouters() const { return m_loadingRouters; }
  bool saving() const { return m_saving; }
  bool flipped() const { return m_flipped; }
  void setFlipped(bool value);
  static QUrl previewPhotoUrl();

  // The design as it would be sent to the given router now.
  nlohmann::ordered_json installBody(qint64 routerId) const;

  // The design differs from the one the screen opened with (the router chosen is no part of
  // it): leaving asks first.
  Q_INVOKABLE bool hasUnsavedChanges() const { return installBody(0) != m_startBody; }

  Q_INVOKABLE void fetchRouters() { launch(_fetchRouters()); }
  Q_INVOKABLE void install() { launch(_install()); }
  // A tap on a template tile: that template, and the card shows its front again.
  Q_INVOKABLE void chooseTemplate(int value);
  Q_INVOKABLE void chooseColor(int index);
  Q_INVOKABLE void toggleFlipped() { setFlipped(!m_flipped); }

  QCoro::Task<> _fetchRouters();
  QCoro::Task<> _install();

Q_SIGNALS:
  void templateIdChanged();
  void usernameOnlyChanged();
  void primaryColorChanged();
  void welcomeTextChanged();
  void contactPhoneChanged();
  void logoUrlChanged();
  void selectedRouterChanged();
  void loadingRoutersChanged();
  void savingChanged();
  void flippedChanged();
  // The page was installed: the view closes the screen.
  void installed();

private:
  void setLoadingRouters(bool value);
  void setSaving(bool value);

  HotspotSettings m_design;
  nlohmann::ordered_json m_startBody;
  // Every router is offered, also one without an id: choosing that one leaves none to install on.
  RouterChoices m_routers{{RouterChoices::Listing::Every, RouterChoices::Label::NameOrUnknown,
                           RouterChoices::OnReload::ChooseFirst}};
  bool m_loadingRouters = true;
  bool m_saving = false;
  bool m_flipped = false;
};
