# SPDX-License-Identifier: ISC
# Sourced by the tests that run a real LV2 host: what they share.

# require_tools TOOL...: the test is skipped when one of them is not installed.
require_tools() {
  for tool in "$@"; do
    [ -n "$(command -v "$tool")" ] || { echo "SKIP: $tool is not installed"; exit 0; }
  done
}

# open_work_folder BUNDLE: $work, a folder of the test's own, removed at the end with every
# process in $pids, and $work/lv2 holding only the bundle, for LV2_PATH. The processes end one at
# a time, the latest first: a JACK server ended while its clients still go leaves its name behind
# in the machine's server registry, which holds only a few.
open_work_folder() {
  work=$(mktemp -d)
  pids=""
  trap close_work_folder EXIT
  mkdir "$work/lv2" && ln -s "$1" "$work/lv2/Drones.lv2"
}
close_work_folder() {
  for pid in $pids; do
    kill "$pid" 2>>"$work/cleanup.log"
    wait "$pid"
  done
  rm -rf "$work"
}

# The name of the tests' JACK server. The machine's JACK registry holds eight servers, and one
# that died keeps its entry until a server of the same name starts: the tests' servers run one at
# a time (each test holds a lock on the jackd program, as tests/host/PrivateJackServer.h does)
# under this one name, which takes back whatever the last one left.
jack_server_name=drones-test

# start_jack_server NAME LOG starts a dummy JACK server of that name and adds it to $pids, once
# the lock is taken (by a process of its own in $pids, so that no other process the test starts
# holds it, released when the test ends). A refused start (the server ends) is tried again
# for a while; a registry full of servers that died under other names goes while no jackd runs.
# A server that is still starting is waited for, as long as a busy machine takes, not stopped
# halfway: a server stopped while it starts may keep its slot in that registry. Answers non-zero
# when no server would start.
start_jack_server() {
  (
    exec 9<"$(command -v jackd)"
    flock 9
    echo locked >"$2.lock"
    while :; do sleep 1; done
  ) &
  pids="$! $pids"
  until [ -s "$2.lock" ]; do sleep 0.1; done
  for _ in $(seq 30); do
    JACK_NO_AUDIO_RESERVATION=1 jackd -n "$1" -d dummy -r 48000 -p 256 >"$2" 2>&1 &
    jackd_pid=$!
    for _ in $(seq 300); do
      if JACK_DEFAULT_SERVER=$1 jack_lsp >"$2.lsp" 2>&1; then
        pids="$jackd_pid $pids"
        return 0
      fi
      kill -0 "$jackd_pid" 2>>"$2.lsp" || break
      sleep 0.1
    done
    if kill -0 "$jackd_pid" 2>>"$2.lsp"; then  # running half a minute and still not answering
      kill "$jackd_pid" 2>>"$2.lsp"
      wait "$jackd_pid"
      return 1
    fi
    wait "$jackd_pid"
    # (A jackd that ended but was not waited for yet shows as Z, and runs no server.)
    if grep -q "Too many servers" "$2" && ! ps -C jackd -o stat= | grep -qv '^Z'; then
      rm -f /dev/shm/jack-shm-registry
    fi
    sleep 1
  done
  return 1
}
