#pragma once

#include "support/screen/screen_wiring.h"
#include "support/test_http_server.h"

#include <QString>

// What a screen's C++ side meets in a test: a scripted server the client talks to, the notice
// centre it reports to and a recording desktop. One per test class, as a member.
class ScreenFixture : public ScreenWiring {
public:
  TestHttpServer server;

  // For initTestCase: settings in test mode, secrets in memory, the client pointed at `server`.
  // False when the server cannot listen.
  [[nodiscard]] bool start();

  // For init: nothing recorded or scripted, a fresh desktop, and signed in with `token` (an
  // empty token leaves the stored secrets as they are).
  void reset(const QString &token = QStringLiteral("t"));
};
