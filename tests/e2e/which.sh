#!/usr/bin/env bash
# The Which page names the program that runs. Two folders each hold zk.exe,
# one at the head of the system PATH and one in the user PATH: the system one
# wins. Once the user's element is moved into the system PATH ahead of it,
# the page names that one at once, before anything is saved; the save then
# stores the move.
#
# What the page names is read back through the program itself: Return in its
# name box focuses the winning element, and Copy puts that element's text on
# the clipboard, which Wine shares with X.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
user_key='HKCU\Environment'
system_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
system_folder='C:\ZelkoraWhichSystem'
user_folder='C:\ZelkoraWhichUser'

original=$(stored "$system_key" Path)
[[ $original == REG_EXPAND_SZ* || $original == REG_SZ* ]] || fail "no system Path to start from: $original"
original_type=${original%% *}
original_value=${original#* }
had_user_path=$(stored "$user_key" Path)

clean_up() {
  wine reg add "$system_key" /v Path /t "$original_type" /d "$original_value" /f >/dev/null 2>&1 || true
  if [[ $had_user_path == absent ]]; then
    wine reg delete "$user_key" /v Path /f >/dev/null 2>&1 || true
  else
    wine reg add "$user_key" /v Path /t "${had_user_path%% *}" /d "${had_user_path#* }" /f >/dev/null 2>&1 || true
  fi
  rm -rf "$WINEPREFIX/drive_c/ZelkoraWhichSystem" "$WINEPREFIX/drive_c/ZelkoraWhichUser"
}
trap clean_up EXIT
for folder in ZelkoraWhichSystem ZelkoraWhichUser; do
  mkdir -p "$WINEPREFIX/drive_c/$folder"
  printf 'MZ' >"$WINEPREFIX/drive_c/$folder/zk.exe"
done
wine reg add "$system_key" /v Path /t "$original_type" /d "$system_folder;$original_value" /f >/dev/null 2>&1
wine reg add "$user_key" /v Path /t REG_EXPAND_SZ /d "$user_folder" /f >/dev/null 2>&1

# The text Copy put on the clipboard, as X sees it.
copied() {
  xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true
}

# Keys for the main window. Each group focuses it first: without a window
# manager nothing else gives it the focus back.
press() {
  xdotool windowfocus --sync "$window" key --delay 200 "$@"
  sleep 0.7
}

# Focuses the element of the file that runs and copies its text.
copy_winner() {
  press alt+w Return
  press ctrl+c
}

start_program "$exe"
window=$(wait_for_window '^Zelkora [0-9]')
press alt+w
xdotool type --delay 50 zk
sleep 2
copy_winner
[[ $(copied) == "$system_folder" ]] || fail "before the move the page names '$(copied)'"

# The user's element: the page's last row, shown in its tree, copied and
# deleted there. The system's winner, shown from the page, gets the copy
# after it, and the copy moves up ahead of it.
press alt+w Down End Return ctrl+c
[[ $(copied) == "$user_folder" ]] || fail "the page's last row is '$(copied)', not the user's element"
press Delete
press alt+w Return ctrl+v ctrl+Up
copy_winner
[[ $(copied) == "$user_folder" ]] || fail "after the move the page names '$(copied)', not the moved element"

xdotool windowfocus --sync "$window" key ctrl+s
sleep 1.5
[[ $(stored "$system_key" Path) == "$original_type $user_folder;$system_folder;$original_value" ]] ||
  fail "the system key holds: $(stored "$system_key" Path)"
user_after=$(stored "$user_key" Path)
[[ $user_after == absent || $user_after == 'REG_EXPAND_SZ ' ]] || fail "the user key holds: $user_after"
close_program "$window"
expect_exit_code 0
