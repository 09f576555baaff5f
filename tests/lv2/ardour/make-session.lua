-- SPDX-License-Identifier: ISC
-- Run by ardour7-lua: makes a session in $SESSION_DIR with a MIDI track playing Kelvaro and an
-- audio track through Miravel Effect, chooses a preset on each and saves the session.
ARDOUR.config():set_hide_dummy_backend(false)
assert(AudioEngine:set_backend("None (Dummy)", "", ""), "FAIL: no dummy backend")
assert(create_session(os.getenv("SESSION_DIR"), "drones", 48000), "FAIL: no session")

local kelvaro = ARDOUR.LuaAPI.new_plugin_info("urn:ovnr:drones:kelvaro", ARDOUR.PluginType.LV2)
assert(not kelvaro:isnil(), "FAIL: Ardour does not find Kelvaro")
local midi = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
  ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, kelvaro, nil, nil, 1, "Tampura",
  ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
assert(midi:size() == 1, "FAIL: no MIDI track")
local audio = Session:new_audio_track(2, 2, nil, 1, "Shruti", ARDOUR.PresentationInfo.max_order,
  ARDOUR.TrackMode.Normal, true)
assert(audio:size() == 1, "FAIL: no audio track")
local effect = ARDOUR.LuaAPI.new_plugin(Session, "urn:ovnr:drones:miravel-effect",
  ARDOUR.PluginType.LV2, "")
assert(not effect:isnil(), "FAIL: Ardour does not find Miravel Effect")
audio:front():add_processor_by_index(effect, 0, nil, true)

local choices = {Tampura = os.getenv("TAMPURA_PRESET"), Shruti = os.getenv("SHRUTI_PRESET")}
for name, label in pairs(choices) do
  local plugin = Session:route_by_name(name):nth_plugin(0):to_insert():plugin(0)
  local preset = plugin:preset_by_label(label)
  assert(preset and preset.valid, "FAIL: no preset " .. label)
  assert(plugin:load_preset(preset), "FAIL: preset " .. label .. " not loaded")
end
Session:save_state("", false, false, false, false, false)
close_session()
print("MADE")
