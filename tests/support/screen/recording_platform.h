#pragma once

#include "core/platform/platform_services.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The desktop as a test sees it: every request a screen makes is recorded, and each dialog answers
// what the test set beforehand.
class RecordingPlatform : public PlatformServices {
public:
  // How the desktop answers.
  bool urlOpens = true;             // openUrl succeeds
  bool fileOpens = true;            // openFile finds a viewer
  std::optional<QString> savePath;  // the save dialog's choice; nothing = cancelled
  std::optional<QString> imagePath; // the picture dialog's choice; nothing = cancelled

  // What was asked of it, in order.
  QStringList copied;
  QList<QUrl> openedUrls;
  QStringList openedFiles;
  QStringList saveRequests; // "suggested name|filter name|pattern"
  int imageRequests = 0;

  // Back to the answers and records of a fresh desktop.
  void reset() { *this = RecordingPlatform(); }

  void copyToClipboard(const QString &text) override;
  bool openUrl(const QUrl &url) override;
  bool openFile(const QString &path) override;
  QCoro::Task<std::optional<QString>> chooseSaveFile(QString suggestedName, QString filterName,
                                                     QString pattern) override;
  QCoro::Task<std::optional<QString>> chooseImageFile() override;
};
