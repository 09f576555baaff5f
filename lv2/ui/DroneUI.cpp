// SPDX-License-Identifier: ISC
#include "lv2/ui/DroneUI.h"

#include <lv2/atom/util.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lv2/DronesUris.h"
#include "lv2/FactoryPresets.h"
#include "editor/EditorLanguage.h"
#include "editor/EditorPictures.h"
#include "lv2/HostFeatures.h"
#include "engine/Kelvaro.h"
#include "params/LevelDecibels.h"
#include "engine/Miravel.h"
#include "lv2/BundleFolder.h"
#include "plugin/OwnBundle.h"
#include "PluginVersion.h"
#include "editor/TampuraVstEditor.h"
#include "platform/corefoundation/cf/Bundle.h"
#include "platform/corefoundation/cf/Locale.h"
#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"
#include "lv2/ui/PaneStack.h"
#include "lv2/ui/StripView.h"


namespace {

// What the user interface shows before the host reports anything: the ports' defaults, which
// are factory program 0's values, and the engine's version.
struct EngineStart {
  // Indexed by parameter index and sized for the largest table, so an entry without a row stays 0.
  std::array<float, kLargestParameterCount> values{};
  std::string version;
};

// The engine type serves only for its version; the values come from the family's first factory
// preset, row by row.
template <class Engine>
EngineStart engineStart(DroneFamily family) {
  EngineStart start;
  const FactoryPreset& first = factoryPresets(family).front();
  for (const ParameterTableRow& row : parameterTableOf(family).rows()) {
    const auto i = static_cast<size_t>(row.index);
    start.values[i] = decibelValueOfParameter(row, first.values[i]);
  }
  start.version = Engine(kPluginVersion).getVersion();
  return start;
}

// The host's ui:scaleFactor; nothing when it tells none.
std::optional<double> hostScaleFactor(const LV2_Feature* const* features, LV2_URID_Map& map) {
  const auto* options =
      static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
  const LV2_URID scaleFactor = map.map(map.handle, LV2_UI__scaleFactor);
  const LV2_URID atomFloat = map.map(map.handle, LV2_ATOM__Float);
  // A missing options feature gives a null pointer and no pass at all; otherwise the array ends at
  // the option whose key is 0.
  for (const LV2_Options_Option* o = options; o != nullptr && o->key != 0; ++o) {
    // Type and size are checked before the copy, so a scale factor given in another type, such as
    // a double, is passed over and not misread.
    if (o->key != scaleFactor || o->type != atomFloat || o->size != sizeof(float) ||
        o->value == nullptr) {
      continue;
    }
    float factor;
    std::memcpy(&factor, o->value, sizeof factor);
    return factor;
  }
  return std::nullopt;
}

}  // namespace

// Maps each URI to its number once, so that later messages need only integer comparisons. The
// callbacks given to the proxies capture this object, which therefore must stay at its address;
// copying is deleted in the header.
DroneUI::DroneUI(const DronePluginKind& kind, LV2UI_Write_Function write,
                 LV2UI_Controller controller, LV2_URID_Map* map)
    : layout(DronePortLayout::of(kind)), write_(write), controller_(controller), map_(map) {
  auto uri = [map](const char* u) { return map->map(map->handle, u); };
  eventTransfer = uri(LV2_ATOM__eventTransfer);
  atomObject = uri(LV2_ATOM__Object);
  atomPath = uri(LV2_ATOM__Path);
  atomInt = uri(LV2_ATOM__Int);
  atomUrid = uri(LV2_ATOM__URID);
  midiSaNote = uri(drones_uris::kMidiSaNote);
  midiProgram = uri(drones_uris::kMidiProgram);
  patchSet = uri(LV2_PATCH__Set);
  patchGet = uri(LV2_PATCH__Get);
  patchProperty = uri(LV2_PATCH__property);
  patchValue = uri(LV2_PATCH__value);
  // The send methods share this one forge; each gives it a fresh buffer before writing.
  lv2_atom_forge_init(&forge, map);
  const ParameterTable& table = parameterTableOf(kind.family);
  for (int32_t slot = 0; slot < kSoundFileSlots; ++slot) {
    // Stored at the slot's own index: sendSoundFile goes from slot to key by index,
    // takeNotification from key to slot by search.
    soundFileKeys[static_cast<size_t>(slot)] =
        uri(drones_uris::soundFileParameter(table.stringFileKey(slot)).c_str());
  }
  const EngineStart start = kind.family == DroneFamily::Tampura
                                ? engineStart<Kelvaro>(kind.family)
                                : engineStart<Miravel>(kind.family);
  proxies = std::make_unique<PortProxies>(
      table, start.values.data(), start.version,
      [this](uint32_t port, float value) {
        // Format 0 is LV2's plain float for a control port.
        write_(controller_, port, sizeof value, 0, &value);
      },
      [this](int32_t slot, const std::string& name) { sendSoundFile(slot, name); });
}

