# SPDX-License-Identifier: ISC
drones_add_bench(render_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp
  LIBS drones_engine drones_samples drones_version PkgConfig::SNDFILE)
target_compile_definitions(render_bench PRIVATE
  DRONES_BUNDLE_RESOURCES="${DRONES_BUNDLE_RESOURCES}")
add_dependencies(render_bench drones_built_in_samples)
