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

  // For proving that something was not sent: sends a request of its own through the client's
  // transport and waits until the server has answered it. Whatever the client had started
  // before it has reached the server by then (the probe itself is not recorded, though it may
  // open a connection). False when it got no answer.
  [[nodiscard]] bool afterEarlierRequests();
};