// The way out for the strip's changes. The host gets the value first; then, for an engine
// parameter, the proxies are told, so that the editor's side agrees with the strip.
void DroneUI::writeControl(uint32_t port, float value) {
  write_(controller_, port, sizeof value, 0, &value);
  // The quality is an engine parameter the proxies answer for too.
  if (port < layout.parameterCount) proxies->portChanged(port, value);
}

// Builds the interface in order of dependence: proxies, editor, strip, window, and then the layout
// that joins them. The object is held by the unique_ptr throughout, so an early return of null
// also destroys what was built so far.
std::unique_ptr<DroneUI> DroneUI::create(const DronePluginKind& kind,
                                         LV2UI_Write_Function write,
                                         LV2UI_Controller controller, LV2UI_Widget* widget,
                                         const LV2_Feature* const* features,
                                         const char* bundlePath) {
  auto* map = static_cast<LV2_URID_Map*>(const_cast<void*>(findFeature(features, LV2_URID__map)));
  const void* parent = findFeature(features, LV2_UI__parent);
  auto* log = static_cast<LV2_Log_Log*>(const_cast<void*>(findFeature(features, LV2_LOG__log)));
  const LV2Logger logger(log, map);
  if (map == nullptr || parent == nullptr || write == nullptr) {
    logger.error("%s: the host offers no %s; the user interface cannot open", kind.name,
                 map == nullptr ? "URID map (" LV2_URID__map ")" :
                 parent == nullptr ? "parent window (" LV2_UI__parent ")" : "port writing");
    return nullptr;
  }
  // The pictures are resources of the bundle the host names; without a name, of the bundle
  // this library lies in.
  const cf::Bundle* pictures =
      bundlePath != nullptr ? cf::Bundle::open(bundleFolderOf(bundlePath)) : nullptr;
  // This setting is static, not per instance, and is made before the editor and the strip's view
  // exist. It falls back to the own bundle also when opening the named one gave null.
  CBitmap::setResourceBundle(pictures != nullptr ? pictures : &ownBundle());

  std::unique_ptr<DroneUI> ui(new DroneUI(kind, write, controller, map));
  const bool tampura = kind.family == DroneFamily::Tampura;
  ui->language = languageFromLocaleIdentifier(cf::Locale::current().str());
  ui->editor = std::make_unique<TampuraVstEditor>(
      nullptr, ui->proxies.get(), ui->proxies.get(), ui->proxies.get(),
      tampura ? static_cast<NoteLengthListener*>(ui->proxies.get()) : nullptr,
      ui->proxies.get(), ui->proxies.get(), ui->language,
      tampura ? kKelvaroBackgroundPicture : kMiravelBackgroundPicture, !tampura);

  // The strip's ports by symbol: the plug-in's own layout, else the host's port map (a port
  // this build's layout does not know yet).
  const auto* portMap =
      static_cast<const LV2UI_Port_Map*>(findFeature(features, LV2_UI__portMap));
  const auto indexOf = [&kind, portMap](const char* symbol) -> std::optional<uint32_t> {
    // The own layout wins even when the host has a port map; the map is asked only for symbols the
    // layout lacks.
    if (const std::optional<uint32_t> own = ownPortIndex(kind, symbol)) return own;
    if (portMap == nullptr) return std::nullopt;
    const uint32_t index = portMap->port_index(portMap->handle, symbol);
    if (index == LV2UI_INVALID_PORT_INDEX) return std::nullopt;
    return index;
  };
  float initial[kLargestParameterCount];
  // The strip starts from the values the proxies hold, so both halves show the same state before
  // the host's first report.
  for (uint32_t i = 0; i < ui->layout.parameterCount; ++i) initial[i] = ui->proxies->portValue(i);
  // The callbacks keep the raw pointer, because the unique_ptr itself is moved out on return while
  // the object stays where it is. The strip that holds them is a member and dies with the object.
  DroneUI* self = ui.get();
  ui->strip = std::make_unique<StripModel>(
      kind, indexOf, initial,
      [self](uint32_t port, float value) { self->writeControl(port, value); },
      [self] { self->sendMidiSaRelease(); });

  // For an X11 interface the ui:parent feature's data is the window's id itself, carried in the
  // pointer and not pointed to.
  ui->stack = std::make_unique<PaneStack>(reinterpret_cast<unsigned long>(parent), kind.name);
  if (!ui->stack->isOpen()) {
    logger.error("%s: cannot open a window on the X display", kind.name);
    return nullptr;
  }
  const std::optional<double> factor = hostScaleFactor(features, *map);
  // The display is asked only when the host tells no factor; if neither gives a value, the default
  // UiScale applies.
  const std::optional<double> dpi = factor ? std::nullopt : PaneStack::displayDpi();
  ui->hostScale = factor ? UiScale::nearest(*factor) : dpi ? UiScale::ofDpi(*dpi) : UiScale();
  // Needs the editor, the strip and the stack, all made above. The proxies get the editor only
  // after this has opened it.
  ui->layOut(ui->hostScale);
  ui->proxies->setEditor(ui->editor.get());
  *widget = reinterpret_cast<LV2UI_Widget>(ui->stack->windowId());
  ui->resize = static_cast<const LV2UI_Resize*>(findFeature(features, LV2_UI__resize));
  // Sent last, because the answers come back through takeNotification, which uses the strip and
  // its view.
  ui->sendGet();
  return ui;
}

