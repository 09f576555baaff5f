// SPDX-License-Identifier: ISC
// dronehost's editor subcommands run as a user runs them: screenshots of each family's editor
// in each language, their failures, and the live editor in a window on a virtual X display.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/host/DronehostRun.h"
#include "tests/host/PrivateJackServer.h"
#include "host/HostFailure.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

// Last: Xlib's macros (None, Bool) would otherwise clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace dronehost;
using namespace dronehost_run;
namespace fs = std::filesystem;

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::set<uint32_t> colours;  // the distinct pixel values
};

std::optional<Picture> readPNG(const std::string& path) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return std::nullopt;
  }
  Picture picture;
  picture.width = cairo_image_surface_get_width(image);
  picture.height = cairo_image_surface_get_height(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < picture.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    picture.colours.insert(row, row + picture.width);
  }
  cairo_surface_destroy(image);
  return picture;
}

std::string resource(const char* name) {
  return (fs::path(DRONES_TEST_BUNDLE_RESOURCES) / name).string();
}

// The leak checker of a sanitizer build lists the suppressions it used (the font library's
// lifetime allocations) on stderr at exit; the tests of one-line messages read the program's
// own lines only.
std::string withoutSuppressionReport() {
  const char* options = std::getenv("LSAN_OPTIONS");
  return std::string(options ? options : "") + (options && *options ? ":" : "") +
         "print_suppressions=0";
}


}  // namespace

TEST(DronehostEditor, ScreenshotsShowEachEditorAtItsBackgroundsSizeInEachLanguage) {
  struct Case {
    const char* component;
    const char* background;
  };
  const Case cases[] = {{"tampura", "bmp10000.png"}, {"shruti-effect", "bmp10200.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    const std::optional<Picture> background = readPNG(resource(c.background));
    ASSERT_TRUE(background);
    fixtures::TempDir folder;
    std::set<uint32_t> english;
    for (const char* language : {"en", "fr"}) {
      SCOPED_TRACE(language);
      const ProgramRun r = runIn(folder.path, {"screenshot", "-c", c.component, "--lang",
                                               language, "-o", std::string(language) + ".png"});
      ASSERT_EQ(r.exitCode, kExitSuccess) << r.err;
      const std::optional<Picture> shot = readPNG(folder.file(std::string(language) + ".png"));
      ASSERT_TRUE(shot);
      EXPECT_EQ(shot->width, background->width);
      EXPECT_EQ(shot->height, background->height);
      EXPECT_GT(shot->colours.size(), 100u);  // a drawn panel, not a blank image
      if (english.empty()) {
        english = shot->colours;
      } else {
        EXPECT_NE(shot->colours, english);  // other texts
      }
    }
    // Only the two pictures: no temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 2);
  }
}

TEST(DronehostEditor, AScreenshotThatCannotBeWrittenLeavesNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"screenshot", "-o", "missing/editor.png"}, "missing/editor.png: cannot be written"},
      {{"screenshot", "-o", "."}, ".: cannot be written: is a folder"},
      {{"screenshot", "-p", "Nowhere", "-o", "editor.png"}, "-p/--preset 'Nowhere'"},
  };
  const ScopedVariable leakReport("LSAN_OPTIONS", withoutSuppressionReport().c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fixtures::TempDir folder;
    const ProgramRun r = runIn(folder.path, c.args);
    EXPECT_NE(r.exitCode, kExitSuccess);
    EXPECT_EQ(r.err.rfind("dronehost: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(folder.path));
  }
  fixtures::TempDir folder;
  EXPECT_EQ(runIn(folder.path, {"screenshot", "-o", "missing/editor.png"}).exitCode, kExitFailed);
}

TEST(DronehostEditor, EditWithoutADisplaySaysSo) {
  const ScopedVariable noDisplay("DISPLAY", nullptr);
  const ScopedVariable leakReport("LSAN_OPTIONS", withoutSuppressionReport().c_str());
  fixtures::TempDir folder;
  const ProgramRun r = runIn(folder.path, {"edit", "-q"});
  EXPECT_EQ(r.exitCode, kExitFailed);
  EXPECT_EQ(r.err, "dronehost: edit: no X display to show the editor on (is DISPLAY set?)\n");
}

TEST(DronehostEditor, EditShowsTheEditorInAWindowOfTheDisplay) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const VirtualDisplay display;
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  const ScopedVariable useDisplay("DISPLAY", display.name().c_str());
  fixtures::TempDir folder;
  // The window closes itself once the screenshot is taken.
  const ProgramRun r = runIn(folder.path, {"edit", "--screenshot-after", "2", "window.png"});
  ASSERT_EQ(r.exitCode, kExitSuccess) << r.err;
  const std::optional<Picture> shot = readPNG(folder.file("window.png"));
  ASSERT_TRUE(shot);
  const std::optional<Picture> background = readPNG(resource("bmp10000.png"));
  ASSERT_TRUE(background);
  EXPECT_EQ(shot->width, background->width);
  EXPECT_EQ(shot->height, background->height);
  EXPECT_GT(shot->colours.size(), 100u);  // the panel, not a blank window
}

