#include "support/screen/screen_fixture.h"

#include "core/api/api_config.h"
#include "core/api/http_transport.h"
#include "core/api/request_builder.h"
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

bool ScreenFixture::afterEarlierRequests() {
  const int before = server.probesAnswered();
  const QUrl probe(server.baseUrl() + QString::fromLatin1(TestHttpServer::kProbePath));
  try {
    awaitTask(
        HttpTransport::send(HttpMethod::Get, RequestBuilder::buildPlain(probe), std::nullopt));
  } catch (const std::exception &error) {
    qWarning("the probe got no answer: %s", error.what());
    return false;
  }
  return server.probesAnswered() > before;
}
