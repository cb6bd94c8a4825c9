#include "screens/card_designer/card_designer_screen.h"

#include "core/api_service.h"
#include "core/logging.h"

#include <QFile>
#include <QFuture>
#include <QMimeDatabase>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <qcorofuture.h>

#include <algorithm>
#include <array>

namespace {

// Fully opaque colours in QRgb order, alpha first. The order matters: selectedPresetIndex and
// selectPreset exchange indexes into this array with the palette from presetColors.
constexpr std::array<QRgb, 8> kPresets = {0xFFC2410C, 0xFF06B6D2, 0xFF8B5CF6, 0xFFEC4899,
                                          0xFF10B981, 0xFFF59E0B, 0xFF3B82F6, 0xFFEF4444};

// Result of a background read. Failure travels in error instead of an exception, so the waiting
// coroutine has one value to inspect.
struct PickedFile {
  QString base64;
  QString mimeType;
  QString error; // empty when the file was read
};

// Reading and encoding a photo of several megabytes is kept off the UI thread.
QFuture<PickedFile> readPicture(const QString &path) {
  // QPromise cannot be copied, so the job shares it through a pointer, which also keeps it alive
  // after this function has returned.
  auto promise = std::make_shared<QPromise<PickedFile>>();
  QFuture<PickedFile> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, path] {
    PickedFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      result.error = file.errorString();
    } else {
      const QByteArray bytes = file.readAll();
      // readAll returns whatever it managed to read, so a failure halfway shows up only in
      // file.error(). Without this test a truncated picture would be accepted.
      if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
      } else {
        result.base64 = QString::fromLatin1(bytes.toBase64());
        // The type is worked out from the name and the content together, and it later becomes part
        // of the data URL.
        result.mimeType = QMimeDatabase().mimeTypeForFileNameAndData(path, bytes).name();
      }
    }
    promise->addResult(std::move(result));
    promise->finish();
  });
  return future;
}

// Keeps a fraction of the card's side between 0 and kMaxPosition: -0.2 becomes 0, and 0.95 becomes
// 0.9.
qreal clampPosition(qreal value) {
  return std::clamp(value, 0.0, CardDesignerScreen::kMaxPosition);
}

} // namespace

CardDesignerScreen::CardDesignerScreen(QObject *parent) : ScreenBackend(parent) {}

void CardDesignerScreen::setTitle(const QString &value) {
  if (m_settings.customTitle == value)
    return;
  m_settings.customTitle = value;
  Q_EMIT titleChanged();
}

// An invalid colour is ignored, so the result of _parseColor for unreadable text can be passed
// here without losing the current accent.
void CardDesignerScreen::setAccentColor(const QColor &value) {
  if (!value.isValid() || m_settings.accentColor == value.rgba())
    return;
  m_settings.accentColor = value.rgba();
  Q_EMIT accentColorChanged();
}

// The match includes alpha: 0xFF06B6D2 gives 1, while the same colour at half opacity gives -1,
// meaning no preset is selected.
int CardDesignerScreen::selectedPresetIndex() const {
  const auto it = std::find(kPresets.begin(), kPresets.end(), m_settings.accentColor);
  return it == kPresets.end() ? -1 : int(it - kPresets.begin());
}

QVariantList CardDesignerScreen::presetColors() const {
  QVariantList colors;
  for (const QRgb rgba : kPresets)
    colors.append(QColor::fromRgba(rgba));
  return colors;
}

void CardDesignerScreen::selectPreset(int index) {
  if (index >= 0 && index < int(kPresets.size()))
    setAccentColor(QColor::fromRgba(kPresets[size_t(index)]));
}

// The reference points at a field of m_settings. All four switches share flagsChanged, so changing
// one makes bindings on the others read again as well.
void CardDesignerScreen::setFlag(bool &flag, bool value) {
  if (flag == value)
    return;
  flag = value;
  Q_EMIT flagsChanged();
}

void CardDesignerScreen::setShowPassword(bool value) {
  setFlag(m_settings.showPassword, value);
}
void CardDesignerScreen::setShowLogo(bool value) {
  setFlag(m_settings.showLogo, value);
}
void CardDesignerScreen::setQrEnabled(bool value) {
  setFlag(m_settings.qrEnabled, value);
}
void CardDesignerScreen::setShowPrice(bool value) {
  setFlag(m_settings.showPrice, value);
}

void CardDesignerScreen::setTemplateType(const QString &value) {
  // The empty name is replaced before the comparison, so setting an empty value while "default" is
  // active emits nothing.
  const QString chosen = value.isEmpty() ? QStringLiteral("default") : value;
  if (m_settings.templateType == chosen)
    return;
  m_settings.templateType = chosen;
  Q_EMIT templateTypeChanged();
}

// Builds a self-contained URL such as data:image/png;base64,... from the picture in memory, so the
// preview needs no file access. It is empty until a picture is picked.
QUrl CardDesignerScreen::pickedPictureUrl() const {
  if (!m_pickedPicture)
    return {};
  return QUrl(QStringLiteral("data:") + m_pickedMime + QStringLiteral(";base64,") +
              *m_pickedPicture);
}

