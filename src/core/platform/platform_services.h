#pragma once

#include <QString>
#include <QUrl>
#include <qcorotask.h>

#include <optional>

// What screens ask of the desktop: clipboard, browser, file dialogs, opening files. The app
// installs the desktop implementation; tests install a recording one.
class PlatformServices {
public:
  virtual ~PlatformServices() = default;

  virtual void copyToClipboard(const QString &text) = 0;
  // Only http and https addresses leave the program; anything else counts as unopenable.
  virtual bool canOpenUrl(const QUrl &url);
  virtual bool openUrl(const QUrl &url) = 0;
  virtual bool openFile(const QString &path) = 0;
  // The save dialog with a suggested name and one file type; nothing when cancelled.
  virtual QCoro::Task<std::optional<QString>>
  chooseSaveFile(QString suggestedName, QString filterName, QString pattern) = 0;
  // The open dialog for one picture; nothing when cancelled.
  virtual QCoro::Task<std::optional<QString>> chooseImageFile() = 0;

  static PlatformServices *current();
  static void install(PlatformServices *services);
};
