// SPDX-License-Identifier: ISC
// The LV2 user interface in a window of its own (run on a virtual X display by
// with-xvfb.sh): what it tells the plug-in when it opens and when the user chooses a sound
// file, what it takes from the plug-in's notifications, the strip below the panel as it looks
// and as clicks on it write the ports, and the scales it is drawn at.
#include <gtest/gtest.h>

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/ui/ui.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lv2/DronesUris.h"
#include "lv2/FactoryPresets.h"
#include "lv2/ui/DroneUI.h"
#include "lv2/ui/PaneStack.h"
#include "lv2/ui/StripView.h"
#include "editor/KVSelectFileGUI.h"
#include "tests/lv2/LV2TestHost.h"
#include "tests/platform/gui/XClient.h"
#include "tests/support/SoundFixtures.h"
#include "editor/TampuraVstEditor.h"
#include "tests/support/TempDir.h"
#include "platform/corefoundation/cf/Bundle.h"
#include "platform/gui/gui/CFileSelector.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/CKickButton.h"

// Last: Xlib defines Bool, a name the LV2 headers use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct Written {
  uint32_t port;
  uint32_t format;
  std::vector<uint8_t> bytes;
};

class DroneUIFixture : public testing::Test {
protected:
  DroneUIFixture() {
    // The UI takes its pictures from its own bundle; in this process the bundle's library is
    // not loaded, so the bundle is the main one.
    static const bool once = cf::Bundle::setMainFolder(DRONES_LV2_BUNDLE);
    (void)once;
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    parentFeature = {LV2_UI__parent, reinterpret_cast<void*>(DefaultRootWindow(display))};
    mapFeature = {LV2_URID__map, &urids.mapFeature};
  }
  ~DroneUIFixture() override {
    ui.reset();
    CFileSelector::setDialog({});
    if (display != nullptr) XCloseDisplay(display);
  }

  void SetUp() override {
    if (display == nullptr) GTEST_SKIP() << "no X display";
  }

  void open(const char* uri, const LV2_Feature* extra = nullptr) {
    const LV2_Feature* features[] = {&mapFeature, &parentFeature, &resizeFeature, extra, nullptr};
    LV2UI_Widget widget = nullptr;
    ui = DroneUI::create(*findDronePluginKind(uri), writeFunction, this, &widget, features);
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(widget, nullptr);
    window = reinterpret_cast<Window>(widget);
    ERect* size = nullptr;
    ui->editorView().getRect(&size);
    EXPECT_GT(size->right, 300);  // the panel's picture was found
  }

