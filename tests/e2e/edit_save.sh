#!/usr/bin/env bash
# One edit-save cycle as a user makes it with the keyboard alone: find a
# variable by typing its name, delete it, change a type, move an element,
# undo and redo, save; then closing with unsaved changes asks first.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
key='HKCU\Environment'

clean_up() {
  local name
  for name in ZelkoraE2E_Gone ZelkoraE2E_List; do wine reg delete "$key" /v "$name" /f >/dev/null 2>&1 || true; done
}
trap clean_up EXIT
clean_up
wine reg add "$key" /v ZelkoraE2E_Gone /t REG_SZ /d 'x' /f >/dev/null 2>&1
wine reg add "$key" /v ZelkoraE2E_List /t REG_SZ /d 'C:\a;C:\b;C:\c' /f >/dev/null 2>&1


# Type-ahead forgets what was typed after a pause.
find_variable() {
  sleep 1.5
  xdotool type --delay 60 "$1"
  sleep 0.5
}

start_program "$exe"
window=$(wait_for_window '^Zelkora')
xdotool windowfocus --sync "$window"

find_variable ZelkoraE2E_G
xdotool key Delete
find_variable ZelkoraE2E_L
xdotool key --delay 250 F6 Right Down ctrl+Down
sleep 0.3
xdotool key ctrl+z
sleep 0.3
xdotool key --delay 250 ctrl+shift+z ctrl+s
sleep 1.5
[[ $(stored "$key" ZelkoraE2E_Gone) == absent ]] || fail "the deleted variable is still stored"
[[ $(stored "$key" ZelkoraE2E_List) == 'REG_EXPAND_SZ C:\b;C:\a;C:\c' ]] || fail "list stored as: $(stored "$key" ZelkoraE2E_List)"

# An unsaved change: Cancel keeps the window, No closes without saving.
xdotool key ctrl+Up
sleep 0.3
xdotool key ctrl+q
question=$(wait_for_window '^Warning$')
xdotool windowfocus --sync "$question" key Escape
sleep 1
xdotool search --name '^Zelkora' >/dev/null || fail "Cancel closed the window"
xdotool windowfocus --sync "$window" key ctrl+q
question=$(wait_for_window '^Warning$')
xdotool windowfocus --sync "$question" key n
expect_exit_code 0
[[ $(stored "$key" ZelkoraE2E_List) == 'REG_EXPAND_SZ C:\b;C:\a;C:\c' ]] || fail "No saved the change: $(stored "$key" ZelkoraE2E_List)"
echo "edit and save: ok"
