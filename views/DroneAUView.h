#pragma once

#include <memory>

#include "EditorLanguage.h"
#include "FaderListenerList.h"
#include "NotePitchListenerList.h"
#include "OnOffListenerList.h"
#include "OptionChangeListenerList.h"
#include "OwnBundle.h"
#include "SelectFileListener.h"
#include "TampuraVstEditor.h"
#include "ViewParameters.h"
#include "carbonview/AUCarbonViewBase.h"
#include "carbonview/FrameHIView.h"
#include "cf/Locale.h"
#include "gui/CBitmap.h"
#include "gui/CFrame.h"

// What the four host views do alike, over their engine family (ViewFamilies.h): the view owns
// the fan-out lists between its editor, the engine and itself, builds the editor in the host's
// window (CreateUI), writes every editor change into the component's host parameters, and lets
// the editor redraw at each tick of its timer. The sound-file buttons reach the engine through the
// view too, so the switch a chosen file turns on is the host's parameter as well.
//
// The view adds itself to its lists first and the engine second, so an editor change reaches the
// engine before the host's parameter store. Main thread throughout.
template <class Family>
class DroneAUView : public AUCarbonViewBase,
                    public SelectFileListener,
                    public OnOffListener,
                    public FaderListener,
                    public Family::template NoteLengthSide<DroneAUView<Family>>,
                    public NotePitchListener,
                    public OptionChangeListener {
public:
  using Plugin = typename Family::Plugin;
  static constexpr bool kHasNoteLengths = !Family::kMiravel;
  static constexpr float kNotificationInterval = 0.1f;
  // The editor's timer: its first tick a second after the editor opens, then 24 a second
  // (every 0.041666668 s, the interval as a float).
  static constexpr double kTimerDelay = 1.0;
  static constexpr double kTimerInterval = 1.0f / 24.0f;

  explicit DroneAUView(ComponentInstance instance)
      : AUCarbonViewBase(instance, kNotificationInterval) {
    onOffList.add(*this);
    faderList.add(*this);
    if constexpr (kHasNoteLengths) noteLengthList.add(*this);
    notePitchList.add(*this);
    optionList.add(*this);
  }

  ~DroneAUView() override {
    onOffList.remove(*this);
    faderList.remove(*this);
    if constexpr (kHasNoteLengths) noteLengthList.remove(*this);
    notePitchList.remove(*this);
    optionList.remove(*this);
    frameView.reset();  // before the frame it shows goes away
    if (editor != nullptr) {
      editor->close();
      releaseEditor();
    }
  }

  // Builds the editor of the edited unit's engine in the window; builds nothing, and answers
  // noErr, when there is no edited unit or its component is not in the family's registry.
  OSStatus CreateUI(float x, float y) override {
    AudioUnit unit = GetEditAudioUnit();
    if (unit == nullptr) return noErr;
    plugin = Family::Registry::find(unit);
    if (plugin == nullptr) return noErr;

    auto& engine = plugin->engine;
    connect(onOffList, static_cast<OnOffListener&>(engine));
    connect(faderList, static_cast<FaderListener&>(engine));
    if constexpr (kHasNoteLengths) {
      connect(noteLengthList, static_cast<NoteLengthListener&>(engine));
    }
    connect(notePitchList, static_cast<NotePitchListener&>(engine));
    connect(optionList, static_cast<OptionChangeListener&>(engine));

    const int32_t language = languageFromLocaleIdentifier(cf::Locale::current().str());
    CBitmap::setResourceBundle(&ownBundle());
    editor = std::make_unique<TampuraVstEditor>(
        unit, static_cast<SelectFileListener*>(this), &onOffList, &faderList,
        noteLengthListOrNone(), &notePitchList, &optionList, language, Family::kBackgroundId,
        Family::kMiravel);
    engine.setEditorReflectChangeListener(editor.get());
    editor->open(GetCarbonWindow());
    CFrame* frame = editor->getFrame();
    if (frame == nullptr) return noErr;  // the editor could not open: nothing to show

    frameView = std::make_unique<FrameHIView>(*frame);
    if (x != 0.0f || y != 0.0f) HIViewMoveBy(frameView.get(), x, y);
    EmbedControl(frameView.get(), GetCarbonPane());
    const CRect size = frame->getViewSize();
    SizeControl(GetCarbonPane(), static_cast<int16_t>(size.right - size.left),
                static_cast<int16_t>(size.bottom - size.top));
    CreateEventLoopTimer(kTimerDelay, kTimerInterval);
    HIViewSetVisible(frameView.get(), true);
    HIViewSetNeedsDisplay(frameView.get(), true);
    return noErr;
  }

  void RespondToEventTimer(EventLoopTimerRef) override {
    if (editor != nullptr) editor->doIdleStuff();
  }

  // The files go to the engine. A string the engine switches on is switched on in the host's
  // parameters as well, or a project saved now would bring it back silent; the engine first, as
  // it tells the editor.
  bool selectFile(int32_t stringIndex, const std::string& name) override {
    return plugin->engine.selectFile(stringIndex, name);
  }
  void switchOn(int32_t stringIndex) override {
    plugin->engine.switchOn(stringIndex);
    setOn(stringIndex, true);
  }
  bool selectFileForAll(const std::string& name) override {
    return plugin->engine.selectFileForAll(name);
  }
  void switchOnAll() override {
    for (int32_t i = 0; i < view_parameters::kStringCount; ++i) switchOn(i);
  }

  // Each setter writes one host parameter; the getters are never asked (the editor's getters go
  // through the lists to the engine) and answer 0.
  void setOn(int32_t stringIndex, bool on) override {
    writeStringParameter(view_parameters::kFirstSwitch, stringIndex, on ? 1.0f : 0.0f);
  }
  bool isOn(int32_t) const override { return false; }

  void setFader(int32_t stringIndex, float level) override {
    writeStringParameter(view_parameters::kFirstLevel, stringIndex, level);
  }
  void setGeneralLevel(float level) override {
    writeParameter(view_parameters::kGeneralLevel, level);
  }
  float getFader(int32_t) const override { return 0.0f; }
  float getGeneralLevel() const override { return 0.0f; }

  void setSemitones(int32_t stringIndex, int32_t value) override {
    writePitch(stringIndex, 0, value);
  }
  void setCents(int32_t stringIndex, int32_t value) override { writePitch(stringIndex, 1, value); }
  void setTenths(int32_t stringIndex, int32_t value) override { writePitch(stringIndex, 2, value); }
  int32_t getSemitones(int32_t) const override { return 0; }
  int32_t getCents(int32_t) const override { return 0; }
  int32_t getTenths(int32_t) const override { return 0; }
  void setGeneralSemitones(int32_t value) override {
    writeParameter(view_parameters::kGeneralSemitones, static_cast<float>(value));
  }
  void setGeneralCents(int32_t value) override {
    writeParameter(view_parameters::kGeneralCents, static_cast<float>(value));
  }
  void setGeneralTenths(int32_t value) override {
    writeParameter(view_parameters::kGeneralTenths, static_cast<float>(value));
  }
  int32_t getGeneralSemitones() const override { return 0; }
  int32_t getGeneralCents() const override { return 0; }
  int32_t getGeneralTenths() const override { return 0; }

  void setQuality(int32_t quality) override {
    writeParameter(view_parameters::kQuality, static_cast<float>(quality));
  }
  int32_t getQuality() const override { return 0; }

  // Publishes a value through the plug-in (for an instrument it also sets the engine and tells
  // the editor again); nothing before CreateUI has found the plug-in.
  void writeParameter(AudioUnitParameterID id, float value) {
    if (plugin != nullptr) plugin->SetParameter(id, value);
  }

  TampuraVstEditor* getEditor() const { return editor.get(); }
  Plugin* getPlugin() const { return plugin; }

private:
  template <class List, class Listener>
  static void connect(List& list, Listener& engineSide) {
    list.setSource(&engineSide);
    list.add(engineSide);
  }

  NoteLengthListener* noteLengthListOrNone() {
    if constexpr (kHasNoteLengths) {
      return &noteLengthList;
    } else {
      return nullptr;
    }
  }

  void writeStringParameter(AudioUnitParameterID first, int32_t stringIndex, float value) {
    AudioUnitParameterID id = 0;
    if (view_parameters::stringParameter(first, stringIndex, id)) writeParameter(id, value);
  }

  // row 0 semitones, 1 cents, 2 tenths: three parameters per string from the family's first.
  void writePitch(int32_t stringIndex, AudioUnitParameterID row, int32_t value) {
    AudioUnitParameterID column = 0;
    if (!view_parameters::stringParameter(0, stringIndex, column)) return;
    writeParameter(Family::kFirstPitch + 3 * column + row, static_cast<float>(value));
  }

  // The closed editor goes once the engine can no longer call it: the engine is told to forget
  // it when it still holds it and its component is still open.
  void releaseEditor() {
    if (plugin != nullptr && Family::Registry::find(GetEditAudioUnit()) == plugin &&
        plugin->engine.editorListener() == editor.get()) {
      plugin->engine.setEditorReflectChangeListener(nullptr);
    }
    editor.reset();
  }

  std::unique_ptr<TampuraVstEditor> editor;
  OnOffListenerList onOffList;
  FaderListenerList faderList;
  [[no_unique_address]] typename Family::NoteLengthList noteLengthList;
  NotePitchListenerList notePitchList;
  OptionChangeListenerList optionList;
  Plugin* plugin = nullptr;
  std::unique_ptr<FrameHIView> frameView;
};
