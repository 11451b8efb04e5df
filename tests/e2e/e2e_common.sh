# Helpers for the end-to-end scripts; sourced. Needs DISPLAY and the Wine
# environment that ./test sets up.

# Each script starts from the program's default options: what an earlier
# run stored must not steer this one.
wine reg delete 'HKCU\Software\Zelkora' /f >/dev/null 2>&1 || true

fail() {
  echo "FAIL: $*" >&2
  [[ -n "${E2E_PID:-}" ]] && kill "$E2E_PID" 2>/dev/null
  exit 1
}

# A command that fails ends the script; the program must not outlive it and
# take the keys meant for the next script's window.
set -o errtrace
trap '[[ -n "${E2E_PID:-}" ]] && kill "$E2E_PID" 2>/dev/null' ERR

start_program() {
  wine "$@" &
  E2E_PID=$!
}

wait_for_window() {
  local pattern=$1 tries window
  for tries in $(seq 150); do
    window=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1 || true)
    if [[ -n $window ]]; then
      sleep "${E2E_SETTLE_SECONDS:-1}"
      echo "$window"
      return
    fi
    if ! kill -0 "$E2E_PID" 2>/dev/null; then
      # Its exit code tells a crash (an exception code) from a refusal.
      local code=0
      wait "$E2E_PID" 2>/dev/null || code=$?
      E2E_PID=""
      fail "program ended with $code before its window '$pattern' appeared"
    fi
    sleep 0.2
  done
  fail "no window '$pattern'"
}

close_program() {
  xdotool windowfocus --sync "$1" key ctrl+q
}

# Waits for the program to end and checks its exit code.
expect_exit_code() {
  local expected=$1 tries code
  for tries in $(seq 100); do
    kill -0 "$E2E_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$E2E_PID" 2>/dev/null && fail "program still running"
  code=0
  wait "$E2E_PID" || code=$?
  [[ $code -eq $expected ]] || fail "exit code $code, expected $expected"
}

# stored KEY NAME: "TYPE DATA" as Wine's reg.exe reports the value, or "absent".
stored() {
  local line
  while IFS= read -r line; do
    if [[ $line =~ ^"    "$2"    "(REG_[A-Z_]+)"    "?(.*)$ ]]; then
      echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
      return
    fi
  done < <(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r')
  echo absent
}
