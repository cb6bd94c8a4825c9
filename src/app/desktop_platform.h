#pragma once

#include "core/platform/platform_services.h"

// The real desktop: the system clipboard, the default browser and file handler, and Qt's
// platform file dialogs (portals where the desktop offers them).
class DesktopPlatform : public PlatformServices {
public:
  void copyToClipboard(const QString &text) override;
  bool openUrl(const QUrl &url) override;
  bool openFile(const QString &path) override;
  QCoro::Task<std::optional<QString>> chooseSaveFile(QString suggestedName, QString filterName,
                                                     QString pattern) override;
  QCoro::Task<std::optional<QString>> chooseImageFile() override;

  // Where the save dialog opens: the folder last saved to, else the documents folder, else home
  // (never the folder the program was started from).
  static QString saveFolder();
};
