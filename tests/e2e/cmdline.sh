#!/usr/bin/env bash
# The command-line mode as scripts use it: real command lines run through
# zelkora.exe, the registry checked with Wine's own reg.exe, and the exit code.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1

user_key='HKCU\Environment'
machine_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
prefix=ZelkoraTest_

key_of() { if [[ $1 == user ]]; then echo "$user_key"; else echo "$machine_key"; fi; }

# Removes every test variable from both scopes.
clean_up() {
  local scope name
  for scope in user machine; do
    wine reg query "$(key_of "$scope")" 2>/dev/null | tr -d '\r' |
      sed -n "s/^    \($prefix[A-Za-z0-9_]*\)    .*/\1/p" |
      while read -r name; do wine reg delete "$(key_of "$scope")" /v "$name" /f >/dev/null 2>&1 || true; done
  done
}
trap clean_up EXIT
clean_up

# put SCOPE NAME TYPE DATA
put() { wine reg add "$(key_of "$1")" /v "$prefix$2" /t "$3" /d "$4" /f >/dev/null 2>&1 || fail "could not set up $2"; }

# "TYPE DATA" as reg.exe reports the value, or "absent". Under a heavy load
# reg.exe has been seen to fail once on a value that is there: a miss is
# asked again.
stored() {
  local output line
  output=$(wine reg query "$(key_of "$1")" /v "$prefix$2" 2>/dev/null | tr -d '\r') ||
    output=$(sleep 0.5; wine reg query "$(key_of "$1")" /v "$prefix$2" 2>/dev/null | tr -d '\r') ||
    { echo absent; return; }
  while IFS= read -r line; do
    if [[ $line =~ ^"    "$prefix$2"    "(REG_[A-Z_]+)("    "(.*))?$ ]]; then
      echo "${BASH_REMATCH[1]} ${BASH_REMATCH[3]}"
      return
    fi
  done <<<"$output"
  echo absent
}

# expect SCOPE NAME "TYPE DATA" WHAT
expect() {
  local actual
  actual=$(stored "$1" "$2")
  [[ $actual == "$3" ]] || fail "$4: $1 $2 is '${actual:0:200}', expected '${3:0:200}'"
}

# run CODE WHAT ARGUMENTS...: runs zelkora.exe with the arguments as Wine
# quotes them (each one whole) and checks the exit code.
run() {
  local expected=$1 what=$2 code=0
  shift 2
  wine "$exe" "$@" || code=$?
  [[ $code -eq $expected ]] || fail "$what: exit code $code, expected $expected"
}

# run_raw CODE WHAT 'RAW ARGUMENTS': the arguments reach the program exactly
# as written, through a batch file.
batch=$(mktemp --suffix=.bat)
run_raw() {
  local expected=$1 what=$2 code=0
  printf '@"%s" %s\r\n@exit /b %%errorlevel%%\r\n' "$(winepath -w "$exe")" "$3" >"$batch"
  wine cmd /c "$(winepath -w "$batch")" || code=$?
  [[ $code -eq $expected ]] || fail "$what: exit code $code, expected $expected"
}

# Every operation in both scopes.
for scope in user machine; do
  flag=-U
  [[ $scope == machine ]] && flag=-M
  run 0 "set $scope" -S $flag ${prefix}Set 'C:\One'
  expect $scope Set 'REG_SZ C:\One' "set $scope"
  run 0 "set expandable $scope" -S -E $flag ${prefix}Expand '%SystemRoot%\x'
  expect $scope Expand 'REG_EXPAND_SZ %SystemRoot%\x' "set expandable $scope"
  put $scope Insert REG_SZ 'C:\b'
  run 0 "insert $scope" $flag -I ${prefix}Insert 'C:\a'
  expect $scope Insert 'REG_SZ C:\a;C:\b' "insert $scope"
  run 0 "insert new $scope" -I $flag ${prefix}InsertNew x
  expect $scope InsertNew 'REG_SZ x;' "insert new $scope"
  put $scope Append REG_SZ 'C:\a'
  run 0 "append $scope" -A ${prefix}Append 'C:\Tools' $flag
  expect $scope Append 'REG_SZ C:\a;C:\Tools' "append $scope"
  put $scope Remove REG_SZ 'C:\a;C:\b;c:\A;'
  run 0 "remove $scope" -R $flag ${prefix}Remove 'c:\A'
  expect $scope Remove 'REG_SZ C:\b;' "remove $scope"
  # Repeats go; an empty element means nothing only in Path, so it stays here.
  run 0 "clean up $scope" -C -S $flag ${prefix}Clean 'C:\a;;c:\A;C:\b'
  expect $scope Clean 'REG_SZ C:\a;;C:\b' "clean up $scope"
  put $scope Delete REG_SZ gone
  run 0 "delete $scope" -D $flag ${prefix}Delete
  expect $scope Delete absent "delete $scope"
  run 0 "delete missing $scope" -D $flag ${prefix}Delete
