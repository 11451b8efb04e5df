#!/usr/bin/env bash
# The options dialog as a user meets it: add the exclusion "Do not split" for
# the user's PATH with the keyboard; PATH turns into one element at once, and
# after a restart the exclusion is still there. The options live in the
# registry of the prefix (no INI file beside the program).
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
env_key='HKCU\Environment'
options_key='HKCU\Software\Zelkora'


old_path=$(stored "$env_key" PATH)
[[ $old_path == absent ]] || fail "the prefix has a user PATH already: $old_path"
[[ -e "${exe%.exe}.ini" ]] && fail "an INI file beside the program would take the options"
clean_up() {
  wine reg delete "$env_key" /v PATH /f >/dev/null 2>&1 || true
  wine reg delete "$options_key" /f >/dev/null 2>&1 || true
}
trap clean_up EXIT
clean_up

# Deletes the first element of the user PATH and saves: with PATH unsplit
# that is the whole value.
delete_first_element_and_save() {
  sleep 1.5
  xdotool type --delay 60 PATH
  sleep 0.5
  xdotool key --delay 250 Right Down Delete ctrl+s
  sleep 1.5
}

wine reg add "$env_key" /v PATH /t REG_SZ /d 'C:\a;C:\b' /f >/dev/null 2>&1
start_program "$exe"
window=$(wait_for_window '^Zelkora')
xdotool windowfocus --sync "$window"

# File > Options...: Save, Backup..., Restore..., Options...
xdotool key alt+f
sleep 0.5
xdotool key --delay 200 Down Down Down Return
wait_for_window '^Options$' >/dev/null
# From "On delete" past the four other switches and the grid to "Add...".
xdotool key --delay 200 Tab Tab Tab Tab Tab Tab space
wait_for_window '^Variable$' >/dev/null
# Both boxes come ticked for a new entry: keep "Do not split" only.
xdotool type --delay 60 PATH
xdotool key --delay 200 Tab Tab space Return
sleep 1
# The focus stays on "Add..."; the next button that is enabled is OK.
xdotool key --delay 200 Tab Return
sleep 1
xdotool search --name '^Options$' >/dev/null 2>&1 && fail "the options dialog is still open"
[[ $(stored "$options_key\\Exclusions" PATH) == 'REG_DWORD 0x1' ]] ||
  fail "exclusion stored as: $(stored "$options_key\\Exclusions" PATH)"

xdotool windowfocus --sync "$window"
delete_first_element_and_save
value=$(stored "$env_key" PATH)
[[ $value == 'REG_SZ ' || $value == absent ]] || fail "PATH was still split: $value"
close_program "$window"
expect_exit_code 0

# After a restart the list still holds the exclusion.
wine reg add "$env_key" /v PATH /t REG_SZ /d 'C:\a;C:\b' /f >/dev/null 2>&1
start_program "$exe"
window=$(wait_for_window '^Zelkora')
xdotool windowfocus --sync "$window"
delete_first_element_and_save
value=$(stored "$env_key" PATH)
[[ $value == 'REG_SZ ' || $value == absent ]] || fail "PATH split again after the restart: $value"
close_program "$window"
expect_exit_code 0
[[ $(stored "$options_key\\Exclusions" PATH) == 'REG_DWORD 0x1' ]] || fail "the exclusion was lost at close"
echo "options exclusion: ok"
