#pragma once

#include "core/download_progress.h"

#include <QtQml/qqmlregistration.h>

// Lets views read a download's progress and stop it.
struct DownloadProgressForeign {
  Q_GADGET
  QML_FOREIGN(DownloadProgress)
  QML_NAMED_ELEMENT(DownloadProgress)
  QML_UNCREATABLE("Made by the screen that downloads.")
};
