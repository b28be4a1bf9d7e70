# Shared by ./play and ./test: install what is missing (as root), configure and build.
VN_PACKAGES="cmake g++ make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev libsdl2-mixer-dev
libsdl2-ttf-dev libx11-dev libxext-dev libfontconfig-dev libgl-dev libegl-mesa0 libgl1-mesa-dri fonts-wqy-microhei
fonts-liberation2 libsquish-dev lame xvfb xauth x11-apps x11-utils openbox desktop-file-utils appstream"

# Extra packages for one command may follow (e.g. clang for the sanitizer build).
vn_install_packages() {
    local missing=()
    for p in $VN_PACKAGES "$@"; do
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

# Configures and builds build/ (the arguments go to the build). Our checks stop on any
# warning: ./test passes "werror"; ./play keeps what build/ was configured with (a new one
# builds whatever the compiler warns about).
vn_build() {
    local jobs werror=()
    jobs=$(nproc 2>/dev/null || echo 4)
    if [ "${1:-}" = werror ]; then
        werror=(-DVN_WERROR=ON)
        shift
    fi
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
    cmake --build build -j"$jobs" "$@"
}

# The sanitizer build in build-san/: clang with address, undefined-behaviour and leak checks
# on the whole tree, the data generator included (it runs under them during the build).
vn_sanitizer_env() {
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    local root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
}

vn_build_sanitized() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 4)
    vn_sanitizer_env
    CC=clang CXX=clang++ cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVN_SANITIZE=ON -DVN_WERROR=ON >/dev/null
    cmake --build build-san -j"$jobs" "$@"
}

# The system's OpenGL driver, loaded for the whole of a sanitized test run: the driver is
# otherwise unloaded when the window closes, and what it keeps for its lifetime would then
# show as leaks with no library to name (see tests/lsan.supp).
vn_gl_driver_preload() {
    local libs=() f
    for f in /usr/lib/*/libEGL_mesa.so.0 /usr/lib/*/libGLX_mesa.so.0 /usr/lib/*/dri/swrast_dri.so; do
        [ -e "$f" ] && libs+=("$f")
    done
    echo "${libs[*]}"
}

# CI is set by the CI service (and by .ci/run); "false" or "0" means a local run.
vn_under_ci() {
    [ -n "${CI:-}" ] && [ "$CI" != false ] && [ "$CI" != 0 ]
}
