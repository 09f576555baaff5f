// SPDX-License-Identifier: ISC
#pragma once

#include <memory>

#include "editor/EditorLanguage.h"
#include "listeners/FaderListenerList.h"
#include "listeners/NotePitchListenerList.h"
#include "listeners/OnOffListenerList.h"
#include "listeners/OptionChangeListenerList.h"
#include "plugin/OwnBundle.h"
#include "params/ParameterTableRow.h"
#include "listeners/SelectFileListener.h"
#include "editor/TampuraVstEditor.h"
#include "platform/carbonview/carbonview/AUCarbonViewBase.h"
#include "platform/carbonview/carbonview/FrameHIView.h"
#include "platform/corefoundation/cf/Locale.h"
#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"

// What the four host views do alike, over their engine family (ViewFamilies.h): the view owns
// the fan-out lists between its editor, the engine and itself, builds the editor in the host's
// window (CreateUI), writes every editor change into the component's host parameters, and lets
// the editor redraw at each tick of its timer. The sound-file buttons reach the engine through the
// view too, so the switch a chosen file turns on is the host's parameter as well.
//
// The view adds itself to its lists first and the engine second, so an editor change reaches the
// engine before the host's parameter store. Control thread throughout.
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
    for (int32_t i = 0; i < Family::parameters().stringFileCount(); ++i) switchOn(i);
  }

  // Each setter writes the host parameter that the family's table routes to it; the getters are
  // never asked (the editor's getters go through the lists to the engine) and answer 0.
  void setOn(int32_t stringIndex, bool on) override {
    writeRoute(ParameterRoute::Switch, stringIndex, on ? 1.0f : 0.0f);
  }
  bool isOn(int32_t) const override { return false; }

  void setFader(int32_t stringIndex, float level) override {
    writeRoute(ParameterRoute::Level, stringIndex, level);
  }
  void setGeneralLevel(float level) override { writeRoute(ParameterRoute::GeneralLevel, level); }
  float getFader(int32_t) const override { return 0.0f; }
  float getGeneralLevel() const override { return 0.0f; }

  void setSemitones(int32_t stringIndex, int32_t value) override {
    writeRoute(ParameterRoute::Semitones, stringIndex, static_cast<float>(value));
  }
  void setCents(int32_t stringIndex, int32_t value) override {
    writeRoute(ParameterRoute::Cents, stringIndex, static_cast<float>(value));
  }
  void setTenths(int32_t stringIndex, int32_t value) override {
    writeRoute(ParameterRoute::Tenths, stringIndex, static_cast<float>(value));
  }
  int32_t getSemitones(int32_t) const override { return 0; }
  int32_t getCents(int32_t) const override { return 0; }
  int32_t getTenths(int32_t) const override { return 0; }
  void setGeneralSemitones(int32_t value) override {
    writeRoute(ParameterRoute::GeneralSemitones, static_cast<float>(value));
  }
  void setGeneralCents(int32_t value) override {
    writeRoute(ParameterRoute::GeneralCents, static_cast<float>(value));
  }
  void setGeneralTenths(int32_t value) override {
    writeRoute(ParameterRoute::GeneralTenths, static_cast<float>(value));
  }
  int32_t getGeneralSemitones() const override { return 0; }
  int32_t getGeneralCents() const override { return 0; }
  int32_t getGeneralTenths() const override { return 0; }

  void setQuality(int32_t quality) override {
    writeRoute(ParameterRoute::Quality, static_cast<float>(quality));
  }
  int32_t getQuality() const override { return 0; }

  // Publishes a value through the plug-in (for an instrument it also sets the engine and tells
  // the editor again); nothing before CreateUI has found the plug-in.
  void writeParameter(AudioUnitParameterID id, float value) {
    if (plugin != nullptr) plugin->SetParameter(id, value);
  }

  // Writes the parameter of this engine operation, of this string for the per-string ones;
  // nothing for a string outside 0 to 4 or an operation the family has no parameter for.
  void writeRoute(ParameterRoute route, int32_t stringIndex, float value) {
    const int32_t id = Family::parameters().parameterIndex(route, stringIndex);
    if (id >= 0) writeParameter(static_cast<AudioUnitParameterID>(id), value);
  }
  void writeRoute(ParameterRoute route, float value) { writeRoute(route, -1, value); }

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
