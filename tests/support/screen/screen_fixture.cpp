/*
 * Prepares the process-wide settings, secrets and base URL once in start(), then clears the
 * per-test records in reset().
 */
#include "support/screen/screen_fixture.h"

#include "core/api/api_config.h"
#include "core/api_service.h"
#include "core/secure_store.h"
#include "support/test_support.h"

#include <QStandardPaths>

bool ScreenFixture::start() {
  QStandardPaths::setTestModeEnabled(true);
  SecureStore::useMemoryBackend();
  if (!server.listen())
    return false;
  // The port is known only once the server listens.
  ApiConfig::overrideBaseUrl(server.baseUrl());
  return true;
}

void ScreenFixture::reset(const QString &token) {
  if (!token.isEmpty())
    awaitTask(ApiService::saveToken(token));
  server.clear();
  notices.clearHistory();
  platform.reset();
}