// Lays everything out anew at a scale, at the start and whenever the fitting step changes. The
// editor object and the strip's model survive and keep their state; the frames, the panes and the
// strip's view are made again.
void DroneUI::layOut(UiScale scale) {
  // The frames go before the panes they are shown in.
  editor->close();
  // This also ends the old strip view, which its frame owns; stripView_ dangles until it is set
  // again below.
  stripFrame_.reset();
  ERect* rect = nullptr;
  editor->getRect(&rect);
  const CPoint panel(rect->right - rect->left, rect->bottom - rect->top);
  stripView_ = new StripView(panel.h, *strip, language, layout.tampura);
  // Pane 0 is the editor, pane 1 the strip, as wide as the editor and as high as its view asks.
  // Sizes are unscaled panel pixels; the stack applies the scale.
  stack->layout({panel, CPoint(panel.h, stripView_->getHeight())}, scale);
  editor->open(stack->pane(0));
  stripFrame_ = std::make_unique<CFrame>(CRect(0, 0, panel.h, stripView_->getHeight()),
                                         stack->pane(1), nullptr);
  stripFrame_->setMode(kOnlyDirtyUpdate);
  stripFrame_->addView(stripView_);
  // Recorded as already seen, so that idle does not take the window's own resizing for the user's.
  windowSize = stack->size();
  sizeToTell = true;
}

// Finds the step at which the editor and the strip below it fit the given size, with the host's
// scale passed as the limit.
void DroneUI::resized(int width, int height) {
  ERect* rect = nullptr;
  editor->getRect(&rect);
  const UiScale fit =
      UiScale::fitting(rect->right - rect->left, rect->bottom - rect->top + stripView_->getHeight(),
                       width, height, hostScale);
  // A size that leads to the same step rebuilds nothing, so dragging the window's edge within one
  // step costs little.
  if (fit != stack->scale()) layOut(fit);
}

DroneUI::~DroneUI() {
  // The proxies let go of the editor first, so that nothing they report reaches it while it
  // closes. The editor and the strip's frame then go before the stack whose panes show them.
  if (proxies) proxies->setEditor(nullptr);
  if (editor) editor->close();
  editor.reset();
  stripFrame_.reset();
  stack.reset();
}

void DroneUI::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  if (buffer == nullptr) return;
  if (format == 0 && size == sizeof(float)) {
    float value;
    std::memcpy(&value, buffer, sizeof value);
    if (port < layout.parameterCount) proxies->portChanged(port, value);
    // The strip hears of every port, also those past the engine's parameters, which the proxies
    // are not told about.
    strip->portChanged(port, value);
    if (stripView_ != nullptr) stripView_->refresh();
  } else if (format == eventTransfer && port == layout.notify() && size >= sizeof(LV2_Atom)) {
    // The caller has made sure that the atom's header is there, so its size may be read; the next
    // line then makes sure that the whole body lies within the buffer.
    const auto* atom = static_cast<const LV2_Atom*>(buffer);
    if (sizeof(LV2_Atom) + atom->size <= size) takeNotification(*atom);
  }
}

