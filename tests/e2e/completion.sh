#!/usr/bin/env bash
# A new variable as a user makes it with the keyboard: Insert, its name,
# Enter, then its value typed with a reference chosen from the completion
# popup, Enter, Ctrl+S; the registry holds the completed value.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
key='HKCU\Environment'
name=ZelkoraE2E_Completed

clean_up() { wine reg delete "$key" /v "$name" /f >/dev/null 2>&1 || true; }
trap clean_up EXIT
clean_up


# A screenshot into $E2E_SHOTS, when it is set.
shot() {
  [[ -n "${E2E_SHOTS:-}" ]] && import -window root "$E2E_SHOTS/$1.png"
  return 0
}

start_program "$exe"
window=$(wait_for_window '^Zelkora')
xdotool windowfocus --sync "$window"

xdotool key Insert
dialog=$(wait_for_window '^New variable$')
xdotool type --delay 60 "$name"
# The expandable type, so that % starts a reference.
xdotool key --delay 250 alt+e Return
sleep 1
shot hints
xdotool type --delay 150 '%SystemR'
sleep 0.5
shot variables
xdotool key --delay 250 Down Return
xdotool type --delay 150 '\System32'
xdotool key --delay 250 Return ctrl+s
sleep 1.5
[[ $(stored "$key" "$name") == 'REG_EXPAND_SZ %SystemRoot%\System32' ]] || fail "stored as: $(stored "$key" "$name")"

xdotool key ctrl+q
expect_exit_code 0
echo "completion: ok"
