#!/usr/bin/env bash
# The history of saves as a user meets it: three saves with different
# changes, File > Restore... of the oldest entry, Undo and Redo of the
# restore, and a save that gives the registry back as it was before the
# first save (compared through the registry editor's exports).
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
key='HKCU\Environment'
system_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
folder=$(mktemp -d)
history=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')\\Zelkora\\History")

clean_up() {
  local name
  for name in ZelkoraHistA ZelkoraHistB ZelkoraHistC; do wine reg delete "$key" /v "$name" /f >/dev/null 2>&1 || true; done
  rm -rf "$folder"
}
trap clean_up EXIT
clean_up
mkdir -p "$folder"
rm -rf "$history"
wine reg add "$key" /v ZelkoraHistA /t REG_SZ /d 'C:\a' /f >/dev/null 2>&1
wine reg add "$key" /v ZelkoraHistB /t REG_SZ /d 'C:\b;%TEMP%' /f >/dev/null 2>&1
wine reg add "$key" /v ZelkoraHistC /t REG_SZ /d 'x' /f >/dev/null 2>&1

# Both keys as the registry editor exports them, one value a line, sorted:
# the order of values is not part of their state.
export_keys() {
  local file
  for file in user system; do
    local target="$folder/$1-$file.reg"
    local name='HKEY_CURRENT_USER\Environment'
    [[ $file == system ]] && name='HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
    wine regedit /e "$(winepath -w "$target")" "$name" >/dev/null 2>&1 || fail "export of $name failed"
    iconv -f UTF-16 -t UTF-8 "$target" | tr -d '\r' | sed -e ':a' -e '/\\$/{N;s/\\\n *//;ba' -e '}' | sort
  done
}

# A window just shown may not take the focus yet.
focus() {
  local tries
  for tries in $(seq 20); do
    xdotool windowfocus --sync "$1" 2>/dev/null && return
    sleep 0.5
  done
  fail "window $1 does not take the focus"
}

find_variable() {
  sleep 1.5
  xdotool type --delay 60 "$1"
  sleep 0.5
}

save() {
  xdotool key ctrl+s
  sleep 1.5
}

before=$(export_keys before)
start_program "$exe"
window=$(wait_for_window '^Zelkora')
focus "$window"

find_variable ZelkoraHistA
xdotool key Delete
save
find_variable ZelkoraHistB
xdotool key F6
save
find_variable ZelkoraHistC
xdotool key Delete
save
edited=$(export_keys edited)
[[ $(stored "$key" ZelkoraHistA) == absent ]] || fail "the first change was not saved"
[[ $(stored "$key" ZelkoraHistB) == 'REG_EXPAND_SZ C:\b;%TEMP%' ]] || fail "B: $(stored "$key" ZelkoraHistB)"
[[ $(stored "$key" ZelkoraHistC) == absent ]] || fail "the third change was not saved"
count=$(find "$history" -name 'history_*.reg' | wc -l)
[[ $count -eq 3 ]] || fail "$count history files after three saves"

# File > Restore...: the third item. The newest entry is selected; End
# takes the oldest, Enter restores it.
xdotool key alt+f
sleep 0.5
xdotool key --delay 200 Down Down Return
dialog=$(wait_for_window '^Restore$')
focus "$dialog"
xdotool key --delay 300 End Return
sleep 1
xdotool search --name '^Restore$' >/dev/null 2>&1 && fail "the dialog stayed open"
focus "$window"

# Undo takes the restore back: the trees are as edited, nothing to save.
xdotool key ctrl+z
sleep 0.5
save
[[ $(export_keys undone) == "$edited" ]] || fail "Undo did not give the edited state back"
[[ $(find "$history" -name 'history_*.reg' | wc -l) -eq 3 ]] || fail "a save without changes kept a history entry"

# Redo, then save: the registry is as before the first save.
xdotool key ctrl+shift+z
sleep 0.5
save
after=$(export_keys after)
[[ $after == "$before" ]] || fail "the restored registry differs: $(diff <(echo "$before") <(echo "$after") | head -20)"
close_program "$window"
expect_exit_code 0
echo "history and restore: ok"
