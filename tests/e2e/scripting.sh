#!/usr/bin/env bash
# The long forms of the command line as management scripts run them: through
# cmd with the output redirected to a file, the registry checked with Wine's
# own reg.exe, the exit codes as the scripts read them.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1

key='HKCU\Environment'
work=$(mktemp -d)
program="$work/zelkora.exe"
cp "$exe" "$program"
# The user's PATH is part of the case: it is put back as it was.
saved_path=$(stored "$key" PATH)
system_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
saved_temp=$(stored "$key" TEMP)

finish() {
  local name
  for name in ZelkoraScript_SELF ZelkoraScript_EDIT ZelkoraScript_ADDED ZelkoraScript_LONG ZelkoraScript_FOO PATHEXT; do
    wine reg delete "$key" /v "$name" /f >/dev/null 2>&1 || true
  done
  wine reg delete "$system_key" /v ZelkoraScript_FOO /f >/dev/null 2>&1 || true
  if [[ $saved_temp == absent ]]; then
    wine reg delete "$key" /v TEMP /f >/dev/null 2>&1 || true
  else
    wine reg add "$key" /v TEMP /t "${saved_temp%% *}" /d "${saved_temp#* }" /f >/dev/null 2>&1 || true
  fi
  if [[ $saved_path == absent ]]; then
    wine reg delete "$key" /v PATH /f >/dev/null 2>&1 || true
  else
    wine reg add "$key" /v PATH /t "${saved_path%% *}" /d "${saved_path#* }" /f >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# run ARGS...: the program through cmd, its output in $work/out and
# $work/err.txt, its exit code in $code. Each run writes files of its own: the
# desktop process Wine starts for the first window program of a session
# inherits that program's redirected handles and keeps them open.
runs=0
run() {
  code=0
  runs=$((runs + 1))
  (cd "$work" && wine cmd /c "zelkora.exe $* > out$runs.txt 2> err$runs.txt") || code=$?
  tr -d '\r' < "$work/out$runs.txt" > "$work/out"
  cp "$work/err$runs.txt" "$work/err.txt"
}

snapshot() { wine reg query "$key" 2>/dev/null | tr -d '\r' | sort; }

wine reg add "$key" /v PATH /t REG_EXPAND_SZ /d 'C:\users;C:\zelkora_missing;c:\windows\system32\' /f >/dev/null 2>&1
wine reg add "$key" /v ZelkoraScript_SELF /t REG_EXPAND_SZ /d '%ZelkoraScript_SELF%;x' /f >/dev/null 2>&1
wine reg add "$key" /v ZelkoraScript_EDIT /t REG_SZ /d 'old' /f >/dev/null 2>&1

run --check --user
[[ $code == 1 ]] || fail "--check exited $code, expected 1: $(cat "$work/out" "$work/err.txt")"
grep -qx 'user PATH\[2\] "C:\\zelkora_missing": Invalid path or you have no access to it' "$work/out" ||
  fail "no missing folder in: $(cat "$work/out")"
grep -q '^user PATH\[3\] .*Also in the system variables' "$work/out" || fail "no duplicate across scopes: $(cat "$work/out")"
grep -qx 'user ZelkoraScript_SELF\[1\] "%ZelkoraScript_SELF%": Infinite loop detected' "$work/out" ||
  fail "no self-reference: $(cat "$work/out")"

run --check --user --json
[[ $code == 1 ]] || fail "--check --json exited $code: $(cat "$work/out" "$work/err.txt")"
python3 -c '
import json, sys
kinds = set()
for line in open(sys.argv[1], encoding="utf-8"):
    finding = json.loads(line)
    assert finding["scope"] == "user", finding
    kinds.add(finding["kind"])
assert {"missing", "duplicate-system", "expansion"} <= kinds, kinds
' "$work/out" || fail "--json lines: $(cat "$work/out")"

before=$(snapshot)
run --clean --user --missing --dry-run
[[ $code == 0 ]] || fail "--dry-run exited $code"
grep -q 'would remove (missing)' "$work/out" || fail "dry run said: $(cat "$work/out")"
[[ $(snapshot) == "$before" ]] || fail "--dry-run changed the registry"

wine reg delete "$key" /v ZelkoraScript_SELF /f >/dev/null 2>&1
# Outside Path a user variable replaces the system's: its copies of system
# elements are what programs get, and must stay.
wine reg add "$key" /v PATHEXT /t REG_SZ /d '.COM;.EXE;.BAT;.CMD;.PY' /f >/dev/null 2>&1
system_temp=$(stored "$system_key" TEMP)
[[ $system_temp != absent ]] || fail "no system TEMP to copy"
wine reg add "$key" /v TEMP /t "${system_temp%% *}" /d "${system_temp#* }" /f >/dev/null 2>&1
wine reg add "$system_key" /v ZelkoraScript_FOO /t REG_SZ /d 'C:\users' /f >/dev/null 2>&1
wine reg add "$key" /v ZelkoraScript_FOO /t REG_SZ /d 'C:\windows;C:\users' /f >/dev/null 2>&1
run --clean --user --missing
[[ $code == 0 ]] || fail "--clean exited $code: $(cat "$work/err.txt")"
[[ $(stored "$key" PATH) == 'REG_EXPAND_SZ C:\users' ]] || fail "PATH after --clean: $(stored "$key" PATH)"
[[ $(stored "$key" PATHEXT) == 'REG_SZ .COM;.EXE;.BAT;.CMD;.PY' ]] || fail "PATHEXT after --clean: $(stored "$key" PATHEXT)"
[[ $(stored "$key" TEMP) == "$system_temp" ]] || fail "TEMP after --clean: $(stored "$key" TEMP)"
[[ $(stored "$key" ZelkoraScript_FOO) == 'REG_SZ C:\windows;C:\users' ]] ||
  fail "ZelkoraScript_FOO after --clean: $(stored "$key" ZelkoraScript_FOO)"
wine cmd /c hostname >/dev/null 2>&1 || fail "cmd no longer finds hostname after --clean"
run --check --user
[[ $code == 0 ]] || fail "--check after --clean exited $code: $(cat "$work/out")"

run --export env.reg --user
[[ $code == 0 ]] || fail "--export exited $code"
sed 's/"ZelkoraScript_EDIT"="old"/"ZelkoraScript_EDIT"="new"/; $a "ZelkoraScript_ADDED"="1"' "$work/env.reg" > "$work/edited.reg"
before=$(snapshot | grep -v -e ZelkoraScript_EDIT)
run --import edited.reg
[[ $code == 0 ]] || fail "--import exited $code: $(cat "$work/err.txt")"
[[ $(stored "$key" ZelkoraScript_EDIT) == 'REG_SZ new' ]] || fail "edited value: $(stored "$key" ZelkoraScript_EDIT)"
[[ $(snapshot | grep -v -e ZelkoraScript_EDIT -e ZelkoraScript_ADDED) == "$before" ]] || fail "--import changed more"
[[ $(stored "$key" ZelkoraScript_ADDED) == 'REG_SZ 1' ]] || fail "added value: $(stored "$key" ZelkoraScript_ADDED)"

# An export cut inside a value's continued bytes, with an edit before the
# cut: refused whole, with the line, and nothing written.
wine reg add "$key" /v ZelkoraScript_LONG /t REG_EXPAND_SZ \
  /d 'C:\zelkora\a long folder name;C:\zelkora\another long folder name' /f >/dev/null 2>&1
run --export whole.reg --user
[[ $code == 0 ]] || fail "--export exited $code"
python3 - "$work/whole.reg" "$work/cut.reg" <<'PY' || fail "no continued bytes to cut in: $(cat "$work/whole.reg")"
import sys
data = open(sys.argv[1], "rb").read()
unicode = data.startswith(b"\xff\xfe")
text = data[2:].decode("utf-16-le") if unicode else data.decode("latin-1")
text = text.replace('"ZelkoraScript_EDIT"="new"', '"ZelkoraScript_EDIT"="cut"')
start = text.index('"ZelkoraScript_LONG"=hex(2):')
cut = text[:text.index("\\\r\n", start) + 3 + 6]
open(sys.argv[2], "wb").write(b"\xff\xfe" + cut.encode("utf-16-le") if unicode else cut.encode("latin-1"))
PY
before=$(snapshot)
run --import cut.reg --replace
[[ $code == 2 ]] || fail "a cut script exited $code: $(cat "$work/out" "$work/err.txt")"
grep -q 'Line [0-9]' "$work/err.txt" || fail "no line for the cut: $(cat "$work/err.txt")"
[[ $(snapshot) == "$before" ]] || fail "a cut script changed the registry: $(snapshot)"

run --clean --user --missing --dryrun
[[ $code == 2 ]] || fail "a mistyped option exited $code"
grep -q "dryrun" "$work/err.txt" || fail "no message for a mistyped option"
echo "scripting: ok"
