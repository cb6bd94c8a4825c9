#include "app/desktop_platform.h"

#include "app/qt_translations.h"
#include "core/await_signal.h"
#include "core/preferences.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QWindow>

namespace {
const QString kSaveFolder = QStringLiteral("save_folder");

QCoro::Task<std::optional<QString>> runDialog(QFileDialog *dialog) {
  // The dialog may go first, when the program quits while it is open.
  const auto release = qScopeGuard([owned = QPointer<QFileDialog>(dialog)] {
    if (owned)
      owned->deleteLater();
  });
  // Modal to the whole program and kept above its window: nothing else (a second export, say)
  // can start while the operator chooses.
  dialog->setWindowModality(Qt::ApplicationModal);
  // Qt's texts speak the program's language (QtTranslations): right to left in Arabic.
  dialog->setLayoutDirection(QtTranslations::dialogDirection());
  dialog->winId();
  if (QWindow *handle = dialog->windowHandle()) {
    QWindow *owner = QGuiApplication::focusWindow();
    if (!owner && !QGuiApplication::topLevelWindows().isEmpty())
      owner = QGuiApplication::topLevelWindows().first();
    if (owner && owner != handle)
      handle->setTransientParent(owner);
  }
  dialog->open();
  // The operator's choice takes as long as it takes; a dialog that goes counts as cancelled.
  const auto result = co_await awaitSignal(dialog, &QFileDialog::finished, kUntilSenderGoes);
  if (!result || *result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
    co_return std::nullopt;
  co_return dialog->selectedFiles().first();
}
} // namespace

void DesktopPlatform::copyToClipboard(const QString &text) {
  QGuiApplication::clipboard()->setText(text);
}

bool DesktopPlatform::openUrl(const QUrl &url) {
  if (!canOpenUrl(url))
    return false;
  return QDesktopServices::openUrl(url);
}

bool DesktopPlatform::openFile(const QString &path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QCoro::Task<std::optional<QString>>
DesktopPlatform::chooseSaveFile(QString suggestedName, QString filterName, QString pattern) {
  auto *dialog = new QFileDialog();
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(filterName + QStringLiteral(" (") + pattern + QStringLiteral(")"));
  dialog->setDirectory(saveFolder());
  // A name typed without its ending gets it.
  if (pattern.startsWith(QStringLiteral("*.")))
    dialog->setDefaultSuffix(pattern.mid(2));
  dialog->selectFile(suggestedName);
  const std::optional<QString> chosen = co_await runDialog(dialog);
  if (chosen)
    Preferences().setString(kSaveFolder, QFileInfo(*chosen).absolutePath());
  co_return chosen;
}

QString DesktopPlatform::saveFolder() {
  const QString last = Preferences().stringValue(kSaveFolder);
  if (!last.isEmpty() && QFileInfo(last).isDir())
    return last;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir())
    return documents;
  return QDir::homePath();
}

QCoro::Task<std::optional<QString>> DesktopPlatform::chooseImageFile() {
  auto *dialog = new QFileDialog();
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter(QStringLiteral("Images (*.png *.jpg *.jpeg)"));
  dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
  co_return co_await runDialog(dialog);
}
