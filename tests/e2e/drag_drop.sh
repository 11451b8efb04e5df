#!/usr/bin/env bash
# A variable dragged with the mouse from the user variables to the system
# variables moves there; once saved, the registry holds it in the system key
# only, with its type.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
user_key='HKCU\Environment'
system_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
# Sorts first in the user tree, so its row is the first one.
name=AAAZelkoraE2E_Dragged

clean_up() {
  wine reg delete "$user_key" /v "$name" /f >/dev/null 2>&1 || true
  wine reg delete "$system_key" /v "$name" /f >/dev/null 2>&1 || true
}
trap clean_up EXIT
clean_up
wine reg add "$user_key" /v "$name" /t REG_EXPAND_SZ /d '%TEMP%\dragged;C:\x' /f >/dev/null 2>&1

start_program "$exe"
window=$(wait_for_window '^Zelkora [0-9]')
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# The first row of the user tree and a point inside the system tree, as the
# window lays them out at its designed size.
from_x=$((X + 440)) from_y=$((Y + 130))
to_x=$((X + 150)) to_y=$((Y + 250))
xdotool mousemove --sync "$from_x" "$from_y" mousedown 1
for step in $(seq 10); do
  xdotool mousemove --sync $((from_x + (to_x - from_x) * step / 10)) $((from_y + (to_y - from_y) * step / 10))
  sleep 0.1
done
sleep 0.5
xdotool mouseup 1
sleep 1
xdotool windowfocus --sync "$window" key ctrl+s
sleep 1.5
[[ $(stored "$system_key" "$name") == 'REG_EXPAND_SZ %TEMP%\dragged;C:\x' ]] ||
  fail "the system key holds: $(stored "$system_key" "$name")"
[[ $(stored "$user_key" "$name") == absent ]] || fail "still in the user key: $(stored "$user_key" "$name")"
close_program "$window"
expect_exit_code 0
echo "drag and drop: ok"
