/*
 * Holds one process-wide services pointer, null until install() sets it, and the default link
 * test. The pointer is stored without taking ownership.
 */
#include "core/platform/platform_services.h"

namespace {
PlatformServices *&installed() {
  static PlatformServices *services = nullptr;
  return services;
}
} // namespace

bool PlatformServices::canOpenUrl(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

PlatformServices *PlatformServices::current() {
  return installed();
}

void PlatformServices::install(PlatformServices *services) {
  installed() = services;
}
