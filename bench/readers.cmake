# SPDX-License-Identifier: ISC
drones_add_bench(reader_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReaderBench.cpp
  LIBS drones_samples PkgConfig::SNDFILE)
# Not a benchmark: the peak memory of sound-file loads against what they hold, printed.
add_executable(load_peak ${CMAKE_CURRENT_LIST_DIR}/LoadPeak.cpp)
target_link_libraries(load_peak PRIVATE drones_samples PkgConfig::SNDFILE drones_warnings)
