# dronehost's render of the bundle's tampura against the engine's render function alone.
if(TARGET dronehost_session)
  drones_add_bench(host_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/HostBench.cpp
    LIBS dronehost_session drones_engine drones_version drones_bundle_resources)
  target_compile_definitions(host_bench PRIVATE DRONES_BUNDLE_DIR="${DRONES_BUNDLE_DIR}")
  add_dependencies(host_bench drones_bundle drones_built_in_samples)
endif()
