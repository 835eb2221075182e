#!/bin/bash
# The Debian package, built once with CPack and unpacked with dpkg-deb -x into a
# temporary root, nothing installed:
#   - its name is quintaro_VERSION_ARCH.deb, and its dependencies were computed
#     (the SDL and C++ libraries the programs link, with versions);
#   - it holds the five programs, the sample issue, the gzipped man pages, the
#     desktop entry, the icon, the metainfo and the copyright;
#   - the unpacked quintaro-headless tours the unpacked sample issue with the
#     same frames, console, printer bytes and exit as the build's own on the
#     build's issue;
#   - the unpacked quintaro-export writes the unpacked issue's edition, the same
#     texts as the build's edition of the build's issue;
#   - lintian finds no error in it (its warnings are shown);
#   - the unpacked quintaro, started with no argument from an empty folder
#     under Xvfb, opens the installed sample issue: its menu is the headless
#     tour's menu, frame hash for frame hash.
#
# usage: package_test.sh CPACK CPACK_CONFIG VERSION QUINTARO_HEADLESS ISSUE_DIR TOUR CLOSE_WINDOW
set -euo pipefail

cpack=$1
config=$2
version=$3
headless=$4
issue=$(cd "$5" && pwd)
tour=$6
close_window=$7

source "$(dirname "$0")/../sdl/xvfb_lib.sh"

# --- the package ---------------------------------------------------------------
if ! "$cpack" --config "$config" -B "$work/packages" >"$work/cpack.log" 2>&1; then
  echo "FAIL: cpack failed:"
  cat "$work/cpack.log"
  exit 1
fi
deb=$work/packages/quintaro_${version}_$(dpkg --print-architecture).deb
if [[ ! -f $deb ]]; then
  echo "FAIL: no $(basename "$deb"); cpack made: $(ls "$work/packages")"
  exit 1
fi

# --- control data: computed dependencies ---------------------------------------
dpkg-deb -I "$deb" >"$work/info"
depends=$(sed -n 's/^ Depends: //p' "$work/info" | tr -d ' ' | tr ',' '\n')
for library in libc6 libstdc++6 libsdl2-2.0-0; do
  grep -q "^$library(>=[^)]*)\$" <<<"$depends" || fail "Depends lacks a versioned $library: $depends"
done
grep -qx 'libx11-6.*' <<<"$depends" || fail "Depends lacks libx11-6: $depends"
grep -q '^ Package: quintaro$' "$work/info" || fail "the package is not named quintaro"
grep -q "^ Version: $version\$" "$work/info" || fail "the package's version is not $version"

# --- files -----------------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
for file in usr/bin/quintaro usr/bin/quintaro-headless usr/bin/artzip usr/bin/mkissue \
  usr/bin/quintaro-export \
  usr/share/quintaro/issue/ART.ZIP usr/share/quintaro/issue/GFX.DAT \
  usr/share/quintaro/issue/GFX.FAT usr/share/quintaro/issue/NFO.COM \
  usr/share/man/man6/quintaro.6.gz usr/share/man/man6/quintaro-headless.6.gz \
  usr/share/man/man1/artzip.1.gz usr/share/man/man1/mkissue.1.gz \
  usr/share/man/man1/quintaro-export.1.gz \
  usr/share/applications/quintaro.desktop usr/share/icons/hicolor/128x128/apps/quintaro.png \
  usr/share/metainfo/quintaro.metainfo.xml usr/share/doc/quintaro/copyright; do
  grep -qx "./$file" "$work/files" || fail "the package lacks /$file"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for page in "$root"/usr/share/man/man*/*.gz; do
  gzip -t "$page" || fail "$page is not gzipped"
done
for issue_file in ART.ZIP GFX.DAT GFX.FAT NFO.COM; do
  cmp -s "$issue/$issue_file" "$root/usr/share/quintaro/issue/$issue_file" ||
    fail "the installed $issue_file differs from the build's"
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/quintaro.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { fail "the metainfo does not validate:"; cat "$work/appstream.log"; }
fi

# --- the unpacked headless reader on the unpacked issue ----------------------------
"$root/usr/bin/quintaro-headless" --script "$tour" --out "$work/unpacked" \
  "$root/usr/share/quintaro/issue" >/dev/null 2>&1 || fail "the unpacked quintaro-headless failed"
"$headless" --script "$tour" --out "$work/built" "$issue" >/dev/null 2>&1 ||
  fail "the build's quintaro-headless failed"
[[ $(cat "$work/unpacked/exit.txt") == 0 ]] || fail "the unpacked tour ended with $(cat "$work/unpacked/exit.txt")"
[[ $(wc -l <"$work/unpacked/frames.txt") == 5 ]] || fail "the unpacked tour took $(wc -l <"$work/unpacked/frames.txt") shots"
for capture in frames.txt console.txt printer.bin runs.txt exit.txt; do
  cmp -s "$work/unpacked/$capture" "$work/built/$capture" ||
    fail "the unpacked tour's $capture differs from the build's"
done

# --- the unpacked export on the unpacked issue -------------------------------------
built_edition=$(dirname "$issue")/edition
"$root/usr/bin/quintaro-export" "$root/usr/share/quintaro/issue" "$work/edition" >/dev/null 2>&1 ||
  fail "the unpacked quintaro-export failed"
for text in "$built_edition"/*.txt; do
  cmp -s "$text" "$work/edition/$(basename "$text")" ||
    fail "the unpacked export's $(basename "$text") differs from the build's edition"
done
[[ -f $built_edition/index.txt ]] || fail "no build edition in $built_edition to compare with"

# --- lintian -------------------------------------------------------------------------
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E: ' "$work/lintian.log"; then
  fail "lintian finds errors:"
  grep '^E: ' "$work/lintian.log"
fi
grep '^[WIP]: ' "$work/lintian.log" | sed 's/^/lintian: /' || true

# --- the unpacked window reader, started as a launcher starts it --------------------
start_xvfb
mkdir -p "$work/empty" "$work/home"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_PICTURES_DIR=$work/pictures
cd "$work/empty"
# The person's pointer off the window, so the program's stays where the
# headless run has it.
xdotool mousemove 0 0
start_reader "$root/usr/bin/quintaro" --verbose
wait_for_menu
sleep 0.5
xdotool key ctrl+F5
wait_for 'screenshot saved' 1
hash=$(sed -nE 's/.*screenshot saved: .* \(frame ([0-9a-f]+)\).*/\1/p' "$log")
menu_hash=$(awk '$1 == "menu" {print $2}' "$work/built/frames.txt")
[[ $hash == "$menu_hash" ]] ||
  fail "the unpacked reader shows frame $hash, not the installed issue's menu $menu_hash"
"$close_window" "$window"
wait_reader_within 10
[[ $status == 255 ]] || fail "closing the unpacked reader: exit code $status"

report_failures
