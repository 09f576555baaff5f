-- SPDX-License-Identifier: ISC
-- Run by ardour7-lua: opens the session in $SESSION_DIR and saves it again.
ARDOUR.config():set_hide_dummy_backend(false)
assert(AudioEngine:set_backend("None (Dummy)", "", ""), "FAIL: no dummy backend")
assert(load_session(os.getenv("SESSION_DIR"), "drones"), "FAIL: the session does not open")
Session:save_state("", false, false, false, false, false)
close_session()
print("SAVED")