done
expect user Append 'REG_SZ C:\a;C:\Tools' "the user scope after the machine's turn"

# Switch placement and case; -U and -M, the last one wins.
put user Place REG_SZ 'C:\a'
run 0 "switches after the name" ${prefix}Place /a 'C:\x' /C
expect user Place 'REG_SZ C:\a;C:\x' "switches after the name"
run 0 "small letters" -m /u -s ${prefix}Small y
expect user Small 'REG_SZ y' "small letters"
expect machine Small absent "the last of -M and -U wins"
run 0 "a lone name" ${prefix}Lone
expect user Lone 'REG_SZ ' "a lone name"

# The last value wins; a later -? is a value.
run 0 "last value" -S ${prefix}Last a b c
expect user Last 'REG_SZ c' "last value"
run 0 "-? as a value" -S ${prefix}Ask -?
expect user Ask 'REG_SZ -?' "-? as a value"

# The quote rule, on the raw command line.
run_raw 0 "quotes" "-S ${prefix}Quote a\"b c\"d \"\""
expect user Quote 'REG_SZ ab cd' "quotes"
run_raw 0 "bare quotes" "\"\" -S \"\" ${prefix}Bare \"C:\\Program Files\\\" \"\"  "
expect user Bare 'REG_SZ C:\Program Files\' "bare quotes and a backslash before a quote"
run_raw 0 "tabs and quoted switches" "\"-A\"	${prefix}Bare	\"-E\" x"
expect user Bare 'REG_EXPAND_SZ C:\Program Files\;x' "tabs and quoted switches"

# An existing variable keeps its type; -E makes it expandable.
path=$(wine reg query "$machine_key" /v PATH | tr -d '\r' | sed -n 's/^    [Pp][Aa][Tt][Hh]    REG_[A-Z_]*    //p')
[[ $path == *%* ]] || path="%SystemRoot%\\system32;$path"
put machine Path REG_EXPAND_SZ "$path"
run 0 "append to an expandable copy of PATH" -M -A ${prefix}Path 'C:\x'
expect machine Path "REG_EXPAND_SZ $path;C:\\x" "append to an expandable copy of PATH"
put user Plain REG_SZ '%TEMP%'
run 0 "set plain" -S ${prefix}Plain '%TMP%'
expect user Plain 'REG_SZ %TMP%' "a plain string stays plain"
run 0 "set plain with -E" -S -E ${prefix}Plain '%TMP%'
expect user Plain 'REG_EXPAND_SZ %TMP%' "-E over a plain string"

# Values of other types are never overwritten.
put user Number REG_DWORD 5
run 1 "append to a number" -A ${prefix}Number x
run 1 "set a number" -S -E ${prefix}Number x
expect user Number 'REG_DWORD 0x5' "a number stays"
put machine List REG_MULTI_SZ 'a\0b'
list=$(stored machine List)
run 1 "remove from a list" -M -R ${prefix}List a
expect machine List "$list" "a list stays"
run_raw 1 "the exit code through a batch file" "-I ${prefix}Number x"
put user Quad REG_QWORD 7
put user Nothing REG_NONE ''
for name in Number Quad Nothing; do
  before=$(stored user $name)
  run 1 "delete a value of another type ($name)" -D ${prefix}$name
  run 1 "set a value of another type ($name)" -S ${prefix}$name x
  expect user $name "$before" "a value of another type stays ($name)"
done

# Without a name nothing is touched, the key's unnamed default value least of all.
default_value() { wine reg query "$user_key" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^    (Default)    //p'; }
own_default=no
if [[ $(default_value) == 'REG_SZ    (value not set)' ]]; then
  wine reg add "$user_key" /ve /d 'not a variable' /f >/dev/null 2>&1 || fail "could not set up the default value"
  own_default=yes
fi
default_before=$(default_value)
for switches in -S -E -A -D; do
  run 1 "no name with $switches" $switches
done
default_after=$(default_value)
if [[ $own_default == yes ]]; then wine reg delete "$user_key" /ve /f >/dev/null 2>&1 || true; fi
[[ $default_after == "$default_before" ]] || fail "the unnamed default value changed to '$default_after'"

# A long value is read and written whole.
long=""
for i in $(seq 1000 3730); do long+="C:\\Dir$i;"; done
long=${long%;}
((${#long} >= 30000)) || fail "long value too short: ${#long}"
put user Long REG_EXPAND_SZ "$long"
expect user Long "REG_EXPAND_SZ $long" "the long value as set up"
run 0 "append to a long value" -A ${prefix}Long 'C:\Tail'
expect user Long "REG_EXPAND_SZ $long;C:\\Tail" "append to a long value"

rm -f "$batch"
echo "command line: ok"
