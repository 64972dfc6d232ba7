#!/usr/bin/env bash
# The desktop files validate, `cmake --install` puts every file in its standard place, and the
# Debian package carries them with the dependencies a fresh machine needs.
set -eu
source=$1
build=$2
fail() { echo "FAIL: $*"; exit 1; }

desktop-file-validate "$source/data/org.zappling.Zappling.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$source/data/org.zappling.Zappling.metainfo.xml" || fail "metainfo"

prefix=$(mktemp -d)
cmake --install "$build" --prefix "$prefix" >/dev/null
expected=(bin/zappling share/applications/org.zappling.Zappling.desktop
          share/metainfo/org.zappling.Zappling.metainfo.xml)
for size in 16 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/org.zappling.Zappling.png")
done
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "cmake --install did not install $file"
done
[ -x "$prefix/bin/zappling" ] || fail "bin/zappling is not executable"

packages=$(mktemp -d)
(cd "$build" && cpack -G DEB -B "$packages" >/dev/null) || fail "cpack -G DEB"
deb=$(ls "$packages"/zappling_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libc6 qt6-qpa-plugins; do
    [[ "$depends" == *"$package"* ]] || fail "the package does not depend on $package: $depends"
done
contents=$(dpkg-deb -c "$deb")
for file in "${expected[@]}"; do
    [[ "$contents" == *"./usr/$file"* ]] || fail "the package lacks /usr/$file"
done
echo "PASS: validators, install layout and Debian package"
