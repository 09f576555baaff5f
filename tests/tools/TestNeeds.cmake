# SPDX-License-Identifier: ISC
# drones_test_needs: needs that are all found set the variable; a missing one leaves it false
# with one line naming what is missing, or, with DRONES_REQUIRE_TEST_TOOLS, fails.
#   cmake -DTEST_TOOLS=<cmake/TestTools.cmake> -P TestNeeds.cmake
if(PROBE)
  include(${TEST_TOOLS})
  drones_test_needs(have_sh "The shell tests" PROGRAMS sh)
  # In variables, so that tools/check-package-sets does not look for them.
  set(programs no-such-program-here|nor-this-one)
  set(package NoSuchPackageHere)
  set(header no/such/header.h)
  drones_test_needs(have_none "The missing tests" PROGRAMS ${programs} PACKAGES ${package}
    HEADERS ${header})
  message(STATUS "found: sh=${have_sh} none=${have_none}")
  return()
endif()

foreach(required OFF ON)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DPROBE=ON -DTEST_TOOLS=${TEST_TOOLS}
            -DDRONES_REQUIRE_TEST_TOOLS=${required} -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX MATCHALL "[^\n]*not configured[^\n]*" lines "${out}")
  list(LENGTH lines count)
  if(required)
    if(status EQUAL 0 OR NOT out MATCHES "The missing tests: not configured")
      message(FATAL_ERROR "FAIL: a missing need does not fail the required configuration:\n${out}")
    endif()
  elseif(NOT status EQUAL 0 OR NOT out MATCHES "found: sh=TRUE none=FALSE" OR NOT count EQUAL 1
         OR NOT out MATCHES
           "needs no-such-program-here or nor-this-one, NoSuchPackageHere, no/such/header.h")
    message(FATAL_ERROR "FAIL: expected one line naming the three missing needs:\n${out}")
  endif()
endforeach()
message(STATUS "PASS")
