# Shared by ./run and ./test: packages, the Wine prefix, the X display.
# Sourced, not run.

ZELKORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ZELKORA_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb xdotool x11-utils imagemagick
  gettext icoutils famfamfam-silk fonts-wqy-microhei fonts-kacst-one xclip
  googletest libbenchmark-dev
  nsis wixl msitools osslsigncode openssl zip python3
)

ensure_packages() {
  local missing=()
  local package
  for package in "${ZELKORA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# A Wine prefix of our own, never the user's; no Mono or Gecko prompts.
setup_wine_env() {
  export WINEPREFIX="$ZELKORA_ROOT/build/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  mkdir -p "$ZELKORA_ROOT/build"
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "Creating the Wine prefix (first run only) ..."
    wineboot -i >/dev/null 2>&1 || true
    # Without a window manager Wine draws the title bars itself, as Windows would.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    wineserver -w
  fi
  link_interface_fonts
  no_crash_debugger
}

# A program that crashes ends with its exception code, so the test fails,
# instead of waiting in Wine's debugger until something ends it.
no_crash_debugger() {
  grep -q '^"Debugger"=""' "$WINEPREFIX/system.reg" 2>/dev/null && return
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f >/dev/null 2>&1 || true
  wineserver -w
}

# Windows links its interface font to CJK and Arabic fonts; here Debian fonts
# stand in for them. This Wine has no Tahoma of its own, so "Tahoma" is the
# first font of its link, which draws the Latin letters too; only that font's
# own link is followed further, so the Arabic font hangs off the CJK one.
# Prefixes made before the Arabic link get it on their next use.
link_interface_fonts() {
  grep -q '^"WenQuanYi Micro Hei"=str(7):"KacstOne' "$WINEPREFIX/system.reg" 2>/dev/null && return
  local links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  wine reg add "$links" /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 || true
  wine reg add "$links" /v 'WenQuanYi Micro Hei' /t REG_MULTI_SZ /d 'KacstOne.ttf,KacstOne' /f >/dev/null 2>&1 || true
  wineserver -w
}

# Starts Xvfb on a free display when there is none. Sets ZELKORA_XVFB_PID.
ensure_display() {
  ZELKORA_XVFB_PID=""
  if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
    return
  fi
  local number
  for number in $(seq 90 120); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
    Xvfb ":$number" -screen 0 "${ZELKORA_SCREEN:-1280x1024x24}" -nolisten tcp -dpi "${ZELKORA_DPI:-96}" >/dev/null 2>&1 &
    ZELKORA_XVFB_PID=$!
    export DISPLAY=":$number"
    local tries
    for tries in $(seq 50); do
      xdpyinfo >/dev/null 2>&1 && return
      sleep 0.1
    done
    kill "$ZELKORA_XVFB_PID" 2>/dev/null || true
  done
  echo "Could not start Xvfb" >&2
  return 1
}

# Keeps one wineserver for the whole run, so each test binary starts fast.
# Wine's own services start with the first program and keep its standard
# streams open, so they are started here, away from any test runner's pipes.
start_wineserver() {
  wineserver -p 2>/dev/null || true  # one may be running already
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

stop_wine_and_display() {
  wineserver -k 2>/dev/null || true
  if [[ -n "${ZELKORA_XVFB_PID:-}" ]]; then
    kill "$ZELKORA_XVFB_PID" 2>/dev/null || true
    wait "$ZELKORA_XVFB_PID" 2>/dev/null || true
  fi
}
