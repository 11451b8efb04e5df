#!/usr/bin/env bash
# The setup program and the MSI in a Wine prefix of their own: a silent
# install, the installed program's window, a newer version over it, and an
# uninstall that takes what the setup put there and nothing of the user's.
# Neither installer reports success over a running program, installs over
# the other's installation or goes back to an older version. The newer
# version's files are signed, its uninstaller too, as ./package signs a
# release.
# Usage: installers.sh PROGRAM.exe VERSION WORKDIR   (DISPLAY set)
set -euo pipefail
program=$1
version=$2
work=$3
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
newer="${version%.*}.$((${version##*.} + 1))"
# The MSI's version: the three numbers Windows Installer compares, the build
# third.
msi_version() {
  local major minor release build
  IFS=. read -r major minor release build <<<"$1"
  echo "$major.$minor.$build"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/older" "$work/newer"
# No menu builder: the shortcuts stay in the prefix, out of $HOME.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
trap 'wineserver -k 2>/dev/null || true' EXIT

# What ships is stripped; the installers do not care which build it is.
x86_64-w64-mingw32-strip -o "$work/zelkora.exe" "$program"
"$root/scripts/make-installers" "$work/zelkora.exe" "$version" "$work/older" 2>/dev/null
# The same program and version make the same bytes, at any time.
mkdir -p "$work/again"
sleep 1
"$root/scripts/make-installers" "$work/zelkora.exe" "$version" "$work/again" 2>/dev/null
for file in zelkora.msi Zelkora_setup.exe; do
  cmp -s "$work/older/$file" "$work/again/$file" || fail "$file differs from one build to the next"
done

for property in "ALLUSERS	1" "REBOOT	ReallySuppress" "ProductVersion	$(msi_version "$version")"; do
  msiinfo export "$work/older/zelkora.msi" Property | tr -d '\r' | grep -qx "$property" ||
    fail "the MSI lacks $property"
done
msiinfo export "$work/older/zelkora.msi" File | tr -d '\r' | grep -q "^zelkora.exe	.*	$version	" ||
  fail "the MSI's file table lacks the program's version"

# The newer files signed with a throwaway certificate, as a release is.
keys=$work/keys
mkdir -p "$keys"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/key.pem" -out "$keys/cert.pem" -days 2 \
  -subj "/O=Zelkora Test/CN=Zelkora Test Publisher" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
export ZELKORA_SIGN_PASSWORD="not in any file"
openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/cert.pem" -out "$keys/signing.pfx" \
  -passout env:ZELKORA_SIGN_PASSWORD
export ZELKORA_SIGN_PFX=$keys/signing.pfx
[[ $("$root/scripts/sign-release" --subject) == "O=Zelkora Test, CN=Zelkora Test Publisher" ]] ||
  fail "subject read from the certificate: $("$root/scripts/sign-release" --subject)"
"$root/scripts/make-installers" "$work/zelkora.exe" "$newer" "$work/newer" >/dev/null 2>&1
"$root/scripts/sign-release" "$work/newer/Zelkora_setup.exe" "$work/newer/zelkora.msi" >/dev/null
for file in "$work/newer/Zelkora_setup.exe" "$work/newer/zelkora.msi"; do
  osslsigncode verify -CAfile "$keys/cert.pem" -in "$file" >/dev/null 2>&1 || fail "$file: no valid signature"
done

echo "Creating a fresh Wine prefix for the installers ..."
wineboot -i >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true

drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Zelkora"
profile=$(find "$drive/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
uninstall_keys='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
system_environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'

# reg.exe reports a missing key on its output: nothing then.
query() {
  local out
  out=$(wine reg query "$@" 2>/dev/null) || return 0
  printf '%s\n' "$out" | tr -d '\r'
}
# value KEY NAME: the data of one value, or nothing.
value() { query "$1" /v "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }

# The user's own things, which no setup may touch.
wine reg add 'HKCU\Environment' /v ZELKORA_KEEP /d user /f >/dev/null
wine reg add "$system_environment" /v ZELKORA_KEEP /d system /f >/dev/null
wine reg add 'HKCU\Software\Zelkora' /v keptOption /t REG_DWORD /d 7 /f >/dev/null
mkdir -p "$profile/AppData/Local/Zelkora/History"
echo "saved" >"$profile/AppData/Local/Zelkora/History/2026-01-01 10-00-00.reg"
mine() {
  query 'HKCU\Environment' /s
  query "$system_environment" /s
  query 'HKCU\Software\Zelkora' /s
  (cd "$profile/AppData/Local/Zelkora" 2>/dev/null && find . -type f -exec sha256sum {} + | sort)
}
seen=$(mine)
for kept in 'ZELKORA_KEEP    REG_SZ    user' 'ZELKORA_KEEP    REG_SZ    system' keptOption '2026-01-01 10-00-00.reg'; do
  [[ $seen == *"$kept"* ]] || fail "the user's things are not seen: $kept"
done

# The installed program starts and shows its main window; it runs until
# closed.
running_pid="" running_window=""
start_program() {
  wine "C:\\Program Files\\Zelkora\\zelkora.exe" &
  running_pid=$!
  running_window=""
  local tries
  for tries in $(seq 150); do
    running_window=$(xdotool search --onlyvisible --name '^Zelkora' 2>/dev/null | head -n 1 || true)
    [[ -n $running_window ]] && break
    kill -0 "$running_pid" 2>/dev/null || fail "$1: the installed program ended without a window"
    sleep 0.2
  done
  [[ -n $running_window ]] || { kill "$running_pid"; fail "$1: no window of the installed program"; }
  sleep 1
}
close_program() {
  local tries
  xdotool windowfocus --sync "$running_window" key ctrl+q
  for tries in $(seq 100); do kill -0 "$running_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$running_pid" 2>/dev/null && { kill "$running_pid"; fail "$1: the program did not end"; }
  wait "$running_pid" || true
}
starts() {
  start_program "$1"
  close_program "$1"
}

# exit_code COMMAND...: what the command ended with, 0 included.
exit_code() {
  local code=0
  "$@" >/dev/null 2>&1 || code=$?
  echo "$code"
}
# The setup's documented exit codes for what it refuses.
setup_running=3 setup_newer=4 setup_msi=5
# msiexec's 1603, as the exit status of a Linux process holds it.
msi_refused=$((1603 % 256))

# unchanged WHAT KEY VERSION: the installed program is still the marked one
# and its entry still names VERSION.
unchanged() {
  [[ $(tail -c 6 "$installed/zelkora.exe") == older ]] || fail "$1: the installed program was replaced"
  [[ $(value "$2" DisplayVersion) == "$3" ]] || fail "$1: the entry does not say $3 any more"
}

# The uninstaller runs on from a copy of itself: its work is waited for.
uninstalled_within() {  # SECONDS KEY
  local tries
  for tries in $(seq $(($1 * 5))); do
    [[ ! -e $installed && -z $(query "$2") ]] && return 0
    sleep 0.2
  done
  return 1
}

echo "Setup program: install, upgrade, uninstall"
nsis_key="$uninstall_keys\\Zelkora"
wine "$work/older/Zelkora_setup.exe" /S || fail "setup ended with $?"
cmp -s "$installed/zelkora.exe" "$work/zelkora.exe" || fail "setup: zelkora.exe not installed"
[[ -f $installed/uninstall.exe ]] || fail "setup: no uninstaller"
[[ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelkora.lnk" ]] || fail "setup: no Start-menu shortcut"
[[ $(value "$nsis_key" DisplayName) == Zelkora ]] || fail "setup: no entry in Apps & features"
[[ $(value "$nsis_key" DisplayVersion) == "$version" ]] || fail "setup: entry without version $version"
[[ $(value "$nsis_key" Publisher) == Zelkora ]] || fail "setup: entry without publisher"
[[ $(value "$nsis_key" DisplayIcon) == 'C:\Program Files\Zelkora\zelkora.exe,0' ]] || fail "setup: entry without icon"
[[ $(value "$nsis_key" QuietUninstallString) == '"C:\Program Files\Zelkora\uninstall.exe" /AllUsers /S' ]] ||
  fail "setup: entry without a silent uninstaller"
(($(value "$nsis_key" EstimatedSize) > 0)) || fail "setup: entry without size"

# The installed program, marked as the old one, runs: the newer setup
# refuses and changes nothing.
echo "older" >>"$installed/zelkora.exe"
start_program "setup"
code=$(exit_code wine "$work/newer/Zelkora_setup.exe" /S)
[[ $code == "$setup_running" ]] || fail "newer setup over the running program ended with $code"
unchanged "newer setup over the running program" "$nsis_key" "$version"
close_program "setup"

# The MSI leaves the setup's installation alone.
code=$(exit_code wine msiexec /i "$work/older/zelkora.msi" /qn)
[[ $code == "$msi_refused" ]] || fail "msi over the setup's installation ended with $code"
[[ -z $(query "$uninstall_keys\\{$(cat "$work/older/zelkora.msi.productcode")}") ]] ||
  fail "msi over the setup's installation: registered"
unchanged "msi over the setup's installation" "$nsis_key" "$version"

wine "$work/newer/Zelkora_setup.exe" /S || fail "newer setup ended with $?"
cmp -s "$installed/zelkora.exe" "$work/zelkora.exe" || fail "newer setup: zelkora.exe not replaced"
[[ $(value "$nsis_key" DisplayVersion) == "$newer" ]] || fail "newer setup: entry still not $newer"
[[ $(find "$drive/Program Files" -maxdepth 1 -iname 'zelkora*' | wc -l) -eq 1 ]] || fail "newer setup: a second folder"
osslsigncode verify -CAfile "$keys/cert.pem" -in "$installed/uninstall.exe" >/dev/null 2>&1 ||
  fail "newer setup: the uninstaller is not signed"

# No going back; the same version again is a repair.
echo "older" >>"$installed/zelkora.exe"
code=$(exit_code wine "$work/older/Zelkora_setup.exe" /S)
[[ $code == "$setup_newer" ]] || fail "older setup over the newer one ended with $code"
unchanged "older setup over the newer one" "$nsis_key" "$newer"
wine "$work/newer/Zelkora_setup.exe" /S || fail "the same setup again ended with $?"
cmp -s "$installed/zelkora.exe" "$work/zelkora.exe" || fail "the same setup again: zelkora.exe not repaired"

before=$(mine)
wine "C:\\Program Files\\Zelkora\\uninstall.exe" /S
uninstalled_within 30 "$nsis_key" || fail "uninstall: $installed or its entry is still there"
[[ ! -e "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelkora.lnk" ]] || fail "uninstall: the shortcut stayed"
[[ $(mine) == "$before" ]] || fail "uninstall changed the environment, the options or the history"

echo "Setup program: just for the user"
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelkora'
user_installed="$profile/AppData/Local/Programs/Zelkora"
wine "$work/newer/Zelkora_setup.exe" /S /CurrentUser || fail "setup /CurrentUser ended with $?"
cmp -s "$user_installed/zelkora.exe" "$work/zelkora.exe" || fail "setup /CurrentUser: zelkora.exe not in the user's programs"
[[ ! -e $installed && -z $(query "$nsis_key") ]] || fail "setup /CurrentUser: installed for the machine"
[[ $(value "$user_key" DisplayVersion) == "$newer" ]] || fail "setup /CurrentUser: no entry under the user's key"
[[ -f "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zelkora.lnk" ]] ||
  fail "setup /CurrentUser: no shortcut in the user's Start menu"
wine "$user_installed/uninstall.exe" /CurrentUser /S
for tries in $(seq 150); do
  [[ ! -e $user_installed && -z $(query "$user_key") ]] && break
  sleep 0.2
done
[[ ! -e $user_installed && -z $(query "$user_key") ]] || fail "uninstall /CurrentUser: the folder or its entry is still there"

echo "MSI: install, upgrade, uninstall"
older_key="$uninstall_keys\\{$(cat "$work/older/zelkora.msi.productcode")}"
newer_key="$uninstall_keys\\{$(cat "$work/newer/zelkora.msi.productcode")}"
# The fleet's switch: no update check at start-up.
policy_key='HKLM\Software\Zelkora'
wine msiexec /i "$work/older/zelkora.msi" /qn DISABLEUPDATECHECK=1 || fail "msiexec /i ended with $?"
[[ $(value "$policy_key" DisableUpdateCheck) == 0x1 ]] || fail "msi: DISABLEUPDATECHECK=1 did not turn the check off"
cmp -s "$installed/zelkora.exe" "$work/zelkora.exe" || fail "msi: zelkora.exe not installed"
[[ $(value "$older_key" DisplayName) == Zelkora ]] || fail "msi: no entry in the uninstall key"
[[ $(value "$older_key" DisplayVersion) == "$(msi_version "$version")" ]] || fail "msi: entry without version $version"
starts "msi"

# The setup leaves the MSI's installation alone.
echo "older" >>"$installed/zelkora.exe"
code=$(exit_code wine "$work/newer/Zelkora_setup.exe" /S)
[[ $code == "$setup_msi" ]] || fail "setup over the msi's installation ended with $code"
[[ -z $(query "$nsis_key") && ! -e $installed/uninstall.exe ]] || fail "setup over the msi's installation: installed"
unchanged "setup over the msi's installation" "$older_key" "$(msi_version "$version")"

wine msiexec /i "$work/newer/zelkora.msi" /qn || fail "newer msiexec /i ended with $?"
cmp -s "$installed/zelkora.exe" "$work/zelkora.exe" || fail "newer msi: zelkora.exe not replaced"
[[ $(value "$newer_key" DisplayVersion) == "$(msi_version "$newer")" ]] || fail "newer msi: no entry for $newer"
[[ -z $(query "$older_key") ]] || fail "newer msi: the older product is still registered"

echo "older" >>"$installed/zelkora.exe"
code=$(exit_code wine msiexec /i "$work/older/zelkora.msi" /qn)
[[ $code == "$msi_refused" ]] || fail "older msi over the newer one ended with $code"
[[ -z $(query "$older_key") ]] || fail "older msi over the newer one: registered"
unchanged "older msi over the newer one" "$newer_key" "$(msi_version "$newer")"

before=$(mine)
wine msiexec /x "$work/newer/zelkora.msi" /qn || fail "msiexec /x ended with $?"
uninstalled_within 30 "$newer_key" || fail "msi uninstall: $installed or its entry is still there"
[[ $(mine) == "$before" ]] || fail "msi uninstall changed the environment, the options or the history"
echo "Installers: all checks passed"
