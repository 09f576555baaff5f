// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>

#include "listeners/TampuraEditorReflectChangeListener.h"
#include "platform/gui/gui/AEffGUIEditor.h"

class CBitmap;
class CSplashScreen;
class FaderListener;
class KVFaderGUI;
class KVNoteLengthGUI;
class KVNotePitchGUI;
class KVOnOffGUI;
class KVOptionsGUI;
class KVResetValueGUI;
class KVSelectFileGUI;
class KVTampuraSpeedGUI;
class KVViewEditor;
class NoteLengthListener;
class NotePitchListener;
class OnOffListener;
class OptionChangeListener;
class SelectFileListener;

// The panel of the tampura and the shruti-box components: a fixed layout of controls over a
// background picture, kept in eight widget groups. User actions leave through the listeners
// (the host view's fan-out lists; the engine itself for sound files); changes that start in the
// engine come back through the reflect operations, which store the new values and texts for
// the next idle pass. Built by the host view on the control thread.
class TampuraVstEditor : public AEffGUIEditor, public TampuraEditorReflectChangeListener {
public:
  // noteLength: null for the shruti box, which then has no gap, speed or fuzz controls.
  // language: EditorLanguage.h. backgroundId: the picture whose size is the editor's size.
  // miravel: the shruti-box panel (fewer headings).
  TampuraVstEditor(void* effect, SelectFileListener* selectFile, OnOffListener* onOff,
                   FaderListener* fader, NoteLengthListener* noteLength,
                   NotePitchListener* notePitch, OptionChangeListener* option, int32_t language,
                   int32_t backgroundId, bool miravel);
  ~TampuraVstEditor() override;

  // window: the PlatformWindow to show the panel in. Builds every control and loads it from the
  // engine; always true. Opening an open editor builds the panel afresh.
  bool open(void* window) override;
  // Takes the panel down; notifications from then on are ignored.
  void close() override;

  // Loads every control and text from the engine's getters.
  void refreshAll();

  // The reflect operations. Every host of these components delivers engine changes on the
  // control thread (the plug-in's views, the LV2 UI and dronehost alike), the thread that draws, so
  // they store values and texts directly and mark them for the next idle pass. Each returns at
  // once while the editor is closed, and ignores indexes outside its range.
  void faderChanged(int32_t stringIndex) override;  // 0 to 4, or 5 for the general level
  void generalLevelChanged() override;
  void onOffChanged(int32_t stringIndex) override;
  void reservedChanged() override {}
  void noteLengthChanged(int32_t stringIndex) override;
  void pitchChanged(int32_t stringIndex) override;
  void generalPitchChanged() override;
  void speedChanged() override;
  void fuzzChanged() override;

  bool isOpen() const { return isOpen_; }
  bool isMiravel() const { return miravel_; }
  int32_t getLanguage() const { return language_; }
  CBitmap* getBackground() const { return background_; }

  // The panel's parts while open (null while closed; the gap and speed groups always null on
  // the shruti box).
  KVViewEditor* getContainer() const { return container_; }
  CSplashScreen* getAboutArea() const { return aboutArea_; }
  KVSelectFileGUI* selectFileGroup() const { return selectFileGroup_.get(); }
  KVOnOffGUI* onOffGroup() const { return onOffGroup_.get(); }
  KVFaderGUI* faderGroup() const { return faderGroup_.get(); }
  KVNoteLengthGUI* noteLengthGroup() const { return noteLengthGroup_.get(); }
  KVNotePitchGUI* notePitchGroup() const { return notePitchGroup_.get(); }
  KVOptionsGUI* optionsGroup() const { return optionsGroup_.get(); }
  KVTampuraSpeedGUI* speedGroup() const { return speedGroup_.get(); }
  KVResetValueGUI* resetGroup() const { return resetGroup_.get(); }

private:
  void addAboutArea();

  SelectFileListener* selectFile_;
  OnOffListener* onOff_;
  FaderListener* fader_;
  NoteLengthListener* noteLength_;
  NotePitchListener* notePitch_;
  OptionChangeListener* option_;
  bool isOpen_ = false;
  std::unique_ptr<KVSelectFileGUI> selectFileGroup_;
  std::unique_ptr<KVOnOffGUI> onOffGroup_;
  std::unique_ptr<KVFaderGUI> faderGroup_;
  std::unique_ptr<KVNoteLengthGUI> noteLengthGroup_;
  std::unique_ptr<KVNotePitchGUI> notePitchGroup_;
  std::unique_ptr<KVOptionsGUI> optionsGroup_;
  std::unique_ptr<KVTampuraSpeedGUI> speedGroup_;
  std::unique_ptr<KVResetValueGUI> resetGroup_;
  int32_t language_;
  CBitmap* background_;
  bool miravel_;
  KVViewEditor* container_ = nullptr;  // owned by the frame
  CSplashScreen* aboutArea_ = nullptr;  // owned by the container
};
