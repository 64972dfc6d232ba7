#!/usr/bin/env bash
# The desktop files validate, `cmake --install` puts every file in its standard place, and the
# Debian package lays them out as Debian does, with the dependencies a fresh machine needs, the
# version of CMake's project() in its changelog and metainfo, and nothing lintian objects to.
# The third argument, hardened or sanitized, says how the program was built: a build for the
# sanitizers goes without Debian's hardening.
set -eu
source=$1
build=$2
built=$3
fail() { echo "FAIL: $*"; exit 1; }

desktop-file-validate "$source/data/org.zappling.Zappling.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$source/data/org.zappling.Zappling.metainfo.xml" || fail "metainfo"

# files_under <dir>: the files in <dir>, one a line, sorted, as paths relative to it.
files_under() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
# same_files <what> <dir> <expected path>...: <dir> holds exactly these files.
same_files() {
    local what=$1 dir=$2
    shift 2
    local expected
    expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
    [ "$(files_under "$dir")" = "$expected" ] ||
        fail "$what: files missing (<) or unexpected (>): $(diff <(echo "$expected") <(files_under "$dir"))"
}

shared=(share/applications/org.zappling.Zappling.desktop
        share/metainfo/org.zappling.Zappling.metainfo.xml share/man/man6/zappling.6.gz)
for size in 16 24 32 48 64 128 256; do
    shared+=("share/icons/hicolor/${size}x${size}/apps/org.zappling.Zappling.png")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
same_files "cmake --install" "$prefix" bin/zappling "${shared[@]}"
[ -x "$prefix/bin/zappling" ] || fail "bin/zappling is not executable"

packages=$work/packages
(cd "$build" && cpack -G DEB -B "$packages" >/dev/null) || fail "cpack -G DEB"
deb=$(ls "$packages"/zappling_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6multimedia6 libc6 qt6-qpa-plugins libsdl2-2.0-0; do
    [[ "$depends" == *"$package"* ]] || fail "the package does not depend on $package: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in qt6-wayland qt6-translations-l10n; do
    [[ "$recommends" == *"$package"* ]] || fail "the package does not recommend $package: $recommends"
done
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
same_files "the package" "$unpacked" usr/games/zappling usr/share/doc/zappling/changelog.gz \
    usr/share/doc/zappling/copyright "${shared[@]/#/usr/}"
[[ "$(file -b "$unpacked/usr/games/zappling")" == *", stripped"* ]] ||
    fail "the packaged program is not stripped"
format=$(head -n 1 "$unpacked/usr/share/doc/zappling/copyright")
[ "$format" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in Debian's machine-readable format: $format"

# The manual page renders without a warning, and its KEYS section names every key of the key
# table, as the game says them: Space for " ", letters in capitals.
manual=$unpacked/usr/share/man/man6/zappling.6.gz
warnings=$(zcat "$manual" | groff -ww -man -Tutf8 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"
# The tags of the section's paragraphs: ".BR 1 \", \" 2" names 1 and 2; "\-" is a minus.
manual_keys=$(zcat "$manual" | sed -n '/^\.SH KEYS/,/^\.SH [^K]/{/^\.TP/{n;p}}' |
    sed 's/^\.BR\? //; s/"[^"]*"/ /g; s/\\-/-/g' | tr -s ' ' '\n')
for key in $(sed -n 's/.*[{ ]\.key = "\([^"]*\)".*/\1/p' "$source/scene/zappling_scene.cpp" |
             tr '[:lower:]' '[:upper:]' | sed 's/^ $/Space/'); do
    grep -qxF -- "$key" <<<"$manual_keys" || fail "the manual page's KEYS do not name $key"
done

# The version is set once, in project(). The changelog and the metainfo name each release by
# hand, so that a new version without its notes fails here instead of relabelling the old ones.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package_version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(zcat "$unpacked/usr/share/doc/zappling/changelog.gz" | dpkg-parsechangelog -l - -S Version)
metainfo_version=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' \
    "$unpacked/usr/share/metainfo/org.zappling.Zappling.metainfo.xml" | head -n 1)
for named in "package:$package_version" "changelog:$changelog_version" "metainfo:$metainfo_version"; do
    [ "${named#*:}" = "$version" ] ||
        fail "the ${named%%:*} gives ${named#*:} as the version, project() gives $version"
done

# lintian warns when run as root unless --allow-root says it is meant; other users it leaves alone.
report=$(lintian --allow-root --fail-on error,warning --display-info "$deb") || fail "lintian: $report"
# lintian only informs about missing hardening; a packager expects it of a program all the same.
if [ "$built" = hardened ]; then
    missing=$(grep ' hardening-' <<<"$report" || true)
    [ -z "$missing" ] || fail "the program lacks Debian's hardening: $missing"
fi
echo "PASS: validators, install layout and Debian package"
