// SPDX-License-Identifier: ISC
// Draws the editor's pictures into the bundle's resources, named by resource id
// (bmp<id>.png), and each again at twice the size for screens of double density
// (bmp<id>@2x.png). Usage: drones_generate_artwork <resources dir> [<preview dir>]
// With a preview directory it also writes each panel with its controls in place, to judge the
// whole at a glance.

#include <cstdio>
#include <string>

#include "resources/artwork/AboutPicture.h"
#include "resources/artwork/Backgrounds.h"
#include "resources/artwork/Buttons.h"
#include "resources/artwork/Canvas.h"
#include "resources/artwork/Faders.h"
#include "resources/artwork/Lettering.h"
#include "resources/artwork/NumberBox.h"
#include "resources/artwork/PanelPreview.h"

namespace {

struct Picture {
  int id;
  int width, height;
  void (*draw)(Canvas&);
};

constexpr Picture kPictures[] = {
    {10000, 337, 267, drawKelvaroBackground}, {10200, 337, 267, drawMiravelBackground},
    {10001, 14, 24, drawSoundFileButton},     {10002, 24, 30, drawStringSwitch},
    {10004, 23, 136, drawLevelTrack},         {10203, 23, 12, drawLevelHandle},
    {10005, 14, 14, drawIncrementButton},     {10006, 14, 14, drawDecrementButton},
    {10030, 40, 12, drawFuzzTrack},           {10031, 8, 12, drawFuzzHandle},
    {10051, 12, 28, drawResetButton},         {10107, 240, 160, drawAboutPicture},
};

bool writePicture(const Picture& picture, const std::string& dir, int scale) {
  Canvas canvas(picture.width, picture.height, scale);
  picture.draw(canvas);
  const std::string path =
      dir + "/bmp" + std::to_string(picture.id) + (scale == 2 ? "@2x" : "") + ".png";
  if (canvas.writePng(path)) return true;
  std::fprintf(stderr, "drones_generate_artwork: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <resources dir> [<preview dir>]\n", argv[0]);
    return 2;
  }
  bool ok = true;
  for (const Picture& picture : kPictures) {
    ok = writePicture(picture, argv[1], 1) && ok;
    ok = writePicture(picture, argv[1], 2) && ok;
  }
  if (ok && argc == 3) ok = writePanelPreviews(argv[1], argv[2]);
  releaseLettering();
  return ok ? 0 : 1;
}
