#!/usr/bin/env bash
# Instances beside each other: a command line run while a window is open
# still does its work, and a second start at the same level opens a second
# window.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
user_key='HKCU\Environment'
name=ZelkoraTest_Guard

second_pid=""
clean_up() {
  wine reg delete "$user_key" /v "$name" /f >/dev/null 2>&1 || true
  [[ -n $second_pid ]] && kill "$second_pid" 2>/dev/null || true
}
trap clean_up EXIT
clean_up

main_windows() { xdotool search --onlyvisible --name '^Zelkora [0-9]' 2>/dev/null || true; }

start_program "$exe"
first_pid=$E2E_PID
wait_for_window '^Zelkora [0-9]' >/dev/null
first=$(main_windows | head -n 1)
[[ -n $first ]] || fail "the first window is not shown"

# The command line runs beside the window and says truly what it did.
code=0
wine "$exe" -S "$name" 'set beside a window' || code=$?
[[ $code -eq 0 ]] || fail "command line beside a window: exit code $code"
[[ $(stored "$user_key" "$name") == 'REG_SZ set beside a window' ]] ||
  fail "command line beside a window: $name is '$(stored "$user_key" "$name")'"
[[ $(main_windows | wc -l) -eq 1 ]] || fail "the command line opened a window"

# A second start at the same level opens its own window.
start_program "$exe"
second_pid=$E2E_PID
second=""
for tries in $(seq 150); do
  second=$(main_windows | grep -vx "$first" | head -n 1 || true)
  [[ -n $second ]] && break
  kill -0 "$second_pid" 2>/dev/null || fail "the second instance ended without a window"
  sleep 0.2
done
[[ -n $second ]] || fail "no second window"
sleep "${E2E_SETTLE_SECONDS:-1}"
kill -0 "$first_pid" 2>/dev/null || fail "the first instance ended"

close_program "$second"
expect_exit_code 0
second_pid=""
E2E_PID=$first_pid
close_program "$first"
expect_exit_code 0
echo "single instance: ok"
