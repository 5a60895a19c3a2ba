# Sourced by the test scripts: a build that goes on beside a test run, at a
# lower priority, so that it takes the cores the run leaves idle while its
# tests wait. One at a time; the script that started it takes it down when
# it stops first.

# beside_start Log Command...: starts Command, its output into Log.
beside_start() {
  beside_log=$1
  shift
  setsid -w nice -n 10 "$@" >"$beside_log" 2>&1 &
  beside_pid=$!
  trap 'kill -- -$beside_pid 2>/dev/null || kill $beside_pid 2>/dev/null' EXIT
}

# beside_wait: waits for it; when it failed, shows the end of its log and
# fails.
beside_wait() {
  wait "$beside_pid" || { tail -n 60 "$beside_log"; return 1; }
  trap - EXIT
}
