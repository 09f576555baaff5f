#include <cairo.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "GuiFixtures.h"
#include "TempDir.h"
#include "XClient.h"
#include "gui/CBitmap.h"
#include "gui/CFrame.h"
#include "gui/COnOffButton.h"
#include "gui/EventLoop.h"
#include "gui/MouseButtons.h"
#include "gui/X11Window.h"

extern char** environ;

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

// A virtual X server of our own on a display number nobody uses, stopped at the end.
class VirtualDisplay {
public:
  VirtualDisplay() {
    for (int n = 90; n < 200; ++n) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      name_ = ":" + std::to_string(n);
      socket_ = "/tmp/.X11-unix/X" + std::to_string(n);
      break;
    }
    if (name_.empty()) return;
    std::vector<std::string> args{"Xvfb", name_, "-screen", "0", "640x480x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!pid_) return;
    for (int i = 0; i < 100 && !std::filesystem::exists(socket_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~VirtualDisplay() {
    if (!pid_) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  bool ready() const { return pid_ && std::filesystem::exists(socket_); }
  const char* name() const { return name_.c_str(); }

private:
  std::string name_;
  std::string socket_;
  pid_t pid_ = 0;
};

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
  VirtualDisplay server;
  ASSERT_TRUE(server.ready()) << "Xvfb did not start on " << server.name();

  EventLoop loop;
  X11Window window(120, 80, "Drones test", 0, server.name(), &loop);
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
    X11Window child(40, 30, "", window.windowId(), server.name(), &loop);
    ASSERT_TRUE(child.isOpen());
    EXPECT_NE(child.windowId(), window.windowId());
  }

  user.requestClose(window.windowId());
  pumpUntil(window, [&] { return window.closeRequested(); });
  EXPECT_TRUE(window.closeRequested());
}

TEST(X11Window, NoDisplayMeansNotOpen) {
  X11Window window(10, 10, "none", 0, ":9999");
  EXPECT_FALSE(window.isOpen());
  EXPECT_FALSE(window.writeScreenshot("/dev/null"));
}
