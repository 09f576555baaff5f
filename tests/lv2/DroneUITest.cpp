// The LV2 user interface in a window of its own (run on a virtual X display by
// with-xvfb.sh): what it tells the plug-in when it opens and when the user chooses a sound
// file, and what it takes from the plug-in's notifications.
#include <gtest/gtest.h>

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/ui/ui.h>

#include <cairo.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lv2/ui/DroneUI.h"
#include "editor/KVSelectFileGUI.h"
#include "tests/lv2/LV2TestHost.h"
#include "tests/support/SoundFixtures.h"
#include "editor/TampuraVstEditor.h"
#include "tests/support/TempDir.h"
#include "platform/corefoundation/cf/Bundle.h"
#include "platform/gui/gui/CFileSelector.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/CKickButton.h"

// Last: Xlib defines Bool, a name the LV2 headers use.
#include <X11/Xlib.h>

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

  void open(const char* uri, const LV2_Feature* options = nullptr) {
    const LV2_Feature* features[] = {&mapFeature, &parentFeature, options, nullptr};
    LV2UI_Widget widget = nullptr;
    ui = DroneUI::create(*findDronePluginKind(uri), writeFunction, this, &widget, features);
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(widget, nullptr);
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

  Display* display = nullptr;
  mutable LV2UridMap urids;
  LV2_Feature parentFeature{}, mapFeature{};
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
  uint8_t buffer[512];
  LV2_Atom_Forge forge;
  lv2_atom_forge_init(&forge, &urids.mapFeature);
  lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
  LV2_Atom_Forge_Frame frame;
  auto* set = reinterpret_cast<LV2_Atom*>(
      lv2_atom_forge_object(&forge, &frame, 0, urids.map(LV2_PATCH__Set)));
  lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__property));
  lv2_atom_forge_urid(&forge, urids.map("urn:ovnr:drones:param:STRING_FILE_3"));
  lv2_atom_forge_key(&forge, urids.map(LV2_PATCH__value));
  lv2_atom_forge_path(&forge, "::Pancham-20040724-Sa", 21);
  lv2_atom_forge_pop(&forge, &frame);
  ui->portEvent(41, lv2_atom_total_size(set), urids.map(LV2_ATOM__eventTransfer), set);
  EXPECT_EQ(ui->ports().soundFile(2), "::Pancham-20040724-Sa");
  // A message cut short is not read.
  ui->portEvent(41, sizeof(LV2_Atom), urids.map(LV2_ATOM__eventTransfer), set);
  const float decibels = -12.0f;  // the level ports read decibels
  ui->portEvent(11, sizeof decibels, 0, &decibels);
  EXPECT_NEAR(ui->ports().getFader(1), 0.25f, 1e-3f);
}

// A host's scale factor of 2: the panel drawn at twice the size, its pictures the ones drawn at
// twice the size, pixel for pixel.
TEST_F(DroneUIFixture, AScaleFactorOfTwoDrawsThePanelAtDoubleDensity) {
  const float two = 2.0f;
  LV2_Options_Option options[] = {
      {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_UI__scaleFactor), sizeof two,
       urids.map(LV2_ATOM__Float), &two},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  const LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
  open("urn:ovnr:drones:kelvaro", &optionsFeature);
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
  const auto pixel = [](cairo_surface_t* s, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(s) +
                               static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
    uint32_t value;
    std::memcpy(&value, row + 4 * x, sizeof value);
    return value;
  };
  int differing = 0;
  for (int y = 0; y < 340; ++y) {
    for (int x = 0; x < 180; ++x) differing += pixel(image, x, y) != pixel(picture, x, y);
  }
  EXPECT_EQ(differing, 0);
  cairo_surface_destroy(picture);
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
