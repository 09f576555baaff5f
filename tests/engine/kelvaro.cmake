# SPDX-License-Identifier: ISC
# The tampura engine and its pluck scheduler.
target_sources(engine_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TSPTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KelvaroTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserFileRenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomStageTest.cpp
)
