# SPDX-License-Identifier: ISC
drones_add_bench(string_playback_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StringPlaybackBench.cpp
  LIBS drones_engine)
# Not a benchmark: a long check of the fused division, run by hand.
add_executable(fused_division_check ${CMAKE_CURRENT_SOURCE_DIR}/FusedDivisionCheck.cpp)
target_link_libraries(fused_division_check PRIVATE drones_engine drones_warnings)
target_compile_options(fused_division_check PRIVATE -ffp-contract=off)
