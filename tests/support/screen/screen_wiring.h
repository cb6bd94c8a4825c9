#pragma once

#include "screens/common/notice_center.h"
#include "screens/common/screen_backend.h"
#include "support/screen/recording_platform.h"

#include <memory>
#include <utility>

// What a screen's C++ side is handed in a test: the notice centre it reports to and a recording
// desktop. Serves screens against any server; ScreenFixture adds a scripted one.
class ScreenWiring {
public:
  NoticeCenter notices;
  RecordingPlatform platform;

  // Hands a screen the notice centre and the recording desktop.
  void wire(ScreenBackend &screen) {
    screen.setNotices(&notices);
    screen.setPlatform(&platform);
  }
  // A screen class made with `args` and wired.
  template <typename Screen, typename... Args> std::unique_ptr<Screen> make(Args &&...args) {
    auto screen = std::make_unique<Screen>(std::forward<Args>(args)...);
    wire(*screen);
    return screen;
  }
};
