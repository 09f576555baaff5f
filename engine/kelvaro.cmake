# SPDX-License-Identifier: ISC
# The tampura engine, its pluck scheduler and the process-wide random numbers.
target_sources(drones_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProcessRandom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TSP.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kelvaro.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomStage.cpp
)
