#!/usr/bin/env bash
# A variable copied in one running instance and pasted into the system
# variables of a second one keeps its value and its type once saved.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
user_key='HKCU\Environment'
system_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
name=ZelkoraE2E_Copied

first_pid=""
clean_up() {
  wine reg delete "$user_key" /v "$name" /f >/dev/null 2>&1 || true
  wine reg delete "$system_key" /v "$name" /f >/dev/null 2>&1 || true
  [[ -n $first_pid ]] && kill "$first_pid" 2>/dev/null || true
}
trap clean_up EXIT
clean_up
wine reg add "$user_key" /v "$name" /t REG_EXPAND_SZ /d '%SystemRoot%\copied;C:\second' /f >/dev/null 2>&1

main_windows() { xdotool search --onlyvisible --name '^Zelkora [0-9]' 2>/dev/null || true; }

start_program "$exe"
first_pid=$E2E_PID
wait_for_window '^Zelkora [0-9]' >/dev/null
first=$(main_windows | head -n 1)
[[ -n $first ]] || fail "the first window is not shown"
xdotool windowfocus --sync "$first"
sleep 1.5
xdotool type --delay 60 "$name"
sleep 0.5
xdotool key ctrl+c
sleep 0.5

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
# Tab moves to the system variables; the copied variable goes there.
xdotool windowfocus --sync "$second" key Tab
sleep 0.5
xdotool key ctrl+v
sleep 0.5
xdotool key ctrl+s
sleep 1.5
[[ $(stored "$system_key" "$name") == 'REG_EXPAND_SZ %SystemRoot%\copied;C:\second' ]] ||
  fail "pasted and saved as: $(stored "$system_key" "$name")"
[[ $(stored "$user_key" "$name") == 'REG_EXPAND_SZ %SystemRoot%\copied;C:\second' ]] ||
  fail "the copy changed the source: $(stored "$user_key" "$name")"

close_program "$second"
expect_exit_code 0
E2E_PID=$first_pid
close_program "$first"
expect_exit_code 0
first_pid=""
echo "copy and paste between instances: ok"
