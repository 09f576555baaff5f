# SPDX-License-Identifier: ISC
# Every target of the project compiles warning-clean with these flags.
add_library(drones_warnings INTERFACE)
target_compile_options(drones_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -Wno-sign-conversion)
