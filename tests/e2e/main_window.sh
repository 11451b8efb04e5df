#!/usr/bin/env bash
# Starts zelkora.exe, checks the caption and closes it with Ctrl+Q.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
exe=$1

start_program "$exe"
window=$(wait_for_window '^Zelkora')
caption=$(xdotool getwindowname "$window")
[[ $caption =~ ^Zelkora\ [0-9]+\.[0-9]+\ build\ [0-9]+\ x64$ ]] || fail "unexpected caption: $caption"
close_program "$window"
expect_exit_code 0
echo "main window: ok ($caption)"
