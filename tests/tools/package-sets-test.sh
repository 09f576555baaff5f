#!/bin/sh
# SPDX-License-Identifier: ISC
# tools/check-package-sets on small trees of its own: a need whose package is missing from the
# set that runs it, or that no installed package holds, is reported; one a listed package brings
# in as a dependency is not. The packages named are all in the build or the test set, so they are
# installed wherever the suite runs.
# Usage: package-sets-test.sh CHECKER
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case NAME BUILD_SET TEST_SET EXPECTED_STATUS EXPECTED_LINE FILE CONTENT [FILE CONTENT...]
case_() {
  name=$1 build=$2 test=$3 expected=$4 line=$5
  shift 5
  tree=$work/$name
  mkdir -p "$tree/tools"
  printf '#!/bin/sh\ncase $2 in build) echo "%s" ;; test) echo "%s %s" ;; esac\n' \
    "$build" "$build" "$test" >"$tree/tools/install-deps"
  chmod +x "$tree/tools/install-deps"
  while [ $# -ge 2 ]; do
    mkdir -p "$(dirname "$tree/$1")"
    printf '%s\n' "$2" >"$tree/$1"
    shift 2
  done
  "$checker" "$tree" >"$work/$name.out" 2>&1
  status=$?
  if [ "$status" -ne "$expected" ] || ! grep -q -- "$line" "$work/$name.out"; then
    echo "FAIL: $name (exit $status, expected $expected and \"$line\"):"
    cat "$work/$name.out"
    failures=$((failures + 1))
  fi
}

case_ complete "cmake pkg-config libsndfile1-dev" "sox" 0 "every package" \
  CMakeLists.txt 'find_package(Threads REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
drones_test_needs(have_sox "the sox tests" PROGRAMS sox soxi)' \
  tests/a/play.sh 'require_tools sox'

case_ build_module_missing "cmake pkg-config" "libsndfile1-dev" 1 \
  "CMakeLists.txt: needs sndfile from libsndfile1-dev, which the build set" \
  CMakeLists.txt 'pkg_check_modules(SNDFILE REQUIRED sndfile)'

case_ test_module_in_main_build "cmake" "liblilv-dev" 1 "lilv-0 from liblilv-dev, which the build" \
  host/CMakeLists.txt 'pkg_check_modules(LILV REQUIRED IMPORTED_TARGET lilv-0)'

case_ test_program_missing "cmake" "" 1 "needs sox from sox, which the test set" \
  CMakeLists.txt 'drones_test_needs(have_sox "the sox tests" PROGRAMS sox)'

case_ script_tool_missing "cmake" "" 1 "tests/a/play.sh: needs jackd from jackd2" \
  tests/a/play.sh '[ -n "$(command -v jackd)" ] || exit 0'

case_ nothing_provides "cmake" "" 1 "needs no-such-tool-here, which no installed package holds" \
  tests/a/play.sh 'require_tools no-such-tool-here'

case_ listed_but_not_installed "cmake no-such-package-here" "" 1 \
  "no-such-package-here of the build set is not installed"

[ "$failures" -eq 0 ] && echo PASS
