drones_add_bench(render_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp
  LIBS drones_engine drones_version PkgConfig::SNDFILE)
