# Shared by ./play and ./test: install what is missing (as root), configure and build.
VN_PACKAGES="cmake g++ make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev libsdl2-mixer-dev
libsdl2-ttf-dev libfontconfig-dev libgl-dev libegl-mesa0 libgl1-mesa-dri fonts-wqy-microhei
fonts-liberation2 libsquish-dev lame xvfb xauth x11-apps"

vn_install_packages() {
    local missing=()
    for p in $VN_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:"
        echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y --no-install-recommends "${missing[@]}"
}

vn_build() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 4)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$jobs" "$@"
}