  static void writeFunction(LV2UI_Controller controller, uint32_t port, uint32_t size,
                            uint32_t format, const void* buffer) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    static_cast<DroneUIFixture*>(controller)->written.push_back({port, format, {bytes, bytes + size}});
  }

  const LV2_Atom_Object* object(const Written& w) const {
    if (w.format != urids.map(LV2_ATOM__eventTransfer)) return nullptr;
    const auto* atom = reinterpret_cast<const LV2_Atom*>(w.bytes.data());
    if (atom->type != urids.map(LV2_ATOM__Object)) return nullptr;
    return reinterpret_cast<const LV2_Atom_Object*>(atom);
  }

  // Opens the UI with the host's scale factor.
  void openAt(const char* uri, float scale) {
    scaleOption = scale;
    scaleOptions[0] = {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_UI__scaleFactor), sizeof scaleOption,
                  urids.map(LV2_ATOM__Float), &scaleOption};
    open(uri, &optionsFeature);
  }

  // Everything drawn and on the screen.
  void settle() {
    ui->idle();
    ui->editorView().getFrame()->redraw();
    ui->stripFrame().redraw();
    XSync(display, False);
  }

  // The panel's size, in panel pixels.
  CPoint panelSize() const {
    ERect* rect = nullptr;
    ui->editorView().getRect(&rect);
    return CPoint(rect->right - rect->left, rect->bottom - rect->top);
  }

  // A left click, as the X server delivers it, at the middle of `target` (strip coordinates).
  void clickOnStrip(const CRect& target, unsigned int modifiers = 0) {
    const double factor = ui->panes().scale().factor();
    const int x = static_cast<int>((target.left + target.right) / 2 * factor);
    const int y = static_cast<int>(((target.top + target.bottom) / 2 + panelSize().v) * factor);
    XClient(DisplayString(display)).click(window, x, y, modifiers);
    ui->idle();
  }

  // The control-port writes since `from`: port and value.
  std::vector<std::pair<uint32_t, float>> portWrites(size_t from = 0) const {
    std::vector<std::pair<uint32_t, float>> writes;
    for (size_t i = from; i < written.size(); ++i) {
      if (written[i].format != 0 || written[i].bytes.size() != sizeof(float)) continue;
      float value;
      std::memcpy(&value, written[i].bytes.data(), sizeof value);
      writes.emplace_back(written[i].port, value);
    }
    return writes;
  }

  // A patch:Set of `property` on the notify port, as the plug-in reports; `value` forges the
  // value.
  void report(const char* property, const std::function<void(LV2_Atom_Forge&)>& value,
              uint32_t notifyPort) {
    uint8_t buffer[512];
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &urids.mapFeature);
    lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
    LV2_Atom_Forge_Frame frame;
    auto* set = reinterpret_cast<LV2_Atom*>(
        lv2_atom_forge_object(&forge, &frame, 0, urids.map(LV2_PATCH__Set)));
    lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__property));
    lv2_atom_forge_urid(&forge, urids.map(property));
    lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__value));
    value(forge);
    lv2_atom_forge_pop(&forge, &frame);
    ui->portEvent(notifyPort, lv2_atom_total_size(set), urids.map(LV2_ATOM__eventTransfer), set);
    lastReport.assign(buffer, buffer + lv2_atom_total_size(set));
  }
  // What MIDI chose, as the plug-in reports it.
  void report(const char* property, int32_t chosen, uint32_t notifyPort) {
    report(property, [chosen](LV2_Atom_Forge& f) { lv2_atom_forge_int(&f, chosen); }, notifyPort);
  }

  static int hostResize(LV2UI_Feature_Handle handle, int width, int height) {
    static_cast<DroneUIFixture*>(handle)->toldSizes.emplace_back(width, height);
    return 0;
  }

  Display* display = nullptr;
  Window window = 0;
  mutable LV2UridMap urids;
  LV2_Feature parentFeature{}, mapFeature{};
  LV2UI_Resize resizeHost{this, hostResize};
  LV2_Feature resizeFeature{LV2_UI__resize, &resizeHost};
  std::vector<std::pair<int, int>> toldSizes;
  std::vector<uint8_t> lastReport;
  float scaleOption = 1.0f;
  LV2_Options_Option scaleOptions[2] = {{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
                                        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  LV2_Feature optionsFeature{LV2_OPTIONS__options, scaleOptions};
  std::unique_ptr<DroneUI> ui;
  std::vector<Written> written;
};

TEST_F(DroneUIFixture, AsksThePluginForItsSoundFilesWhenItOpens) {
  open("urn:ovnr:drones:kelvaro");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].port, 40u);  // the control port after the 40 parameters
  const LV2_Atom_Object* get = object(written[0]);
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get->body.otype, urids.map(LV2_PATCH__Get));
}

TEST_F(DroneUIFixture, ASoundFileButtonSendsAPatchSetAndSwitchesTheStringOn) {
  fixtures::TempDir dir;
  fixtures::Pcm pcm;
  pcm.samples.assign(441, 1000);
  const std::string wave = dir.file("string.wav");
  ASSERT_TRUE(fixtures::waveFile(pcm).save(wave));
  open("urn:ovnr:drones:miravel");
  written.clear();
  CFileSelector::setDialog([&](const CFileSelectRequest&) { return std::optional<std::string>(wave); });
  const CRect r = ui->editorView().selectFileGroup()->button(1)->getFrameRect();
  ui->editorView().getFrame()->click(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), kLButton);

  // The choice goes out; the string is switched on once the plug-in answers that it took it.
  ASSERT_EQ(written.size(), 1u);
  const LV2_Atom_Object* set = object(written[0]);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(written[0].port, 33u);
  EXPECT_EQ(set->body.otype, urids.map(LV2_PATCH__Set));
  const LV2_Atom* property = nullptr;
  const LV2_Atom* value = nullptr;
  lv2_atom_object_get(set, urids.map(LV2_PATCH__property), &property, urids.map(LV2_PATCH__value),
                      &value, 0);
  ASSERT_TRUE(property && value);
  EXPECT_EQ(reinterpret_cast<const LV2_Atom_URID*>(property)->body,
            urids.map("urn:ovnr:drones:param:MV_STRING_FILE_2"));
  EXPECT_EQ(value->type, urids.map(LV2_ATOM__Path));
  EXPECT_STREQ(static_cast<const char*>(LV2_ATOM_BODY_CONST(value)), wave.c_str());

  // The plug-in's answer on its notification port: the slot holds the file now.
  const std::vector<uint8_t> answer = written[0].bytes;
  ui->portEvent(34, static_cast<uint32_t>(answer.size()), urids.map(LV2_ATOM__eventTransfer),
                answer.data());
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1].port, 6u);  // PR_MV_S_2_ON
  float on = 0.0f;
  std::memcpy(&on, written[1].bytes.data(), sizeof on);
  EXPECT_EQ(on, 1.0f);
}

