drones_add_bench(reader_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReaderBench.cpp
  LIBS drones_samples PkgConfig::SNDFILE)
