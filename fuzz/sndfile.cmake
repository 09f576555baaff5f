# SPDX-License-Identifier: ISC
# The second sound-file decoder on arbitrary bytes, seeded with small files of its encodings.
add_executable(fuzz_sndfile_seeds ${CMAKE_CURRENT_LIST_DIR}/SndfileSeeds.cpp)
target_link_libraries(fuzz_sndfile_seeds PRIVATE PkgConfig::SNDFILE drones_warnings)
add_custom_command(OUTPUT ${DRONES_FUZZ_SEEDS}/sndfile_decoder.stamp
  COMMAND fuzz_sndfile_seeds ${DRONES_FUZZ_SEEDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${DRONES_FUZZ_SEEDS}/sndfile_decoder.stamp
  DEPENDS fuzz_sndfile_seeds
  COMMENT "Writing the seeds of the sndfile_decoder target")
add_custom_target(fuzz_sndfile_seeds_written DEPENDS ${DRONES_FUZZ_SEEDS}/sndfile_decoder.stamp)

drones_add_fuzzer(sndfile_decoder ${CMAKE_CURRENT_LIST_DIR}/SndfileDecoderFuzzer.cpp)
add_dependencies(sndfile_decoder_fuzzer fuzz_sndfile_seeds_written)
