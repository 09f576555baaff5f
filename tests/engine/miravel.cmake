# SPDX-License-Identifier: ISC
# The shruti engine and its looping voice.
target_sources(engine_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShrutiStringTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiravelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserFileRenderTest.cpp
)
