# Sourced by scripts/run and scripts/test: installs the Debian packages that are missing.
# A second run finds them all installed and needs neither root nor the network.

# The build: compiler, CMake with Ninja, Qt 6 Widgets (with its Test module) and Multimedia (whose
# audio sink plays the sounds), and SDL 2, whose game controller interface reads gamepads.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-multimedia-dev libsdl2-dev)

# The web page (scripts/web): CMake with Ninja, Emscripten, brotli, which leaves a compressed copy
# of the site's files beside gzip's at build time, and webp, whose gif2webp makes the page's
# pictures of the scene's.
WEB_PACKAGES=(cmake ninja-build emscripten brotli webp)

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# sudo without a password, or with one that the user at a terminal can type.
can_sudo() {
    command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }
}

ensure_packages() {
    local missing=()
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if can_sudo; then
            as_root=(sudo)
        else
            echo "zappling: these Debian packages are missing: ${missing[*]}" >&2
            echo "zappling: run this again as root or as a user who may use sudo, or have them installed: apt-get install ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "zappling: installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The packages of a list such as tests/programs.txt (a package, then the programs used from it),
# less those whose programs are all on the PATH already, from wherever they came: a Node.js from
# elsewhere brings its own npm and may even conflict with Debian's package of it.
packages_lacking_programs() {
    local package programs program found
    while read -r package programs; do
        [[ -z $package || $package == \#* ]] && continue
        found=${programs:+yes}
        for program in $programs; do
            command -v "$program" >/dev/null || found=
        done
        [ -n "$found" ] || echo "$package"
    done <"$1"
}

# npm ci of a folder's package.json and package-lock.json into another folder (node_modules stay
# out of the source tree), again only when the lock file has changed.
ensure_npm_packages() {
    local source=$1 target=$2
    local installed=$target/node_modules/.installed-package-lock.json
    cmp -s "$source/package-lock.json" "$installed" && return 0
    mkdir -p "$target"
    cp "$source/package.json" "$source/package-lock.json" "$target/"
    echo "zappling: installing the npm packages of $source/package-lock.json into $target" >&2
    (cd "$target" && npm ci --no-audit --no-fund)
    cp "$source/package-lock.json" "$installed"
}
