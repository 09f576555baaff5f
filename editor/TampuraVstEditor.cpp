// SPDX-License-Identifier: ISC
#include "editor/TampuraVstEditor.h"

#include <algorithm>

#include "editor/BitmapCache.h"
#include "editor/EditorPictures.h"
#include "editor/KVFaderGUI.h"
#include "editor/KVNoteLengthGUI.h"
#include "editor/KVNotePitchGUI.h"
#include "editor/KVOnOffGUI.h"
#include "editor/KVOptionsGUI.h"
#include "editor/KVResetValueGUI.h"
#include "editor/KVSelectFileGUI.h"
#include "editor/KVTampuraSpeedGUI.h"
#include "editor/KVViewEditor.h"
#include "listeners/OptionChangeListener.h"
#include "editor/StaticTexts.h"
#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/CSplashScreen.h"

namespace {

// Base tags of the groups' routes.
constexpr int32_t kSelectFileTag = 100;
// A control's tag is its group's base plus its index, so the indexes must stay below the distance
// to the next base. The switches take 200 to 204.
constexpr int32_t kOnOffTag = 200;
constexpr int32_t kFaderTag = 300;
constexpr int32_t kNoteLengthTag = 350;  // also the speed group's; its fuzz slider is 351
constexpr int32_t kNotePitchTag = 400;
constexpr int32_t kOptionsTag = 450;
constexpr int32_t kResetTag = 500;
constexpr int32_t kAboutTag = 550;  // not routed

// Lies under the "About" text.
const CRect kAboutArea(0, 252, 54, 267);

// The host takes the editor's size as 16-bit values; a picture too large for them is cut.
int16_t editorExtent(CCoord pictureExtent) {
  // Clamped before the cast, which could otherwise turn a large extent into a negative one: 40000
  // becomes 32767, and anything below 0 becomes 0.
  return static_cast<int16_t>(std::clamp<CCoord>(pictureExtent, 0, INT16_MAX));
}

}  // namespace

// Takes the editor's size from the background picture, so rect_ is filled in before the first
// open; backgroundId must therefore name a picture that loads. noteLength may be null, and the
// editor then has neither gap boxes nor speed controls.
TampuraVstEditor::TampuraVstEditor(void* effect, SelectFileListener* selectFile,
                                   OnOffListener* onOff, FaderListener* fader,
                                   NoteLengthListener* noteLength, NotePitchListener* notePitch,
                                   OptionChangeListener* option, int32_t language,
                                   int32_t backgroundId, bool miravel)
    : AEffGUIEditor(effect),
      selectFile_(selectFile),
      onOff_(onOff),
      fader_(fader),
      noteLength_(noteLength),
      notePitch_(notePitch),
      option_(option),
      language_(language),
      background_(getBitmap(backgroundId)),
      miravel_(miravel) {
  rect_.top = 0;
  rect_.left = 0;
  rect_.bottom = editorExtent(background_->getHeight());
  rect_.right = editorExtent(background_->getWidth());
}

TampuraVstEditor::~TampuraVstEditor() {
  // close() sets frame_ back to null, so an editor that was already closed is not closed a second
  // time.
  if (frame_ != nullptr) close();
}

bool TampuraVstEditor::open(void* window) {
  // A second open starts afresh; otherwise the old frame's pointer would be overwritten below and
  // the frame never deleted.
  if (frame_ != nullptr) close();
  AEffGUIEditor::open(window);

  const CRect size(rect_.left, rect_.top, rect_.right, rect_.bottom);
  frame_ = new CFrame(size, static_cast<PlatformWindow*>(window), this);
  frame_->setBackground(background_);
  frame_->setMode(kOnlyDirtyUpdate);

  // Must exist before the groups, which put their controls and routes into it while they are being
  // built.
  container_ = new KVViewEditor(CRect(0, 0, size.width(), size.height()));
  frame_->addView(container_);

  selectFileGroup_ =
      std::make_unique<KVSelectFileGUI>(effect_, selectFile_, container_, kSelectFileTag,
                                        language_);
  onOffGroup_ = std::make_unique<KVOnOffGUI>(onOff_, container_, kOnOffTag);
  faderGroup_ = std::make_unique<KVFaderGUI>(fader_, container_, kFaderTag);
  if (noteLength_ != nullptr) {
    noteLengthGroup_ = std::make_unique<KVNoteLengthGUI>(noteLength_, container_, kNoteLengthTag);
  }
  notePitchGroup_ = std::make_unique<KVNotePitchGUI>(notePitch_, container_, kNotePitchTag);
  optionsGroup_ = std::make_unique<KVOptionsGUI>(option_, kOptionsTag);
  if (noteLength_ != nullptr) {
    speedGroup_ = std::make_unique<KVTampuraSpeedGUI>(noteLength_, container_, kNoteLengthTag);
  }
  // The pitch group serves as the ResetPitchListener here and is held by plain pointer, so it has
  // to be made first.
  resetGroup_ = std::make_unique<KVResetValueGUI>(notePitchGroup_.get(), container_, kResetTag);

  addStaticTexts(*container_, language_, option_ != nullptr ? option_->getVersion() : nullptr,
                 miravel_);
  addAboutArea();

  // Set only once the groups exist, because the change handlers below test this flag and then use
  // the switch, fader and pitch groups without a further check.
  isOpen_ = true;
  refreshAll();
  return true;
}

