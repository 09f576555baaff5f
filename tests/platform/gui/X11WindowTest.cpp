// SPDX-License-Identifier: ISC
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/gui/GuiFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/platform/gui/XClient.h"
#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/COnOffButton.h"
#include "platform/gui/gui/EventLoop.h"
#include "platform/gui/gui/MouseButtons.h"
#include "platform/gui/gui/X11Window.h"

using gui_fixtures::pixelAt;
using gui_fixtures::RecordingListener;

namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string folders = path;
  size_t start = 0;
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Handles events until `done` holds or `tries` hundredths of a second have passed.
template <class Condition>
void pumpUntil(X11Window& window, Condition done, int tries = 100) {
  for (int i = 0; i < tries && !done(); ++i) {
    window.processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

TEST(X11Window, ShowsTheFrameAndTakesItsClicks) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay server("640x480x24");
  ASSERT_TRUE(server.running()) << "Xvfb did not start";

  EventLoop loop;
  X11Window window(120, 80, "Drones test", 0, server.name().c_str(), &loop);
  ASSERT_TRUE(window.isOpen());
  EXPECT_NE(window.windowId(), 0u);
  EXPECT_EQ(window.bounds(), CRect(0, 0, 120, 80));

  // A blue panel with an on/off switch whose lower ("on") image is yellow.
  RecordingListener listener;
  CFrame frame(CRect(0, 0, 120, 80), &window, nullptr);
  auto* background = new CBitmap(120, 80);
  cairo_t* cr = cairo_create(background->surface());
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  frame.setBackground(background);
  background->forget();
  auto* picture = new CBitmap(20, 20);
  cr = cairo_create(picture->surface());
  cairo_set_source_rgb(cr, 1, 1, 0);
  cairo_rectangle(cr, 0, 10, 20, 10);
  cairo_fill(cr);
  cairo_destroy(cr);
  auto* button = new COnOffButton(CRect(50, 30, 70, 40), &listener, 200, picture);
  picture->forget();
  frame.addView(button);
  frame.idle();

  // A click as the server delivers it: the switch turns on.
  XClient user(server.name());
  ASSERT_TRUE(user.isOpen());
  user.click(window.windowId(), 60, 35);
  pumpUntil(window, [&] { return !listener.changes.empty(); });
  ASSERT_EQ(listener.values(), (std::vector<float>{1}));
  frame.idle();

  fixtures::TempDir dir;
  const std::string shot = dir.file("shot.png");
  pumpUntil(window, [] { return false; }, 10);  // let the server settle the map and expose
  ASSERT_TRUE(window.writeScreenshot(shot.c_str()));
  cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 120);
  const auto panel = pixelAt(image, 10, 10);
  EXPECT_EQ(panel.b, 255);
  EXPECT_EQ(panel.r, 0);
  const auto on = pixelAt(image, 60, 35);
  EXPECT_EQ(on.r, 255);
  EXPECT_EQ(on.g, 255);
  EXPECT_EQ(on.b, 0);
  cairo_surface_destroy(image);

  // An LV2 host's parent window takes a child of the kit's: it opens and shows a frame too.
  {
    X11Window child(40, 30, "", window.windowId(), server.name().c_str(), &loop);
    ASSERT_TRUE(child.isOpen());
    EXPECT_NE(child.windowId(), window.windowId());
  }

  user.requestClose(window.windowId());
  pumpUntil(window, [&] { return window.closeRequested(); });
  EXPECT_TRUE(window.closeRequested());
}

// Xlib reads every event that has come whenever it waits for a reply (here the screenshot's):
// such an event is in Xlib's queue, not on the connection, and the loop must still hand it on.
TEST(X11Window, TheLoopHandsOnEventsXlibReadWhileWaitingForAReply) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay server("640x480x24");
  ASSERT_TRUE(server.running()) << "Xvfb did not start";
  EventLoop loop;
  X11Window window(40, 30, "Drones keys", 0, server.name().c_str(), &loop);
  ASSERT_TRUE(window.isOpen());
  std::vector<int32_t> keys;
  window.setKeyHandler([&](unsigned long keysym, int32_t modifiers) {
    if (keysym == 's') keys.push_back(modifiers);
    loop.quit();
  });
  XClient user(server.name());
  ASSERT_TRUE(user.isOpen());
  user.pressControlKey(window.windowId(), 's');
  fixtures::TempDir folder;
  ASSERT_TRUE(window.writeScreenshot(folder.file("shot.png").c_str()));
  loop.runFor(5.0);  // returns at the key, long before five seconds
  EXPECT_EQ(keys, std::vector<int32_t>{kControl});
}

TEST(X11Window, NoDisplayMeansNotOpen) {
  X11Window window(10, 10, "none", 0, ":9999");
  EXPECT_FALSE(window.isOpen());
  fixtures::TempDir folder;
  EXPECT_FALSE(window.writeScreenshot(folder.file("shot.png").c_str()));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}
