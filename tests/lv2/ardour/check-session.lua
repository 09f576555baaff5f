-- SPDX-License-Identifier: ISC
-- Run by ardour7-lua: opens the session in $SESSION_DIR again and prints what came back: the
-- session range, each plug-in's preset and its first string's semitones (parameter 20).
ARDOUR.config():set_hide_dummy_backend(false)
assert(AudioEngine:set_backend("None (Dummy)", "", ""), "FAIL: no dummy backend")
assert(load_session(os.getenv("SESSION_DIR"), "drones"), "FAIL: the session does not open")
print(string.format("RANGE %d %d", Session:current_start_sample(), Session:current_end_sample()))
for route in Session:get_routes():iter() do
  local processor = route:nth_plugin(0)
  if not processor:isnil() then
    local plugin = processor:to_insert():plugin(0)
    local semitones = ARDOUR.LuaAPI.get_processor_param(processor, 20, true)
    print(string.format("PLUGIN %s|%s|PRESET %s|SEMITONES %g", route:name(), plugin:name(),
      plugin:last_preset().label, semitones))
  end
end
close_session()
