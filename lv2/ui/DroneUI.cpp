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
#include "platform/gui/gui/X11Window.h"


namespace {

// What the user interface shows before the host reports anything: the ports' defaults, which
// are factory program 0's values, and the engine's version.
struct EngineStart {
  std::array<float, kLargestParameterCount> values{};
  std::string version;
};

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

// The host's ui:scaleFactor, to the nearest whole number from 1 to 4 (pictures at twice the
// size from 1.5 on); 1 when the host tells none.
int32_t scaleOf(const LV2_Feature* const* features, LV2_URID_Map& map) {
  const auto* options =
      static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
  const LV2_URID scaleFactor = map.map(map.handle, LV2_UI__scaleFactor);
  const LV2_URID atomFloat = map.map(map.handle, LV2_ATOM__Float);
  for (const LV2_Options_Option* o = options; o != nullptr && o->key != 0; ++o) {
    if (o->key != scaleFactor || o->type != atomFloat || o->size != sizeof(float) ||
        o->value == nullptr) {
      continue;
    }
    float factor;
    std::memcpy(&factor, o->value, sizeof factor);
    if (!(factor >= 1.0f)) return 1;
    return factor >= 4.0f ? 4 : static_cast<int32_t>(std::lround(factor));
  }
  return 1;
}

}  // namespace

DroneUI::DroneUI(const DronePluginKind& kind, LV2UI_Write_Function write,
                 LV2UI_Controller controller, LV2_URID_Map* map)
    : layout(DronePortLayout::of(kind)), write_(write), controller_(controller), map_(map) {
  auto uri = [map](const char* u) { return map->map(map->handle, u); };
  eventTransfer = uri(LV2_ATOM__eventTransfer);
  atomObject = uri(LV2_ATOM__Object);
  atomPath = uri(LV2_ATOM__Path);
  patchSet = uri(LV2_PATCH__Set);
  patchGet = uri(LV2_PATCH__Get);
  patchProperty = uri(LV2_PATCH__property);
  patchValue = uri(LV2_PATCH__value);
  lv2_atom_forge_init(&forge, map);
  const ParameterTable& table = parameterTableOf(kind.family);
  for (int32_t slot = 0; slot < kSoundFileSlots; ++slot) {
    soundFileKeys[static_cast<size_t>(slot)] =
        uri(drones_uris::soundFileParameter(table.stringFileKey(slot)).c_str());
  }
  const EngineStart start = kind.family == DroneFamily::Tampura
                                ? engineStart<Kelvaro>(kind.family)
                                : engineStart<Miravel>(kind.family);
  proxies = std::make_unique<PortProxies>(
      table, start.values.data(), start.version,
      [this](uint32_t port, float value) {
        write_(controller_, port, sizeof value, 0, &value);
      },
      [this](int32_t slot, const std::string& name) { sendSoundFile(slot, name); });
}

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
  CBitmap::setResourceBundle(pictures != nullptr ? pictures : &ownBundle());

  std::unique_ptr<DroneUI> ui(new DroneUI(kind, write, controller, map));
  const bool tampura = kind.family == DroneFamily::Tampura;
  const int32_t language = languageFromLocaleIdentifier(cf::Locale::current().str());
  ui->editor = std::make_unique<TampuraVstEditor>(
      nullptr, ui->proxies.get(), ui->proxies.get(), ui->proxies.get(),
      tampura ? static_cast<NoteLengthListener*>(ui->proxies.get()) : nullptr,
      ui->proxies.get(), ui->proxies.get(), language,
      tampura ? kKelvaroBackgroundPicture : kMiravelBackgroundPicture, !tampura);
  ERect* rect = nullptr;
  ui->editor->getRect(&rect);
  const int32_t scale = scaleOf(features, *map);
  ui->window = std::make_unique<X11Window>(rect->right - rect->left, rect->bottom - rect->top,
                                           kind.name, reinterpret_cast<unsigned long>(parent),
                                           nullptr, nullptr, scale);
  if (!ui->window->isOpen()) {
    logger.error("%s: cannot open a window on the X display", kind.name);
    return nullptr;
  }
  ui->editor->open(ui->window.get());
  ui->proxies->setEditor(ui->editor.get());
  *widget = reinterpret_cast<LV2UI_Widget>(ui->window->windowId());
  ui->resize = static_cast<const LV2UI_Resize*>(findFeature(features, LV2_UI__resize));
  ui->width = (rect->right - rect->left) * scale;
  ui->height = (rect->bottom - rect->top) * scale;
  ui->sendGet();
  return ui;
}

