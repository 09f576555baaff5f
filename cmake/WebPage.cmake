# SPDX-License-Identifier: ISC
# The page (web/): built with emscripten's own CMake configuration into build/web/ when emcmake
# is on PATH, after the built-in samples it serves; otherwise one line says it is not built.
find_program(DRONES_EMCMAKE emcmake)
set(DRONES_WEB_DIR "${CMAKE_BINARY_DIR}/web")
if(NOT DRONES_EMCMAKE)
  message(STATUS "Web page: not built (emscripten's emcmake not found)")
  return()
endif()
message(STATUS "Web page: built into ${DRONES_WEB_DIR} with ${DRONES_EMCMAKE}")

# emcc runs on node; Debian's emscripten finds its node modules (acorn) in /usr/share/nodejs,
# which a node from elsewhere does not search unless told.
set(web_env "")
if(EXISTS /usr/share/nodejs/acorn)
  set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

include(ExternalProject)
ExternalProject_Add(drones_web_page
  SOURCE_DIR "${PROJECT_SOURCE_DIR}/web"
  BINARY_DIR "${CMAKE_BINARY_DIR}/web-build"
  CONFIGURE_COMMAND ${web_env} ${DRONES_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
    -G Ninja -DDRONES_WEB_OUTPUT=${DRONES_WEB_DIR} -DDRONES_WEB_SAMPLES=${DRONES_BUNDLE_RESOURCES}
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS drones_built_in_samples)
