#!/usr/bin/env bash
# Insert file path (F8) on a file in a folder whose name holds ";": the
# element takes the path in quotes, the save writes it so, and the window
# loads it again as one element.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
key='HKCU\Environment'
name=ZelkoraE2E_Chosen
folder=$(mktemp -d)
path="Z:${folder//\//\\}\\Tools;Old\\tool.exe"

clean_up() {
  wine reg delete "$key" /v "$name" /f >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap clean_up EXIT

# The save may take a moment under a loaded machine.
wait_for_stored() {
  local tries
  for tries in $(seq 20); do
    [[ $(stored "$key" "$name") == "$1" ]] && return 0
    sleep 0.5
  done
  return 1
}
clean_up
mkdir -p "$folder/Tools;Old"
touch "$folder/Tools;Old/tool.exe"
wine reg add "$key" /v "$name" /t REG_SZ /d 'C:\b;C:\a' /f >/dev/null 2>&1

start_program "$exe"
window=$(wait_for_window '^Zelkora')
xdotool windowfocus --sync "$window"
sleep 1.5
xdotool type --delay 60 "$name"
sleep 0.5
# The first element, C:\b, takes the chosen path.
xdotool key --delay 250 Right Down F8
# The dialog takes the keyboard itself; its file name box has the focus.
wait_for_window '^Open$' >/dev/null
sleep 1
xdotool type --delay 30 "$path"
xdotool key Return
sleep 1.5
# The main window has the keyboard back once the dialog is gone.
xdotool key ctrl+s
wait_for_stored "REG_SZ \"$path\";C:\\a" || fail "stored as: $(stored "$key" "$name")"
close_program "$window"
expect_exit_code 0

# Loaded again, the path is one element: deleting it leaves the other alone.
start_program "$exe"
window=$(wait_for_window '^Zelkora')
xdotool windowfocus --sync "$window"
sleep 1.5
xdotool type --delay 60 "$name"
sleep 0.5
xdotool key --delay 250 Right Down Delete ctrl+s
wait_for_stored 'REG_SZ C:\a' || fail "read back as more than one element: $(stored "$key" "$name")"
close_program "$window"
expect_exit_code 0
echo "insert path: ok"
