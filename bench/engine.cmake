drones_add_bench(string_playback_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StringPlaybackBench.cpp
  LIBS drones_engine)
