#!/usr/bin/env bash
# Installs the Debian packages that building and testing Veln needs. Quick when they are already there.
# As root it runs apt-get; as another user it prints the command to run instead.
# `install-deps.sh assets` installs what regenerating the committed assets needs instead, and
# `install-deps.sh peers` the synths of `make bench-peers`.
set -euo pipefail

if [ "${1:-}" = "assets" ]; then
    packages=(python3-numpy python3-pil fonts-open-sans fonts-roboto-slab fonts-comic-neue)
elif [ "${1:-}" = "peers" ]; then
    # The synths `make bench-peers` compares Veln with.
    packages=(amsynth zynaddsubfx-vst)
else
    packages=(
        g++ cmake ninja-build make pkg-config util-linux
        juce-modules-source fst-dev
        googletest libgtest-dev libgmock-dev libbenchmark-dev
        xvfb xauth
        libx11-dev libxtst-dev libpng-dev
        clang-14 libclang-rt-14-dev clang-format git
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Veln needs these Debian packages: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    echo "  $cmd" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
