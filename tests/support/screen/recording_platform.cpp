/*
 * Each call is recorded first and then answered from the preset members, so refused and cancelled
 * requests are on record too. The choosers finish without waiting for anything.
 */
#include "support/screen/recording_platform.h"

void RecordingPlatform::copyToClipboard(const QString &text) {
  copied.append(text);
}

bool RecordingPlatform::openUrl(const QUrl &url) {
  openedUrls.append(url);
  return urlOpens;
}

bool RecordingPlatform::openFile(const QString &path) {
  openedFiles.append(path);
  return fileOpens;
}

QCoro::Task<std::optional<QString>>
RecordingPlatform::chooseSaveFile(QString suggestedName, QString filterName, QString pattern) {
  saveRequests.append(suggestedName + QLatin1Char('|') + filterName + QLatin1Char('|') + pattern);
  std::optional<QString> answer = savePath; // a copy: co_return would move from the member
  co_return answer;
}

QCoro::Task<std::optional<QString>> RecordingPlatform::chooseImageFile() {
  ++imageRequests;
  // Copied as in chooseSaveFile, so the preset choice is still there for the next call.
  std::optional<QString> answer = imagePath;
  co_return answer;
}