TEST_F(DroneUIFixture, TakesTheSoundFileNamesThePluginReports) {
  open("urn:ovnr:drones:kelvaro");
  report("urn:ovnr:drones:param:STRING_FILE_3",
         [](LV2_Atom_Forge& f) { lv2_atom_forge_path(&f, "::Pancham-20040724-Sa", 21); }, 41);
  EXPECT_EQ(ui->ports().soundFile(2), "::Pancham-20040724-Sa");
  // A message cut short is not read.
  ui->portEvent(41, sizeof(LV2_Atom), urids.map(LV2_ATOM__eventTransfer), lastReport.data());
  const float decibels = -12.0f;  // the level ports read decibels
  ui->portEvent(11, sizeof decibels, 0, &decibels);
  EXPECT_NEAR(ui->ports().getFader(1), 0.25f, 1e-3f);
}

// A pixel's colour, without its alpha.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(s) +
                             static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
  uint32_t value;
  std::memcpy(&value, row + 4 * x, sizeof value);
  return value & 0xFFFFFFu;
}

// A host's scale factor of 2: the panel drawn at twice the size, its pictures the ones drawn at
// twice the size, pixel for pixel.
TEST_F(DroneUIFixture, AScaleFactorOfTwoDrawsThePanelAtDoubleDensity) {
  openAt("urn:ovnr:drones:kelvaro", 2.0f);
  CFrame* frame = ui->editorView().getFrame();
  frame->redraw();
  cairo_surface_t* image = frame->image();
  ERect* size = nullptr;
  ui->editorView().getRect(&size);
  ASSERT_EQ(cairo_image_surface_get_width(image), 2 * (size->right - size->left));
  ASSERT_EQ(cairo_image_surface_get_height(image), 2 * (size->bottom - size->top));

  cairo_surface_t* picture = cairo_image_surface_create_from_png(
      (std::string(DRONES_LV2_BUNDLE) + "/Contents/Resources/bmp10000@2x.png").c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  // The name and the emblem left of the faders, where only the background lies.
  int differing = 0;
  for (int y = 0; y < 340; ++y) {
    for (int x = 0; x < 180; ++x) differing += pixel(image, x, y) != pixel(picture, x, y);
  }
  EXPECT_EQ(differing, 0);
  cairo_surface_destroy(picture);
}

// The window as the X server shows it, at 1x and 2x: the panel on top exactly as the editor
// draws it, the strip below with its texts. The pictures stay beside the test for a person to see.
TEST_F(DroneUIFixture, TheWindowShowsThePanelPixelForPixelAndTheStripBelow) {
  struct Case {
    const char* uri;
    float scale;
    const char* picture;
  };
  for (const Case& c : {Case{"urn:ovnr:drones:kelvaro", 1.0f, "lv2-ui-kelvaro-1x.png"},
                        Case{"urn:ovnr:drones:kelvaro", 2.0f, "lv2-ui-kelvaro-2x.png"},
                        Case{"urn:ovnr:drones:miravel", 1.0f, "lv2-ui-miravel-1x.png"}}) {
    SCOPED_TRACE(c.picture);
    openAt(c.uri, c.scale);
    settle();
    const std::string path = std::string(DRONES_SCREENSHOT_DIR) + "/" + c.picture;
    ASSERT_TRUE(ui->panes().writeScreenshot(path.c_str()));
    cairo_surface_t* shot = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
    const int k = static_cast<int>(c.scale);
    const CPoint panel = panelSize();
    ASSERT_EQ(cairo_image_surface_get_width(shot), panel.h * k);
    ASSERT_EQ(cairo_image_surface_get_height(shot), (panel.v + ui->stripView().getHeight()) * k);

    cairo_surface_t* drawn = ui->editorView().getFrame()->image();
    int differing = 0;
    for (int y = 0; y < panel.v * k; ++y) {
      for (int x = 0; x < panel.h * k; ++x) differing += pixel(shot, x, y) != pixel(drawn, x, y);
    }
    EXPECT_EQ(differing, 0);
    // The strip: wood, boxes and dark text, not one colour.
    int dark = 0;
    for (int y = panel.v * k; y < (panel.v + ui->stripView().getHeight()) * k; ++y) {
      for (int x = 0; x < panel.h * k; ++x) {
        const uint32_t p = pixel(shot, x, y);
        dark += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60;
      }
    }
    EXPECT_GT(dark, 200 * k * k);
    cairo_surface_destroy(shot);
    ui.reset();
  }
}

// Clicks on the strip's arrows and switch, delivered by the X server at 1x and at 1.5x (where
// the window's pixels are not the panel's), write the ports they control.
TEST_F(DroneUIFixture, ClicksOnTheStripWriteItsPorts) {
  const DronePluginKind& kind = *findDronePluginKind("urn:ovnr:drones:kelvaro");
  const DronePortLayout layout = DronePortLayout::of(kind);
  const float sa = static_cast<float>(factoryPresets(kind.family).front().saNote);
  struct Case {
    StripControl control;
    int32_t direction;
    unsigned int state;
    uint32_t port;
    float value;
  };
  const Case cases[] = {
      {StripControl::SaNote, 1, 0, layout.saNote(), sa + 1.0f},
      {StripControl::SaNote, -1, 0, layout.saNote(), sa - 1.0f},
      {StripControl::A4, -1, 0, layout.a4(), 439.0f},
      {StripControl::A4, 1, ShiftMask, layout.a4(), 440.1f},
      {StripControl::Quality, -1, 0, 0, 1.0f},  // from High to Correct
      {StripControl::Quality, 1, 0, 0, 2.0f},   // High is the top
      {StripControl::TempoSync, 1, 0, layout.tempoSync(), 1.0f},
      // From the port's default, full variation.
      {StripControl::Variation, -1, 0, layout.pluckVariation(), 95.0f},
      {StripControl::Variation, -1, ShiftMask, layout.pluckVariation(), 99.0f},
  };
  for (const float scale : {1.0f, 1.5f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << scale << "x, control " << static_cast<int>(c.control)
                                      << " direction " << c.direction);
      openAt(kind.uri, scale);
      EXPECT_EQ(ui->panes().scale().factor(), scale);
      const size_t from = written.size();
      clickOnStrip(ui->stripView().target(c.control, c.direction), c.state);
      const auto writes = portWrites(from);
      ASSERT_EQ(writes.size(), 1u);
      EXPECT_EQ(writes[0].first, c.port);
      EXPECT_NEAR(writes[0].second, c.value, 1e-4f);
      ui.reset();
    }
  }
  // The wheel over a field steps it too.
  openAt(kind.uri, 1.0f);
  const CRect a4 = ui->stripView().target(StripControl::A4, 1);
  const size_t from = written.size();
  ui->stripFrame().mouseWheel(CPoint(a4.left - 20, (a4.top + a4.bottom) / 2), 1.0f, 0);
  EXPECT_EQ(portWrites(from), (std::vector<std::pair<uint32_t, float>>{{layout.a4(), 441.0f}}));
  // The shruti box has neither tempo sync nor variation.
  ui.reset();
  open("urn:ovnr:drones:miravel");
  EXPECT_TRUE(ui->stripView().target(StripControl::TempoSync, 1).isEmpty());
  EXPECT_TRUE(ui->stripView().target(StripControl::Variation, 1).isEmpty());
}

