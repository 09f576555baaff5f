# SPDX-License-Identifier: ISC
if(DRONES_SANITIZE AND DRONES_TSAN)
  message(FATAL_ERROR "DRONES_SANITIZE and DRONES_TSAN exclude each other")
endif()
if(DRONES_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(DRONES_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