QUrl CardDesignerScreen::storedPictureUrl() const {
  // Only a network address is fetched; whatever else the server might hand back (a local path,
  // a resource) never reaches the picture loader.
  const QUrl url(m_settings.backgroundImage);
  const QString scheme = url.scheme().toLower();
  // A relative address such as cards/bg.png has no scheme or host and gives an empty URL, though
  // storedPictureAddress still returns the text unchanged.
  if (url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https"))
    return url;
  return {};
}

// Maps the element names used by the view to fields inside m_settings, so a write through the
// pointer edits the design directly. An unknown name gives null, which panElement takes as nothing
// to move.
QPointF *CardDesignerScreen::positionOf(const QString &element) {
  if (element == u"title")
    return &m_settings.titlePosition;
  if (element == u"user")
    return &m_settings.userPosition;
  if (element == u"pass")
    return &m_settings.passwordPosition;
  if (element == u"qr")
    return &m_settings.qrPosition;
  if (element == u"price")
    return &m_settings.pricePosition;
  return nullptr;
}

// Turns points into fractions of the card. From x = 0.5, a dx of 28 adds 28 / 280 = 0.1 and gives
// 0.6; from 0.85 the sum of 0.95 is held at 0.9.
void CardDesignerScreen::panElement(const QString &element, qreal dx, qreal dy) {
  QPointF *position = positionOf(element);
  if (!position)
    return;
  // Each report builds on the position last drawn, so the reports add up to the whole gesture;
  // only the corner is kept on the card, never the whole box.
  *position = QPointF(clampPosition(position->x() + dx / kCardWidth),
                      clampPosition(position->y() + dy / kCardHeight));
  Q_EMIT positionsChanged();
}

// Text that does not parse gives an invalid QColor, which the caller can tell apart from black.
QColor CardDesignerScreen::_parseColor(const QString &text) {
  const std::optional<QRgb> rgba = CardColor::parse(text);
  return rgba ? QColor::fromRgba(*rgba) : QColor();
}

QString CardDesignerScreen::_colorToHex(const QColor &color) {
  return CardColor::toHex(color.rgba());
}

void CardDesignerScreen::setLoading(bool value) {
  if (m_loading == value)
    return;
  m_loading = value;
  Q_EMIT loadingChanged();
}

void CardDesignerScreen::setSaving(bool value) {
  if (m_saving == value)
    return;
  m_saving = value;
  Q_EMIT savingChanged();
}

void CardDesignerScreen::applyLoaded(const PrintSettings &settings) {
  // The whole value is replaced before the first signal, so a handler that reads several
  // properties never sees old and new settings mixed.
  m_settings = settings;
  Q_EMIT titleChanged();
  Q_EMIT accentColorChanged();
  Q_EMIT flagsChanged();
  Q_EMIT templateTypeChanged();
  Q_EMIT pictureChanged();
  Q_EMIT positionsChanged();
}

QCoro::Task<> CardDesignerScreen::_load() {
  QPointer<CardDesignerScreen> self(this);
  const ApiResult result = co_await ApiService::getPrintSettings();
  if (!self)
    co_return;
  // A failed load says nothing: the form simply starts from the defaults.
  if (Results::isSuccess(result)) {
    const auto data = result.find("data");
    applyLoaded(PrintSettings::fromJson(data == result.end() ? ApiResult() : *data));
  }
  m_savedBody = saveBody();
  setLoading(false);
}

QCoro::Task<> CardDesignerScreen::_save() {
  if (m_saving)
    co_return;
  QPointer<CardDesignerScreen> self(this);
  setSaving(true);
  const nlohmann::ordered_json body = saveBody();
  const ApiResult result = co_await ApiService::storePrintSettings(body);
  if (!self)
    co_return;
  setSaving(false);

  const bool stored = Results::isSuccess(result);
  QString message = Results::message(result);
  // A refusal without a message of its own must not read as "saved".
  if (message.isEmpty())
    message = stored ? tr("تم الحفظ") : tr("تعذر الحفظ");
  notify(message, stored ? NoticeCenter::Kind::SuccessMaterial : NoticeCenter::Kind::Failure);
  if (stored)
    m_savedBody = body;
  Q_EMIT saveFinished(stored);
}

QCoro::Task<> CardDesignerScreen::_pickImage() {
  if (m_picking)
    co_return;
  QPointer<CardDesignerScreen> self(this);
  const auto fail = [](const QString &why) {
    qCWarning(lcUi).noquote() << QStringLiteral("Error picking image: ") + why;
  };
  PlatformServices *services = platform();
  if (!services) {
    fail(QStringLiteral("no picture chooser on this desktop"));
    co_return;
  }
  // Stays set through both the dialog and the file read, so a second pick cannot start and finish
  // ahead of this one. Every later exit taken while the screen exists clears it.
  m_picking = true;
  std::optional<QString> path;
  QString chooserError;
  try {
    path = co_await services->chooseImageFile();
  } catch (const std::exception &e) {
    chooserError = QString::fromUtf8(e.what());
  }
  if (!self)
    co_return;
  // Closing the chooser without a choice leaves path empty and ends quietly; an exception with a
  // message is logged too. Either way the current picture stays.
  if (!chooserError.isEmpty() || !path) {
    m_picking = false;
    if (!chooserError.isEmpty())
      fail(chooserError);
    co_return;
  }
  const QString chosen = *path;
  const PickedFile file = co_await readPicture(chosen);
  if (!self)
    co_return;
  m_picking = false;
  if (!file.error.isEmpty()) {
    fail(file.error);
    co_return;
  }
  m_pickedPicture = file.base64;
  m_pickedMime = file.mimeType;
  // The new picture takes the stored one's place: clearing the address leaves storedPictureUrl
  // empty. All the fields change before the one signal that covers them.
  m_settings.backgroundImage.clear();
  Q_EMIT pictureChanged();
}