// The Sa that sounds is MIDI's while it chose one, and the arrows step from there; the preset
// is the program MIDI chose, or else the one the ports match.
TEST_F(DroneUIFixture, TheStripFollowsWhatMidiChose) {
  const DronePluginKind& kind = *findDronePluginKind("urn:ovnr:drones:kelvaro");
  const DronePortLayout layout = DronePortLayout::of(kind);
  open(kind.uri);
  EXPECT_EQ(ui->stripModel().currentPreset(), std::optional<size_t>(0));
  report(drones_uris::kMidiSaNote, 50, layout.notify());
  report(drones_uris::kMidiProgram, 3, layout.notify());
  EXPECT_EQ(ui->stripModel().value(StripControl::SaNote), 50.0f);
  EXPECT_EQ(ui->stripModel().currentPreset(), std::optional<size_t>(3));
  const size_t from = written.size();
  clickOnStrip(ui->stripView().target(StripControl::SaNote, 1));
  const auto writes = portWrites(from);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], std::make_pair(layout.saNote(), 51.0f));

  // Nothing chosen any more, and a port moved: no factory program matches.
  report(drones_uris::kMidiProgram, -1, layout.notify());
  const float level = -20.0f;
  ui->portEvent(1, sizeof level, 0, &level);
  EXPECT_EQ(ui->stripModel().currentPreset(), std::nullopt);
  // A report cut short, or of another type, changes nothing.
  report(drones_uris::kMidiSaNote, 40, layout.notify() + 1);
  EXPECT_EQ(ui->stripModel().value(StripControl::SaNote), 51.0f);
}

