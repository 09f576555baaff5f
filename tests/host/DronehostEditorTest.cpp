// dronehost's editor subcommands run as a user runs them: screenshots of each family's editor
// in each language, their failures, and the live editor in a window on a virtual X display.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DronehostRun.h"
#include "HostFailure.h"
#include "TempDir.h"
#include "VirtualDisplay.h"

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

// Sets an environment variable for one scope (the programs a test runs inherit it).
class ScopedVariable {
public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_;
};

// The leak checker of a sanitizer build lists the suppressions it used (the font library's
// lifetime allocations) on stderr at exit; the tests of one-line messages read the program's
// own lines only.
std::string withoutSuppressionReport() {
  const char* options = std::getenv("LSAN_OPTIONS");
  return std::string(options ? options : "") + (options && *options ? ":" : "") +
         "print_suppressions=0";
}

bool onPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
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
