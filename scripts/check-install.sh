#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks kivet as a desktop application, the way a distribution would take it:
#   1. installs the build into a scratch DESTDIR under /usr;
#   2. validates what was installed: the desktop entry, the software centre metadata, the MIME
#      package, the icon sizes, and that every file naming the release names the same version;
#   3. builds the .deb with CPack and runs lintian on it;
#   4. starts the installed binary headless, once with --version and once as the menu entry's
#      Exec line starts it, with a project file; and the engine worker where kivet looks for it.
# Usage: scripts/check-install.sh [build dir]   (default build/release, configured if absent)
# Runs as root or not, with no display. Any failing check fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
app_id=io.github.kivet.Kivet

scripts/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
    if [ "$build" != build/release ]; then
        echo "$build is not a configured build directory" >&2
        exit 1
    fi
    cmake --preset release
fi
cmake --build "$build" --target kivet -j 2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=scripts/lib/scratch-env.sh
. scripts/lib/scratch-env.sh
# The staged program's settings, data, cache and runtime folders are the check's own.
kivet_scratch_env "$scratch/user"
stage=$scratch/stage
share=$stage/usr/share
fail() {
    echo "check-install: $*" >&2
    exit 1
}

echo "== install into $stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$scratch/install.log"
[ -x "$stage/usr/bin/kivet" ] || fail "the install put no kivet in /usr/bin"
# The module of the windows loaded on first use, where the program looks for it (relative to
# /usr/bin), and offering everything it calls in the program.
module=$(find "$stage/usr/lib" -name libkivet_late_windows.so -path '*/kivet/modules/*' -print -quit)
[ -n "$module" ] || fail "the install put no kivet/modules/libkivet_late_windows.so under /usr/lib"
relative=$(strings -e l "$stage/usr/bin/kivet" | grep -x -m 1 '\.\./.*kivet/modules' || true)
[ -n "$relative" ] && [ -f "$stage/usr/bin/$relative/libkivet_late_windows.so" ] ||
    fail "the program looks for its module in /usr/bin/$relative, where there is none"
tests/late_windows_symbols.sh "$stage/usr/bin/kivet" "$module" ||
    fail "the installed module calls what the installed program does not offer"
# The engine pool's worker, where the program looks for it (relative to /usr/bin), running a
# circuit through ngspice from there.
worker=$(find "$stage/usr/libexec" -name kivet-engine-worker -path '*/kivet/*' -print -quit 2>/dev/null || true)
[ -n "$worker" ] && [ -x "$worker" ] ||
    fail "the install put no executable kivet/kivet-engine-worker under /usr/libexec"
texts=$(strings "$stage/usr/bin/kivet")
worker_dir=$(grep -x -m 1 '\.\./.*libexec/kivet' <<<"$texts" || true)
[ -n "$worker_dir" ] && [ -x "$stage/usr/bin/$worker_dir/kivet-engine-worker" ] ||
    fail "the program looks for its engine worker in /usr/bin/$worker_dir, where there is none"
out=$("$worker" --check 2>&1) || fail "the installed engine worker failed its check: $out"
echo "$out"

echo "== desktop entry"
desktop=$share/applications/$app_id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"

echo "== software centre metadata"
metainfo=$share/metainfo/$app_id.metainfo.xml
# appstreamcli fails on errors and on warnings; its pedantic notes are printed but pass.
appstreamcli validate --no-net "$metainfo"
# The tree check also finds the desktop entry the metainfo launches.
appstreamcli validate-tree --no-net "$stage"

echo "== MIME package"
mime=$share/mime/packages/$app_id.xml
# The schema ships only inside the shared database, as its internal DTD subset.
sed -n '/^<!DOCTYPE mime-info \[/,/^\]>/{/^<!DOCTYPE/d;/^\]>/d;p}' \
    /usr/share/mime/packages/freedesktop.org.xml >"$scratch/mime-info.dtd"
[ -s "$scratch/mime-info.dtd" ] || fail "no DTD found in freedesktop.org.xml"
xmllint --noout --dtdvalid "$scratch/mime-info.dtd" "$mime"
mkdir -p "$scratch/mime/packages"
cp "$mime" "$scratch/mime/packages/"
update-mime-database "$scratch/mime" 2>"$scratch/mime.log" || fail "$(cat "$scratch/mime.log")"
grep -qx '50:application/x-kivet-project:\*\.mrv' "$scratch/mime/globs2" ||
    fail "update-mime-database did not map *.mrv to application/x-kivet-project"
grep -qx '50:application/x-kivet-design:\*\.kivet' "$scratch/mime/globs2" ||
    fail "update-mime-database did not map *.kivet to application/x-kivet-design"

echo "== icons"
[ -f "$share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
for size in 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
    kind=$(file -b "$png")
    [[ "$kind" == "PNG image data, $size x $size,"* ]] || fail "$png is not a $size x $size PNG: $kind"
done

echo "== version"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
release=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the newest release in the metainfo is $release, not $version"
changelog=$(zcat "$share/doc/kivet/changelog.gz" | sed -n '1s/^kivet (\([^)]*\)).*/\1/p')
[ "$changelog" = "$version" ] || fail "the newest changelog entry is $changelog, not $version"

echo "== Debian package"
(cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
deb=$build/kivet_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack made no $deb"
dpkg-deb --info "$deb"
# As root, lintian adds a note that is not about the package.
lintian --fail-on error,warning --display-info "$deb" \
    2> >(grep -v 'running with root privileges' >&2)

echo "== installed binary"
out=$(QT_QPA_PLATFORM=offscreen timeout 20 "$stage/usr/bin/kivet" --version 2>&1) ||
    fail "kivet --version failed (exit $?): $out"
echo "$out"
grep -qF "$version" <<<"$out" || fail "kivet --version does not print $version"

# The menu entry starts a window that stays open: still running when the timeout ends it is the
# pass, an exit of its own before then is a crash or a refusal of the file.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
project=$scratch/design.mrv
head -c 152 /dev/zero >"$project"
read -r -a argv <<<"${exec_line//%f/$project}"
[ "${argv[0]}" = kivet ] || fail "the menu entry starts ${argv[0]}, not kivet"
argv[0]=$stage/usr/bin/kivet
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "${argv[@]}" || status=$?
[ "$status" -eq 124 ] || fail "the menu entry's command ended by itself (exit $status)"

# The full project opens from the command line the same way (a refused file would show an error
# box and still wait, so the file is one the program wrote itself), and its report is written.
# What kivet remembers between runs goes to the scratch folder, not to the user's settings.
design=$scratch/design.kivet
cp "$PWD/fuzz/corpus/kivet_file/start_values.kivet" "$design"
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$stage/usr/bin/kivet" "$design" ||
    status=$?
[ "$status" -eq 124 ] || fail "kivet $design ended by itself (exit $status)"
QT_QPA_PLATFORM=offscreen \
    "$stage/usr/bin/kivet" --report "$scratch/report.pdf" "$design" ||
    fail "kivet --report failed on $design"
[ -s "$scratch/report.pdf" ] || fail "kivet --report wrote no PDF"

echo "check-install: all checks passed for $deb"
