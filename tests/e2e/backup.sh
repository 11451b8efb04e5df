#!/usr/bin/env bash
# File > Backup... as a user meets it: the system's save dialog, a file name
# typed over the proposed one, the script written; the value is then deleted
# and the script imported with the registry editor, which restores it.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
env_key='HKCU\Environment'
name=ZelkoraBackupTest
folder=$(mktemp -d)
file="$folder/backup e2e.reg"

clean_up() {
  wine reg delete "$env_key" /v "$name" /f >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap clean_up EXIT
clean_up
mkdir -p "$folder"

wine reg add "$env_key" /v "$name" /t REG_EXPAND_SZ /d 'say "hi" %TEMP%\x' /f >/dev/null 2>&1
start_program "$exe"
window=$(wait_for_window '^Zelkora')
xdotool windowfocus --sync "$window"

# File > Backup...: the second item, below Save.
xdotool key alt+f
sleep 0.5
xdotool key --delay 200 Down Return
dialog=$(wait_for_window '^Save As$')
xdotool windowfocus --sync "$dialog"
# The name box has the focus and the proposed name.
xdotool key End shift+Home
xdotool type --delay 30 "Z:${file//\//\\}"
xdotool key Return
for tries in $(seq 50); do
  [[ -s $file ]] && break
  sleep 0.2
done
[[ -s $file ]] || fail "no backup written"
# The ANSI form, unless another value of the keys needs the Unicode one.
if grep -q '^REGEDIT4' "$file"; then
  text=$(cat "$file")
  line="\"$name\"=hex(2):73,61,79,20,22,68,69,22,"
else
  text=$(iconv -f UTF-16 -t UTF-8 "$file") || fail "neither form: $(head -c 40 "$file" | od -c | head -2)"
  [[ $text == 'Windows Registry Editor Version 5.00'* ]] || fail "neither form: ${text:0:60}"
  line="\"$name\"=hex(2):73,00,61,00,79,00,20,00,"
fi
grep -qF "$line" <<<"$text" || fail "value line missing: $text"
close_program "$window"
expect_exit_code 0

wine reg delete "$env_key" /v "$name" /f >/dev/null 2>&1
wine regedit /s "Z:${file//\//\\}" >/dev/null 2>&1 || fail "the registry editor refused the backup"
value=$(stored "$env_key" "$name")
[[ $value == 'REG_EXPAND_SZ say "hi" %TEMP%\x' ]] || fail "restored as: $value"
echo "backup: ok"
