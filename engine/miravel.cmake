# SPDX-License-Identifier: ISC
# The shruti engine: its loop preparation of user files and the engine itself.
target_sources(drones_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LoopPreparation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Miravel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReedBellows.cpp
)
