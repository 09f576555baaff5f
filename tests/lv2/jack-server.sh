# Sourced by the tests that run a real host on JACK: start_jack_server NAME LOG starts a dummy
# JACK server of that name and adds it to $pids. A machine holds only a few JACK servers at a
# time, and tests of other builds may be running theirs: a refused start is tried again for a
# while. Answers non-zero when no server would start.
start_jack_server() {
  for _ in $(seq 30); do
    JACK_NO_AUDIO_RESERVATION=1 jackd -n "$1" -d dummy -r 48000 -p 256 >"$2" 2>&1 &
    jackd_pid=$!
    for _ in $(seq 20); do
      if JACK_DEFAULT_SERVER=$1 jack_lsp >"$2.lsp" 2>&1; then
        pids="$jackd_pid $pids"
        return 0
      fi
      kill -0 "$jackd_pid" 2>>"$2.lsp" || break
      sleep 0.1
    done
    kill "$jackd_pid" 2>>"$2.lsp"
    wait "$jackd_pid"
    sleep 1
  done
  return 1
}
