# SPDX-License-Identifier: ISC
# The soak: hours of drone from each component rendered offline through the render call, with
# random changes between blocks: build/bench/drones_soak [hours of audio per component]. A
# program of its own, not a benchmark and not part of the test run.
add_executable(drones_soak ${CMAKE_CURRENT_LIST_DIR}/DroneSoak.cpp)
target_link_libraries(drones_soak PRIVATE drones_plugin drones_warnings)
target_compile_definitions(drones_soak PRIVATE DRONES_SOAK_BUNDLE_DIR="${DRONES_BUNDLE_DIR}")
add_dependencies(drones_soak drones_info_plist drones_built_in_samples)
