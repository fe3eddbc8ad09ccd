# Installs the build into a scratch prefix, for the install tests. Source it with
# the test's arguments first: cmake, the build tree, the source tree.
#
# The prefix lies outside both trees, and its name holds a space, which the
# desktop entry's Exec line must quote. It is removed when the test ends.

cmake_command="$1"
build_dir="$(cd "$2" && pwd -P)"
source_dir="$(cd "$3" && pwd -P)"
app_id=org.qelviewer.viewer

install_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

scratch_prefix=$(mktemp -d)
trap 'rm -rf "$scratch_prefix"' EXIT
prefix="$(cd "$scratch_prefix" && pwd -P)/Qel Viewer"
case "$prefix/" in
  "$source_dir"/* | "$build_dir"/*) install_fail "the scratch prefix $prefix lies inside the source or build tree" ;;
esac
"$cmake_command" --install "$build_dir" --prefix "$prefix" >"$scratch_prefix/install.log" 2>&1 ||
  { cat "$scratch_prefix/install.log" >&2; install_fail "cmake --install into $prefix failed"; }
entry="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"

# True when the picture $1 differs from the picture $2 of the same size by less
# than 5 % (root mean square over every pixel); says by how much in INSTALL_DIFF.
looks_like() {
  INSTALL_DIFF=$( (compare -metric RMSE "$1" "$2" null: 2>&1 || true) | sed -n 's/.*(\(.*\))$/\1/p')
  awk -v d="$INSTALL_DIFF" 'BEGIN { exit !(d != "" && d < 0.05) }'
}
