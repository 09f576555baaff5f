# SPDX-License-Identifier: ISC
# cmake -DFROM=<folder> -DTO=<folder> -P CopyResources.cmake
# Copies the built-in samples and the editor's pictures; unchanged files are skipped.
file(COPY "${FROM}/" DESTINATION "${TO}"
  FILES_MATCHING PATTERN "*.spcmi" PATTERN "*.png")