// The user resizes the window: the largest of 1x, 1.5x and 2x that fits, and the host told
// the size of that step; a window smaller than 1x keeps 1x.
TEST_F(DroneUIFixture, ResizingTakesTheLargestScaleStepThatFits) {
  openAt("urn:ovnr:drones:kelvaro", 1.0f);
  ui->idle();
  const CPoint panel = panelSize();
  const int w = panel.h, h = panel.v + ui->stripView().getHeight();
  ASSERT_EQ(toldSizes.back(), std::make_pair(w, h));
  struct Case {
    int width, height;
    double factor;
  };
  for (const Case& c : {Case{2 * w, 2 * h, 2.0}, Case{2 * w - 1, 2 * h + 50, 1.5},
                        Case{3 * w, 3 * h, 2.0}, Case{w / 2, h / 2, 1.0},
                        Case{(3 * w + 1) / 2, (3 * h + 1) / 2, 1.5}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    ui->resized(c.width, c.height);
    ui->idle();
    EXPECT_EQ(ui->panes().scale().factor(), c.factor);
    const int sw = static_cast<int>(std::ceil(w * c.factor));
    const int sh = static_cast<int>(std::ceil(h * c.factor));
    EXPECT_EQ(ui->panes().size().h, sw);
    EXPECT_EQ(toldSizes.back(), std::make_pair(sw, sh));
    // The host may let the user shrink it down to 1x.
    XSizeHints hints{};
    long supplied = 0;
    XSync(display, False);
    ASSERT_TRUE(XGetWMNormalHints(display, window, &hints, &supplied));
    EXPECT_EQ(hints.flags & (PMinSize | PBaseSize), PMinSize | PBaseSize);
    EXPECT_EQ(std::make_pair(hints.min_width, hints.min_height), std::make_pair(w, h));
    EXPECT_EQ(std::make_pair(hints.base_width, hints.base_height), std::make_pair(sw, sh));
  }
  // The host resizing the window itself, as a user's drag does.
  XResizeWindow(display, window, static_cast<unsigned>(2 * w), static_cast<unsigned>(2 * h));
  XSync(display, False);
  for (int i = 0; i < 50 && ui->panes().scale().factor() != 2.0; ++i) ui->idle();
  EXPECT_EQ(ui->panes().scale().factor(), 2.0);
  // At 1.5x the panel is the double-size drawing reduced: a picture for a person to see.
  ui->resized((3 * w + 1) / 2, (3 * h + 1) / 2);
  settle();
  const std::string path = std::string(DRONES_SCREENSHOT_DIR) + "/lv2-ui-kelvaro-1.5x.png";
  EXPECT_TRUE(ui->panes().writeScreenshot(path.c_str()));
}

// Without a scale from the host, the desktop's Xft.dpi setting chooses it.
TEST_F(DroneUIFixture, WithoutAHostScaleTheDisplaysDpiChoosesIt) {
  const Window root = DefaultRootWindow(display);
  const std::string resources = "Xft.dpi:\t144\n";
  XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(display, False);
  open("urn:ovnr:drones:miravel");
  XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
  XSync(display, False);
  EXPECT_EQ(ui->panes().scale().factor(), 1.5);
  ui.reset();
  openAt("urn:ovnr:drones:miravel", 1.0f);  // the host's word over the display's
  EXPECT_EQ(ui->panes().scale().factor(), 1.0);
}

TEST(DroneUI, WithoutAParentWindowLogsWhyAndOpensNothing) {
  LV2UridMap urids;
  const LV2_Feature map{LV2_URID__map, &urids.mapFeature};
  const LV2_Feature* features[] = {&map, nullptr};
  LV2UI_Widget widget = nullptr;
  testing::internal::CaptureStderr();
  auto ui = DroneUI::create(*findDronePluginKind("urn:ovnr:drones:kelvaro"),
                            [](LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {},
                            nullptr, &widget, features);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ui, nullptr);
  EXPECT_NE(log.find("parent window"), std::string::npos) << log;
}

}  // namespace
