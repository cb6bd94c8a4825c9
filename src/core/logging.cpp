#include "core/logging.h"

#include <cstdio>

Q_LOGGING_CATEGORY(lcApi, "halcyte.api")
Q_LOGGING_CATEGORY(lcStore, "halcyte.store")
Q_LOGGING_CATEGORY(lcPrinter, "halcyte.printer")
Q_LOGGING_CATEGORY(lcUi, "halcyte.ui")

namespace {
void stdoutHandler(QtMsgType, const QMessageLogContext &, const QString &message) {
  const QByteArray line = message.toUtf8();
  std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Installed when the core library is loaded, so that a test program without the app's main
// also gets the core's diagnostic lines on standard output.
struct InstallAtLoad {
  InstallAtLoad() { installStdoutLogging(); }
} installAtLoad;
} // namespace

void installStdoutLogging() {
  qInstallMessageHandler(stdoutHandler);
}
