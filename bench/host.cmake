# SPDX-License-Identifier: ISC
# dronehost's render of the bundle's tampura against the engine's render function alone.
if(TARGET dronehost_session)
  drones_add_bench(host_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/HostBench.cpp
    LIBS dronehost_session drones_engine drones_version drones_bundle_resources)
  target_compile_definitions(host_bench PRIVATE DRONES_BUNDLE_DIR="${DRONES_BUNDLE_DIR}")
  add_dependencies(host_bench drones_bundle drones_built_in_samples)
endif()

# Creating the four host views, and their first draw.
drones_add_bench(view_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ViewBench.cpp
  LIBS drones_view_entries drones_plugin)
target_compile_definitions(view_bench PRIVATE DRONES_BUNDLE_DIR="${DRONES_BUNDLE_DIR}")
add_dependencies(view_bench drones_bundle)
