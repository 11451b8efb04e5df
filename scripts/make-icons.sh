#!/usr/bin/env bash
# Regenerates src/resources/icons/*.ico and src/resources/icons.rc from
# Debian's famfamfam-silk package (Silk by Mark James, CC-BY 2.5) plus a few
# pictures of our own drawn here: the tree marks, the update-check badges and
# the application icon. Needs the packages famfamfam-silk, icoutils and
# imagemagick. The tables below are the choice of picture for each resource;
# the order within a set is the order of its image list.
set -euo pipefail
cd "$(dirname "$0")/.."

SILK=/usr/share/icons/silk/16x16
OUT=src/resources/icons
RC=src/resources/icons.rc
MAGICK=/usr/bin/convert  # the real ImageMagick, whatever stands first in PATH

# resource name, picture: a Silk name, or ":name" for one drawn below.
TOOLBAR=(
  _ICO_SAVE:disk
  _ICO_UNDO:arrow_undo
  _ICO_REDO:arrow_redo
  _ICO_COPY:page_copy
  _ICO_PASTE:page_paste
  _ICO_DELETE:delete
  _ICO_ADD:add
  _ICO_ADDVALUE:textfield_add
  _ICO_EDIT:pencil
  _ICO_EDITASPATH:folder_go
  _ICO_EDITASFILE:page_white_go
  _ICO_CHANGETYPE:arrow_switch
  _ICO_MOVEUP:arrow_up
  _ICO_MOVEDOWN:arrow_down
  _ICO_OPTIONS:cog
  _ICO_SHOWINFORMATION:information
  _ICO_CHECKUPDATES:world_go
  _ICO_ABOUT:help
  _ICO_SHOWREADONLY:lock
  _ICO_SHIELD:shield
)
# The marks are painted over a variable's tag, so they sit in the corners the
# tag leaves empty: the error mark bottom left, the exclusion mark top right.
TREE=(
  _ICO_TREE_STRING:tag_orange
  _ICO_TREE_EXPANDSTRING:tag_blue
  _ICO_TREE_READONLY::tag_grey
  _ICO_TREE_ERROR::error_mark
  _ICO_TREE_EXCLUDED::exclusion_mark
)
STATUS=(
  _ICO_STATUS_MODIFIED:page_white_edit
  _ICO_STATUS_CDMODE:cd
  _ICO_STATUS_USBMODE:drive
  _ICO_STATUS_SAVING:disk
  _ICO_STATUS_NOWRITEACCESS:lock
  _ICO_STATUS_UPDATECHECK:world_go
  _ICO_STATUS_UPTODATE::world_ok
  _ICO_STATUS_UPDATEFAILED::world_warning
)
HEADER=(
  _ICO_HDR_COLLAPSE::collapse_box
  _ICO_HDR_EXPAND::expand_box
  _ICO_HDR_SYSTEM:computer
  _ICO_HDR_USER:user
)
TABS=(
  _ICO_TAB_INSPECTOR:magnifier
  _ICO_TAB_LEGEND:book_open
)
# The exclusion grid (check mark, variable tag), then the dialogs' error sign.
DIALOGS=(
  _ICO_GRID_CHECK:tick
  _ICO_GRID_TAG::tag_grey
  _ICO_ERROR_SIGN:cancel
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pixel art in XPM. Each tree mark is an 8 x 8 box in a corner of a 16 x 16
# transparent picture.
cat >"$work/error.xpm" <<'EOF'
/* XPM */
static char *error[] = {
"8 8 4 1",
"  c None", "o c #9b1c1c", "R c #e53935", "W c #ffffff",
" oooooo ",
"oRRRRRRo",
"oRWRRWRo",
"oRRWWRRo",
"oRRWWRRo",
"oRWRRWRo",
"oRRRRRRo",
" oooooo "};
EOF
cat >"$work/exclusion.xpm" <<'EOF'
/* XPM */
static char *exclusion[] = {
"8 8 4 1",
"  c None", "o c #a15c00", "A c #ffb300", "K c #4e2c00",
" oooooo ",
"oAAKKAAo",
"oAAKKAAo",
"oAAKKAAo",
"oAAAAAAo",
"oAAKKAAo",
"oAAAAAAo",
" oooooo "};
EOF

cat >"$work/ok.xpm" <<'EOF'
/* XPM */
static char *ok[] = {
"9 9 4 1",
"  c None", "o c #2e7d32", "G c #4caf50", "W c #ffffff",
"  ooooo  ",
" oGGGGGo ",
"oGGGGGWGo",
"oGGGGWWGo",
"oGWGGWGGo",
"oGWWWGGGo",
"oGGWGGGGo",
" oGGGGGo ",
"  ooooo  "};
EOF

# Tree-style boxes for the panels' "Collapse All" and "Expand All".
tree_button() {  # file glyph-rows...
  local file=$1 row
  shift
  {
    printf '/* XPM */\nstatic char *button[] = {\n"9 9 4 1",\n'
    printf '"  c None", "o c #4a6f9c", "w c #f4f8fc", "K c #1c3d6b",\n'
    printf '"ooooooooo",\n'
    for row in "$@"; do printf '"o%so",\n' "$row"; done
    printf '"ooooooooo"};\n'
  } >"$file"
}
tree_button "$work/collapse.xpm" wwwwwww wwwwwww wwwwwww wKKKKKw wwwwwww wwwwwww wwwwwww
tree_button "$work/expand.xpm" wwwwwww wwwKwww wwwKwww wKKKKKw wwwKwww wwwKwww wwwwwww

# A small picture in the bottom right corner of a Silk picture, ringed in
# white on its inner sides so that it stands apart from the picture below.
badge() {  # base badge-file output
  "$MAGICK" "$SILK/$1.png" \
    \( "$2" -trim +repage -bordercolor none -border 1 \
       \( +clone -channel A -morphology dilate diamond:1 +channel -fill white -colorize 100 \) \
       +swap -composite -gravity southeast -chop 1x1 +repage \) \
    -gravity southeast -composite "$3"
}

in_corner() {  # xpm-file offset output
  "$MAGICK" -size 16x16 xc:none "$1" -geometry "$2" -composite "$3"
}

draw() {  # name output
  case $1 in
    tag_grey) "$MAGICK" "$SILK/tag_green.png" -modulate 90,0 "$2" ;;
    error_mark) in_corner "$work/error.xpm" +0+8 "$2" ;;
    exclusion_mark) in_corner "$work/exclusion.xpm" +8+0 "$2" ;;
    collapse_box) in_corner "$work/collapse.xpm" +3+3 "$2" ;;
    expand_box) in_corner "$work/expand.xpm" +3+3 "$2" ;;
    world_ok) badge world "$work/ok.xpm" "$2" ;;
    world_warning) badge world "$SILK/bullet_error.png" "$2" ;;
    *) echo "no drawing named $1" >&2; exit 1 ;;
  esac
}