void TampuraVstEditor::addAboutArea() {
  CBitmap* picture = getBitmap(kAboutPicture);
  // Centres the picture on the background: with widths of 340 and 200 it would run from 70 to 270.
  // The control itself covers only kAboutArea.
  const CCoord left = (background_->getWidth() - picture->getWidth()) / 2;
  const CCoord top = (background_->getHeight() - picture->getHeight()) / 2;
  const CRect shown(left, top, left + picture->getWidth(), top + picture->getHeight());
  aboutArea_ = new CSplashScreen(kAboutArea, container_, kAboutTag, picture, shown);
  container_->addView(aboutArea_);
}

void TampuraVstEditor::close() {
  // Cleared before anything is deleted, so that a change reported during the teardown is ignored.
  isOpen_ = false;
  // The frame deletes the container with every control, text and the About area.
  delete frame_;
  frame_ = nullptr;
  container_ = nullptr;
  aboutArea_ = nullptr;
  // The routes went with the container, so none of them is left pointing at a group when the
  // groups are freed here. Between the two steps the groups still hold pointers to deleted
  // controls and must not be asked to show anything.
  selectFileGroup_.reset();
  onOffGroup_.reset();
  faderGroup_.reset();
  noteLengthGroup_.reset();
  notePitchGroup_.reset();
  optionsGroup_.reset();
  speedGroup_.reset();
  resetGroup_.reset();
  AEffGUIEditor::close();
}

// May run only while the editor is open, since the switch, pitch and fader groups are used
// unchecked. The gap and speed groups are tested because they are made only when there is a note
// length listener.
void TampuraVstEditor::refreshAll() {
  onOffGroup_->reload();
  if (noteLengthGroup_) noteLengthGroup_->reload();
  notePitchGroup_->reload();
  faderGroup_->reload();
  // The options group has no control to load.
  if (speedGroup_) speedGroup_->reload();
}

// This and the handlers below carry no value; the group reads the current one from its listener. A
// change while the editor is closed can be dropped, because open() reloads everything.
void TampuraVstEditor::faderChanged(int32_t stringIndex) {
  if (isOpen_) faderGroup_->reloadFader(stringIndex);
}

void TampuraVstEditor::generalLevelChanged() {
  if (isOpen_) faderGroup_->reloadFader(KVFaderGUI::kGeneralFader);
}

void TampuraVstEditor::onOffChanged(int32_t stringIndex) {
  if (isOpen_) onOffGroup_->reloadSwitch(stringIndex);
}

void TampuraVstEditor::noteLengthChanged(int32_t stringIndex) {
  if (isOpen_ && noteLengthGroup_) noteLengthGroup_->reloadGap(stringIndex);
}

void TampuraVstEditor::pitchChanged(int32_t stringIndex) {
  // Number 5 is no string but the general tuning's column, which is reloaded through
  // generalPitchChanged alone. Other numbers out of range are ignored by reloadColumn.
  if (isOpen_ && stringIndex != KVNotePitchGUI::kGeneralColumn)
    notePitchGroup_->reloadColumn(stringIndex);
}

void TampuraVstEditor::generalPitchChanged() {
  if (isOpen_) notePitchGroup_->reloadColumn(KVNotePitchGUI::kGeneralColumn);
}

void TampuraVstEditor::speedChanged() {
  if (isOpen_ && speedGroup_) speedGroup_->reload();
}

// The speed group reloads speed and fuzz together, so one handler serves both.
void TampuraVstEditor::fuzzChanged() { speedChanged(); }
