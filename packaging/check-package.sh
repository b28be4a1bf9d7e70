#!/usr/bin/env bash
# CI's check of the Release build and of the Debian package made from it: the Release type
# compiles with warnings as errors; the package holds exactly what `cmake --install` lays out
# (the game, never the runner or the tests), and it declares the package of every library
# the binary links, as found from the binary itself, and nothing for building.
#   packaging/check-package.sh     (builds into build-release/)
set -euo pipefail
cd "$(dirname "$0")/.."
. ./.build-common.sh
vn_install_packages dpkg-dev file binutils
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVN_WERROR=ON >/dev/null
cmake --build build-release -j"$jobs"
rm -f build-release/varnelia_*.deb
(cd build-release && cpack -G DEB >/dev/null)
deb=$(ls build-release/varnelia_*.deb)
echo "package: $deb"
fail=0
problem() {
    echo "check-package: $*" >&2
    fail=1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The package's files are the install's, under /usr.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort >"$scratch/packaged"
cmake --install build-release --prefix "$scratch/root/usr" >/dev/null
(cd "$scratch/root" && find . -type f | sed 's|^\./||' | sort) >"$scratch/installed"
if ! diff -u "$scratch/installed" "$scratch/packaged" >"$scratch/diff"; then
    problem "the package's files differ from the install's:"
    cat "$scratch/diff" >&2
fi
for f in usr/bin/varnelia usr/share/varnelia/pl_data/namedataGB.par usr/share/varnelia/skyline/mask.zef \
         usr/share/applications/org.varnelia.Varnelia.desktop usr/share/metainfo/org.varnelia.Varnelia.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/varnelia.png usr/share/icons/hicolor/256x256/apps/varnelia.png \
         usr/share/man/man6/varnelia.6.gz; do
    grep -qx "$f" "$scratch/packaged" || problem "missing from the package: $f"
done
if grep -E 'headless|varnelia_tests|varnelia_bench|_replay|varnelia-assets' "$scratch/packaged"; then
    problem "the package holds the runner, a test or a build tool"
fi
echo "files: $(wc -l <"$scratch/packaged")"

# Its dependencies: the package of every library the binary needs, and no build package.
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
# The package names the Depends field lists, one a line, versions and alternatives aside.
tr ',|' '\n\n' <<<"$depends" | awk '{print $1}' | sort -u >"$scratch/depends"
depends_on() { grep -qxF "$1" "$scratch/depends"; }
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$scratch" ./usr/bin/varnelia
for lib in $(readelf -d "$scratch/usr/bin/varnelia" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l {print $NF; exit}')
    # dpkg knows a file by the path its package ships it at: /lib or /usr/lib, link or target.
    owner=""
    for f in "$path" "$(readlink -f "$path")"; do
        for g in "$f" "${f#/usr}" "/usr$f"; do
            [ -n "$owner" ] || owner=$(dpkg -S "$g" 2>/dev/null | head -1 | cut -d: -f1 || true)
        done
    done
    [ -n "$owner" ] || { problem "no package owns $lib ($path)"; continue; }
    depends_on "$owner" || problem "$lib ($owner) is not among the dependencies"
done
for p in libgl1 libegl1 fonts-wqy-microhei fonts-liberation2; do
    depends_on "$p" || problem "$p is not among the dependencies"
done
if grep -q -- '-dev$' "$scratch/depends"; then problem "a development package among the dependencies"; fi
[ "$fail" -eq 0 ] && echo "check-package: the package holds the install and declares what the binary links"
exit "$fail"