// Takes only a patch:Set that has both a property and a value. MIDI's Sa and program, as ints, go
// to the strip alone; a path goes to the proxies and the strip under the slot whose key matches.
// Anything else is ignored.
void DroneUI::takeNotification(const LV2_Atom& atom) {
  if (atom.type != atomObject) return;
  const auto& object = reinterpret_cast<const LV2_Atom_Object&>(atom);
  if (object.body.otype != patchSet) return;
  const LV2_Atom* property = nullptr;
  const LV2_Atom* value = nullptr;
  // The pointers stay null for keys the object lacks; the closing 0 ends the list of keys.
  lv2_atom_object_get(&object, patchProperty, &property, patchValue, &value, 0);
  if (property == nullptr || value == nullptr || property->type != atomUrid) return;
  const LV2_URID key = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
  if ((key == midiSaNote || key == midiProgram) && value->type == atomInt &&
      value->size == sizeof(int32_t)) {
    const int32_t chosen = reinterpret_cast<const LV2_Atom_Int*>(value)->body;
    key == midiSaNote ? strip->midiSaNoteChanged(chosen) : strip->midiProgramChanged(chosen);
    stripView_->refresh();
    return;
  }
  // A cleared file still gets through: an empty path atom holds its terminator, so its size is 1,
  // not 0.
  if (value->type != atomPath || value->size == 0) return;
  const auto* text = static_cast<const char*>(LV2_ATOM_BODY_CONST(value));
  // Bounded by the atom's size, so a path without a terminator is not read past its end.
  const std::string name(text, strnlen(text, value->size));
  for (size_t slot = 0; slot < soundFileKeys.size(); ++slot) {
    if (soundFileKeys[slot] == key) {
      proxies->soundFileChanged(static_cast<int32_t>(slot), name);
      strip->soundFileChanged(static_cast<int32_t>(slot), name);
      stripView_->refresh();
    }
  }
}

void DroneUI::sendSoundFile(int32_t slot, const std::string& name) {
  // The 256 bytes beyond the name hold the object's header, the two keys, the property, the path's
  // own header and the padding to 8 bytes.
  std::vector<uint8_t> buffer(name.size() + 256);
  lv2_atom_forge_set_buffer(&forge, buffer.data(), buffer.size());
  LV2_Atom_Forge_Frame frame;
  // With a plain buffer set, the forge's reference is the address in that buffer, so it can be
  // used as the atom. It is valid only as long as the buffer, hence the write before returning.
  auto* set = reinterpret_cast<LV2_Atom*>(lv2_atom_forge_object(&forge, &frame, 0, patchSet));
  lv2_atom_forge_key(&forge, patchProperty);
  lv2_atom_forge_urid(&forge, soundFileKeys[static_cast<size_t>(slot)]);
  lv2_atom_forge_key(&forge, patchValue);
  lv2_atom_forge_path(&forge, name.c_str(), static_cast<uint32_t>(name.size()));
  lv2_atom_forge_pop(&forge, &frame);
  write_(controller_, layout.control(), lv2_atom_total_size(set), eventTransfer, set);
}

void DroneUI::sendMidiSaRelease() {
  // The message takes 64 bytes: 16 for the object's head and 24 for each of the two properties,
  // padding included.
  uint8_t buffer[128];
  lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
  LV2_Atom_Forge_Frame frame;
  auto* set = reinterpret_cast<LV2_Atom*>(lv2_atom_forge_object(&forge, &frame, 0, patchSet));
  lv2_atom_forge_key(&forge, patchProperty);
  lv2_atom_forge_urid(&forge, midiSaNote);
  lv2_atom_forge_key(&forge, patchValue);
  lv2_atom_forge_int(&forge, -1);
  lv2_atom_forge_pop(&forge, &frame);
  write_(controller_, layout.control(), lv2_atom_total_size(set), eventTransfer, set);
}

// A patch:Get that names no property asks for all of them; with no properties inside, it is just
// the object's 16 bytes.
void DroneUI::sendGet() {
  uint8_t buffer[64];
  lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
  LV2_Atom_Forge_Frame frame;
  auto* get = reinterpret_cast<LV2_Atom*>(lv2_atom_forge_object(&forge, &frame, 0, patchGet));
  lv2_atom_forge_pop(&forge, &frame);
  write_(controller_, layout.control(), lv2_atom_total_size(get), eventTransfer, get);
}

// Called by the host again and again. Window events come first, since they may change the size and
// so the layout; the host is told the size and the frames are redrawn after that.
int DroneUI::idle() {
  stack->processEvents();
  // A size the host gave the window, other than the one it was laid out at: the user's.
  const CPoint now = stack->windowSize();
  if (now.h != windowSize.h || now.v != windowSize.v) {
    windowSize = now;
    // A size equal to the stack's own is the host granting what was asked for, so it needs no new
    // layout.
    if (now.h != stack->size().h || now.v != stack->size().v) resized(now.h, now.v);
  }
  // Told once the host has wrapped the window (a host may only then take the size), and again
  // after each new layout.
  if (resize != nullptr && sizeToTell) {
    resize->ui_resize(resize->handle, stack->size().h, stack->size().v);
    sizeToTell = false;
  }
  editor->doIdleStuff();
  stripFrame_->idle();
  return stack->closeRequested() ? 1 : 0;
}
