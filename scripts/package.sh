#!/usr/bin/env bash
# Builds the Debian package of KOSMORA: a release build in build/package
# (hardened as Debian's packages are, see CMakeLists.txt), then "cpack -G
# DEB" there. The package is build/package/kosmora_VERSION_ARCH.deb;
# install it with "sudo apt install ./build/package/kosmora_*.deb".
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
"$src/scripts/deps.sh" package
dir="$src/build/package"
# Without the tests and benchmarks: everything built there is installed.
cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build "$dir"
(cd "$dir" && cpack -G DEB)
deb="$(ls "$dir"/kosmora_*.deb)"
echo "$deb"
# What lintian says of it, where it is installed (scripts/deps.sh test
# installs it): nothing but informational tags is expected.
if command -v lintian >/dev/null; then
  echo "lintian -I:"
  lintian -I --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root' || true
fi
