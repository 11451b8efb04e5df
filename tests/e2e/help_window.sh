#!/usr/bin/env bash
# The help window of the command-line mode: its place, size and background,
# closed with its OK button (clicked or by Return), with Escape and with the
# system's close command, each time ending the process with 0 and changing
# nothing.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1
user_key='HKCU\Environment'
name=ZelkoraTest_Help
wine reg delete "$user_key" /v $name /f >/dev/null 2>&1 || true
shot=$(mktemp --suffix=.png)
trap 'rm -f "$shot"' EXIT

start_program "$exe" -? -S $name y
window=$(wait_for_window '^Zelkora$')
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH -eq 586 && $HEIGHT -eq 460 ]] || fail "size ${WIDTH}x$HEIGHT, expected 586x460"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
((X == (screen_width - WIDTH) / 2 && Y == (screen_height - HEIGHT) / 2)) || fail "not centred: $X,$Y"

import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shot"
pixel() { convert "$shot" -format "%[pixel:p{$1,$2}]" info:; }
stripes='srgb(117,155,92)'
background='srgb(140,172,115)'
white='srgb(255,255,255)'
# x y colour: the outline, two white frames, stripes where x - y is a multiple of 5
while read -r x y colour; do
  actual=$(pixel "$x" "$y")
  [[ $actual == "$colour" ]] || fail "pixel $x,$y is $actual, expected $colour"
done <<EOF_PIXELS
0 0 $stripes
585 200 $stripes
1 1 $white
2 300 $white
583 457 $white
3 3 $stripes
8 3 $stripes
4 3 $background
7 3 $background
3 13 $stripes
581 456 $stripes
582 456 $background
351 37 srgb(217,255,142)
EOF_PIXELS

# OK closes it when clicked, and as a default button with Return; Escape
# closes it too. Each way ends the process with 0.
xdotool mousemove --window "$window" 292 436 click 1
expect_exit_code 0
wine reg query "$user_key" /v $name >/dev/null 2>&1 && fail "the help changed the registry"

for key in Return Escape alt+F4; do
  start_program "$exe" /?
  window=$(wait_for_window '^Zelkora$')
  # A window that has just appeared may not take keys yet: a key that went
  # nowhere is sent once more.
  sleep 1
  xdotool windowfocus --sync "$window" key "$key"
  sleep 3
  if kill -0 "$E2E_PID" 2>/dev/null; then
    xdotool windowfocus --sync "$window" key "$key" 2>/dev/null || true
  fi
  expect_exit_code 0
done
echo "help window: ok"
