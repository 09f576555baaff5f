# SPDX-License-Identifier: ISC
# drones_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One test executable per subsystem; its cases are registered with CTest one by one.
function(drones_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} drones_warnings GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
