# What `cmake --install` puts into a prefix: the program, a desktop entry and the
# metainfo that the freedesktop validators accept, and the product logo as the
# entry's icon at every size of the hicolor theme.
# Arguments: cmake, the build tree, the source tree.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

[ -x "$prefix/bin/qel-viewer" ] || install_fail "no program $prefix/bin/qel-viewer"
echo "ok: the program in bin/"

# The validators print nothing but their verdict for a file without faults.
out=$(desktop-file-validate "$entry" 2>&1) || install_fail "desktop-file-validate refuses $entry:
$out"
[ -z "$out" ] || install_fail "desktop-file-validate has remarks on $entry:
$out"
echo "ok: desktop-file-validate accepts the desktop entry"
appstreamcli validate --no-net "$metainfo" || install_fail "appstreamcli refuses $metainfo"
echo "ok: appstreamcli accepts the metainfo"
# The tree as a whole: the metainfo's launchable names the installed entry.
appstreamcli validate-tree --no-net "$prefix" || install_fail "appstreamcli refuses the tree $prefix"
echo "ok: appstreamcli accepts the installed tree"

value() {
  sed -n "s/^$1=//p" "$entry"
}
[ "$(value Name)" = "Qel-Viewer" ] || install_fail "the entry's name is \"$(value Name)\""
[ "$(value Icon)" = "$app_id" ] || install_fail "the entry's icon is \"$(value Icon)\", not $app_id"

# Each icon is a PNG of its size, and looks like the product logo scaled to it
# (about 2.5 % apart at 16 pixels; a blank square differs by 16 %, the maker's
# logo by 21 %).
logo="$source_dir/resources/logos/Qellogo160.jpg"
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || install_fail "no $size pixel icon $icon"
  kind=$(identify -format '%m %wx%h' "$icon")
  [ "$kind" = "PNG ${size}x${size}" ] || install_fail "$icon is $kind, not a PNG of ${size}x${size}"
  convert "$logo" -resize "${size}x${size}!" "$scratch_prefix/logo.png"
  looks_like "$icon" "$scratch_prefix/logo.png" ||
    install_fail "the $size pixel icon differs from the logo by ${INSTALL_DIFF:-?} (root mean square)"
done
echo "ok: the product logo as the icon at 16, 24, 32, 48, 64, 128 and 256 pixels"