# The sides each icon is shipped at: a window picks the one its DPI needs
# (100, 125, 150, 200 %) instead of stretching the smallest.
ICON_SIZES=(16 20 24 32)

# One image per side, 32-bit colour and alpha, in one icon file. The larger
# sides are redrawn from the 16-pixel art: doubled by a pixel-art scaler,
# which keeps edges sharp, and brought down to 20 and 24 with a smooth filter.
make_icon() {  # picture output.ico
  local png="$work/picture.png" size pictures=()
  if [[ $1 == :* ]]; then draw "${1#:}" "$png"; else cp "$SILK/$1.png" "$png"; fi
  "$MAGICK" "$png" -background none -gravity center -extent 16x16 PNG32:"$png"
  "$MAGICK" "$png" -magnify PNG32:"$work/picture32.png"
  for size in "${ICON_SIZES[@]}"; do
    case $size in
      16) pictures+=("$png") ;;
      32) pictures+=("$work/picture32.png") ;;
      *)
        "$MAGICK" "$work/picture32.png" -filter Mitchell -resize "${size}x${size}" PNG32:"$work/picture$size.png"
        pictures+=("$work/picture$size.png")
        ;;
    esac
  done
  icotool -c -b 32 -o "$2" "${pictures[@]}"
}

# The application icon: a white Z on a deep green rounded square. Drawn at
# 256 pixels on a grid of 16 pixels, so the bars fall on whole pixels at 16
# and 32, and scaled down to every side of the title bar and the task bar.
make_main_icon() {
  local size pictures=()
  for size in "${ICON_SIZES[@]}" 48; do
    "$MAGICK" -size 256x256 gradient:'#2f9e55'-'#14592c' -alpha set \
      \( -size 256x256 xc:none -fill white -draw 'roundrectangle 0,0 255,255 48,48' \) \
      -compose dst-in -composite -compose over \
      -fill white \
      -draw 'polygon 48,48 208,48 208,80 112,176 208,176 208,208 48,208 48,176 144,80 48,80' \
      -resize "${size}x${size}" PNG32:"$work/main$size.png"
    pictures+=("$work/main$size.png")
  done
  icotool -c -b 32 -o "$OUT/main.ico" "${pictures[@]}"
}

file_of() {  # _ICO_SAVE -> save.ico
  local name=${1#_ICO_}
  echo "${name,,}.ico"
}

rm -f "$OUT"/*.ico
mkdir -p "$OUT"
{
  echo "// Generated by scripts/make-icons.sh; edit that script, not this file."
  echo "MAINICON ICON \"icons/main.ico\""
} >"$RC"
make_main_icon
for set in TOOLBAR TREE STATUS HEADER TABS DIALOGS; do
  declare -n entries=$set
  echo >>"$RC"
  for entry in "${entries[@]}"; do
    name=${entry%%:*}
    picture=${entry#*:}
    make_icon "$picture" "$OUT/$(file_of "$name")"
    echo "$name ICON \"icons/$(file_of "$name")\"" >>"$RC"
  done
done