// The live editor plays as `play` does; a JACK server that goes away ends both alike.
TEST(DronehostEditor, AJackServerThatGoesAwayEndsTheEdit) {
  if (!onPath("Xvfb") || !onPath("jackd")) GTEST_SKIP() << "Xvfb or jackd is not installed";
  const VirtualDisplay display;
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  PrivateJackServer server(48000);
  ASSERT_TRUE(server.running()) << "the JACK server did not start";
  const ScopedVariable useDisplay("DISPLAY", display.name().c_str());
  const ScopedVariable leakReport("LSAN_OPTIONS", withoutSuppressionReport().c_str());
  fixtures::TempDir folder;
  const ProgramRun r = runUntilServerStops(
      server, SIGKILL, folder, {"edit", "--screenshot-after", "120", "shot.png"},
      "press Ctrl-C to stop\n");
  EXPECT_EQ(r.exitCode, kExitFailed) << r.err;
  const std::string last = "dronehost: playback stopped: the JACK server '" + server.name() +
                           "' shut down or dropped dronehost\n";
  EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), last.size())), last) << r.err;
}

namespace {

// The top-level window called `title` on `x`, once it is there; 0 if it never comes.
Window findWindow(Display* x, const char* title) {
  Window found = 0;
  for (int attempt = 0; attempt < 200 && !found; ++attempt) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(x, children[i], &name) && name && std::string(name) == title)
        found = children[i];
      if (name) XFree(name);
    }
    if (children) XFree(children);
    if (!found) usleep(20000);
  }
  return found;
}

// Presses Ctrl-S in the top-level window called `title` on `display`, once it is there.
bool pressControlS(const std::string& display, const char* title) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  bool sent = false;
  if (const Window window = findWindow(x, title)) {
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.display = x;
    key.xkey.window = window;
    key.xkey.root = DefaultRootWindow(x);
    key.xkey.state = ControlMask;
    key.xkey.keycode = XKeysymToKeycode(x, XK_s);
    key.xkey.same_screen = True;
    sent = XSendEvent(x, window, True, KeyPressMask, &key) != 0;
    XFlush(x);
  }
  XCloseDisplay(x);
  return sent;
}

// Whether the window called `title` comes up on `display`.
bool windowShows(const std::string& display, const char* title) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  const bool shown = findWindow(x, title) != 0;
  XCloseDisplay(x);
  return shown;
}

// What a live edit runs in: the virtual display, no JACK server, ALSA's null device, and leak
// reports without the list of suppressions used.
struct LiveEditEnvironment {
  explicit LiveEditEnvironment(const VirtualDisplay& display)
      : useDisplay("DISPLAY", display.name().c_str()),
        noServer("JACK_DEFAULT_SERVER", "dronehost-absent"),
        noSound("AUDIODEV", "null"),
        leakReport("LSAN_OPTIONS", withoutSuppressionReport().c_str()) {}
  const ScopedVariable useDisplay, noServer, noSound, leakReport;
};

}  // namespace