DroneUI::~DroneUI() {
  if (proxies) proxies->setEditor(nullptr);
  if (editor) editor->close();
  editor.reset();
  window.reset();
}

void DroneUI::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  if (buffer == nullptr) return;
  if (format == 0 && size == sizeof(float) && port < layout.parameterCount) {
    float value;
    std::memcpy(&value, buffer, sizeof value);
    proxies->portChanged(port, value);
  } else if (format == eventTransfer && port == layout.notify() && size >= sizeof(LV2_Atom)) {
    const auto* atom = static_cast<const LV2_Atom*>(buffer);
    if (sizeof(LV2_Atom) + atom->size <= size) takeNotification(*atom);
  }
}

void DroneUI::takeNotification(const LV2_Atom& atom) {
  if (atom.type != atomObject) return;
  const auto& object = reinterpret_cast<const LV2_Atom_Object&>(atom);
  if (object.body.otype != patchSet) return;
  const LV2_Atom* property = nullptr;
  const LV2_Atom* value = nullptr;
  lv2_atom_object_get(&object, patchProperty, &property, patchValue, &value, 0);
  if (property == nullptr || value == nullptr || value->type != atomPath || value->size == 0) return;
  const LV2_URID key = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
  const auto* text = static_cast<const char*>(LV2_ATOM_BODY_CONST(value));
  for (size_t slot = 0; slot < soundFileKeys.size(); ++slot) {
    if (soundFileKeys[slot] == key) {
      proxies->soundFileChanged(static_cast<int32_t>(slot), std::string(text, strnlen(text, value->size)));
    }
  }
}

void DroneUI::sendSoundFile(int32_t slot, const std::string& name) {
  std::vector<uint8_t> buffer(name.size() + 256);
  lv2_atom_forge_set_buffer(&forge, buffer.data(), buffer.size());
  LV2_Atom_Forge_Frame frame;
  auto* set = reinterpret_cast<LV2_Atom*>(lv2_atom_forge_object(&forge, &frame, 0, patchSet));
  lv2_atom_forge_key(&forge, patchProperty);
  lv2_atom_forge_urid(&forge, soundFileKeys[static_cast<size_t>(slot)]);
  lv2_atom_forge_key(&forge, patchValue);
  lv2_atom_forge_path(&forge, name.c_str(), static_cast<uint32_t>(name.size()));
  lv2_atom_forge_pop(&forge, &frame);
  write_(controller_, layout.control(), lv2_atom_total_size(set), eventTransfer, set);
}

void DroneUI::sendGet() {
  uint8_t buffer[64];
  lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
  LV2_Atom_Forge_Frame frame;
  auto* get = reinterpret_cast<LV2_Atom*>(lv2_atom_forge_object(&forge, &frame, 0, patchGet));
  lv2_atom_forge_pop(&forge, &frame);
  write_(controller_, layout.control(), lv2_atom_total_size(get), eventTransfer, get);
}

int DroneUI::idle() {
  // Told once the host has wrapped the window: a host may only then take the size.
  if (resize != nullptr) {
    resize->ui_resize(resize->handle, width, height);
    resize = nullptr;
  }
  window->processEvents();
  editor->doIdleStuff();
  return window->closeRequested() ? 1 : 0;
}
