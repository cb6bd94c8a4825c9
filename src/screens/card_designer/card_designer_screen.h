#pragma once

#include "core/records/print_settings.h"
#include "screens/common/screen_backend.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <qcorotask.h>

#include <optional>

// The print-card designer's state and operations; CardDesignerScreenView lays out the form and
// the live preview. Every visit starts from a fresh load; nothing is kept on the device.
class CardDesignerScreen : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
  Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged)
  Q_PROPERTY(int selectedPresetIndex READ selectedPresetIndex NOTIFY accentColorChanged)
  Q_PROPERTY(QVariantList presetColors READ presetColors CONSTANT)
  Q_PROPERTY(bool showPassword READ showPassword WRITE setShowPassword NOTIFY flagsChanged)
  Q_PROPERTY(bool showLogo READ showLogo WRITE setShowLogo NOTIFY flagsChanged)
  Q_PROPERTY(bool qrEnabled READ qrEnabled WRITE setQrEnabled NOTIFY flagsChanged)
  Q_PROPERTY(bool showPrice READ showPrice WRITE setShowPrice NOTIFY flagsChanged)
  Q_PROPERTY(
      QString templateType READ templateType WRITE setTemplateType NOTIFY templateTypeChanged)
  Q_PROPERTY(bool hasPickedPicture READ hasPickedPicture NOTIFY pictureChanged)
  Q_PROPERTY(QUrl pickedPictureUrl READ pickedPictureUrl NOTIFY pictureChanged)
  Q_PROPERTY(QString storedPictureAddress READ storedPictureAddress NOTIFY pictureChanged)
  Q_PROPERTY(QUrl storedPictureUrl READ storedPictureUrl NOTIFY pictureChanged)
  Q_PROPERTY(QPointF titlePosition READ titlePosition NOTIFY positionsChanged)
  Q_PROPERTY(QPointF userPosition READ userPosition NOTIFY positionsChanged)
  Q_PROPERTY(QPointF passwordPosition READ passwordPosition NOTIFY positionsChanged)
  Q_PROPERTY(QPointF qrPosition READ qrPosition NOTIFY positionsChanged)
  Q_PROPERTY(QPointF pricePosition READ pricePosition NOTIFY positionsChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
  // The card preview's size in points; a drag report moves a position by its share of these.
  static constexpr qreal kCardWidth = 280;
  static constexpr qreal kCardHeight = 160;
  // Largest fraction of the width or height at which an element's corner may sit: 252 of 280
  // points across and 144 of 160 down, so a strip of 28 by 16 points always remains between corner
  // and edge.
  static constexpr qreal kMaxPosition = 0.9;

  explicit CardDesignerScreen(QObject *parent = nullptr);

  QString title() const { return m_settings.customTitle; }
  void setTitle(const QString &value);
  // The colour is stored as a QRgb and converted on each read, alpha included.
  QColor accentColor() const { return QColor::fromRgba(m_settings.accentColor); }
  void setAccentColor(const QColor &value);
  // Derived from the accent colour and never stored, which is why its property is notified by
  // accentColorChanged.
  int selectedPresetIndex() const;
  QVariantList presetColors() const;
  bool showPassword() const { return m_settings.showPassword; }
  void setShowPassword(bool value);
  bool showLogo() const { return m_settings.showLogo; }
  void setShowLogo(bool value);
  bool qrEnabled() const { return m_settings.qrEnabled; }
  void setQrEnabled(bool value);
  bool showPrice() const { return m_settings.showPrice; }
  void setShowPrice(bool value);
  QString templateType() const { return m_settings.templateType; }
  void setTemplateType(const QString &value);
  // Tests for presence, not content: a picked file that was empty still counts as picked.
  bool hasPickedPicture() const { return m_pickedPicture.has_value(); }
  std::optional<QString> pickedPicture() const { return m_pickedPicture; }
  QUrl pickedPictureUrl() const;
  // The address exactly as stored in the settings; storedPictureUrl is the filtered form meant for
  // loading.
  QString storedPictureAddress() const { return m_settings.backgroundImage; }
  QUrl storedPictureUrl() const;
  QPointF titlePosition() const { return m_settings.titlePosition; }
  QPointF userPosition() const { return m_settings.userPosition; }
  QPointF passwordPosition() const { return m_settings.passwordPosition; }
  QPointF qrPosition() const { return m_settings.qrPosition; }
  QPointF pricePosition() const { return m_settings.pricePosition; }
  bool loading() const { return m_loading; }
  bool saving() const { return m_saving; }

  // The design as it would be stored now.
  nlohmann::ordered_json saveBody() const { return m_settings.toJson(m_pickedPicture); }

  // The design differs from the one loaded or saved last: leaving asks first.
  Q_INVOKABLE bool hasUnsavedChanges() const { return !m_loading && saveBody() != m_savedBody; }

  // These three start a coroutine and return at once. C++ callers that need to know when the work
  // ends can await the underscore versions instead.
  Q_INVOKABLE void load() { launch(_load()); }
  Q_INVOKABLE void save() { launch(_save()); }
  Q_INVOKABLE void pickImage() { launch(_pickImage()); }
  // An index outside the palette is ignored, including the -1 that selectedPresetIndex gives for a
  // custom colour.
  Q_INVOKABLE void selectPreset(int index);
  // One pan report of a dragged element ("title", "user", "pass", "qr", "price"): the pointer
  // moved by (dx, dy) points since the previous report.
  Q_INVOKABLE void panElement(const QString &element, qreal dx, qreal dy);

  // Static because both conversions depend on their argument alone, so they never touch the design
  // being edited.
  Q_INVOKABLE static QColor _parseColor(const QString &text);
  Q_INVOKABLE static QString _colorToHex(const QColor &color);

  QCoro::Task<> _load();
  QCoro::Task<> _save();
  QCoro::Task<> _pickImage();

Q_SIGNALS:
  void titleChanged();
  void accentColorChanged();
  void flagsChanged();
  void templateTypeChanged();
  void pictureChanged();
  void positionsChanged();
  void loadingChanged();
  void savingChanged();
  // A save has been answered: `stored` when the server took the design.
  void saveFinished(bool stored);

private:
  // The pointer aims into m_settings and must not be kept beyond this object's life. Null means an
  // unknown element name.
  QPointF *positionOf(const QString &element);
  void setFlag(bool &flag, bool value);
  void setLoading(bool value);
  void setSaving(bool value);
  // Emits without comparing old and new, so bindings refresh even where a loaded value equals the
  // current one.
  void applyLoaded(const PrintSettings &settings);

  PrintSettings m_settings;
  std::optional<QString> m_pickedPicture; // Base64 of the file picked during this visit
  nlohmann::ordered_json m_savedBody;     // what the server holds, as far as this visit knows
  // Meaningful only while m_pickedPicture holds a value; the two are set together.
  QString m_pickedMime;
  // Starts true, so the form counts as loading from construction until the first load ends, with
  // no gap before load is called.
  bool m_loading = true;
  bool m_saving = false;
  // Guards _pickImage against a second call. It has no property, so the view cannot observe it.
  bool m_picking = false;
};