// The edit is kept in the state it was started from: on Ctrl-S while the window is open, and
// when it closes; without a state, closing says how to keep one.
TEST(DronehostEditor, EditSavesItsStateOnControlSAndOnClose) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const VirtualDisplay display;
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  const LiveEditEnvironment environment(display);
  fixtures::TempDir folder, logs;

  // The window stays open until the test stops it, so only Ctrl-S can have saved the file.
  const pid_t pid = startIn(folder.path, DRONEHOST_PATH,
                            {"edit", "--state", "mine.aupreset", "--set", "PR_G_SPEED=150",
                             "--screenshot-after", "120", "shot.png"},
                            logs.file("log"));
  // Pressed again every half second while nothing is saved: a busy machine may still be
  // building the editor when the first press arrives.
  for (int i = 0; i < 60 && !fs::exists(folder.path / "mine.aupreset"); ++i) {
    ASSERT_TRUE(pressControlS(display.name(), "Kelvaro"));
    for (int wait = 0; wait < 25 && !fs::exists(folder.path / "mine.aupreset"); ++wait)
      usleep(20000);
  }
  EXPECT_TRUE(fs::exists(folder.path / "mine.aupreset")) << "Ctrl-S saved nothing";
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the editor ended by itself";
  kill(pid, SIGTERM);  // as Ctrl-C in its terminal: the edit closes, saving once more
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(logs.path / "log");
  EXPECT_NE(slurp(logs.path / "log").find("saved mine.aupreset"), std::string::npos);

  // Reopened and closed, it is saved again, and keeps what the first edit set.
  const ProgramRun reopened =
      runIn(folder.path, {"edit", "--state", "mine.aupreset", "--screenshot-after", "0.5", "b.png"});
  EXPECT_EQ(reopened.exitCode, kExitSuccess) << reopened.err;
  EXPECT_NE(reopened.err.find("saved mine.aupreset"), std::string::npos) << reopened.err;
  const ProgramRun fromSaved = runIn(folder.path, {"render", "-q", "-d", "1", "--seed", "1",
                                                   "--state", "mine.aupreset", "-o", "a.wav"});
  const ProgramRun direct = runIn(folder.path, {"render", "-q", "-d", "1", "--seed", "1", "--set",
                                                "PR_G_SPEED=150", "-o", "b.wav"});
  EXPECT_EQ(fromSaved.exitCode, kExitSuccess) << fromSaved.err;
  EXPECT_EQ(slurp(folder.path / "a.wav"), slurp(folder.path / "b.wav"));

  const ProgramRun unkept = runIn(folder.path, {"edit", "--screenshot-after", "0.5", "c.png"});
  EXPECT_EQ(unkept.exitCode, kExitSuccess) << unkept.err;
  EXPECT_NE(unkept.err.find("the edit was not kept; to keep one, run dronehost edit --state"),
            std::string::npos)
      << unkept.err;
}

// Ctrl-C ends an edit whose state has meanwhile become a FIFO that nobody reads: the save on
// closing gives up at once, saying so, instead of waiting for a second Ctrl-C.
TEST(DronehostEditor, AnInterruptedEditDoesNotWaitForAReaderOfItsState) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const VirtualDisplay display;
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  const LiveEditEnvironment environment(display);
  fixtures::TempDir folder, logs;
  const pid_t pid = startIn(folder.path, DRONEHOST_PATH, {"edit", "--state", "mine.aupreset"},
                            logs.file("log"));
  ASSERT_TRUE(windowShows(display.name(), "Kelvaro"));
  const fs::path fifo = folder.path / "mine.aupreset";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  kill(pid, SIGINT);
  const std::optional<int> ended = endsWithin(pid, 20);
  int status = ended.value_or(0);
  if (!ended) {
    ADD_FAILURE() << "the save still waits for a reader";
    slurp(fifo);  // the reader it waits for
    waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitFailed)
      << status << ": " << slurp(logs.path / "log");
  EXPECT_NE(slurp(logs.path / "log").find(
                "mine.aupreset: cannot be written: interrupted while waiting for a reader"),
            std::string::npos)
      << slurp(logs.path / "log");
}
