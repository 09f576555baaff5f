# SPDX-License-Identifier: ISC
# The bundle's version as one number for the code: drones_version carries PluginVersion.h,
# generated from project(VERSION).
configure_file(${CMAKE_CURRENT_LIST_DIR}/PluginVersion.h.in
  ${CMAKE_BINARY_DIR}/generated/PluginVersion.h @ONLY)
add_library(drones_version INTERFACE)
target_include_directories(drones_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
