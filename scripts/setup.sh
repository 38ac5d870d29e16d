# Shared set-up for run.sh and test.sh: install what is missing, then build.
# Sourced, not run.

GELMOR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the program needs to build and run.
GELMOR_RUN_PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-wayland libgl-dev libjpeg62-turbo-dev libxcb1-dev libxcb-shm0-dev libxcb-render0-dev)
# Further packages the tests and benchmarks need.
GELMOR_TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils x11-xserver-utils libx11-dev
                      clang libclang-rt-14-dev desktop-file-utils fonts-dejavu-core imagemagick openbox fluxbox weston)

gelmor_install_missing() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

gelmor_build() {
    gelmor_build_in "${GELMOR_ROOT}/build" -DCMAKE_BUILD_TYPE=Release "$@"
}

# gelmor_build_in <build dir> <cmake arguments>...: the same in another folder,
# for builds with other flags (an initial cache given with -C, for instance).
gelmor_build_in() {
    local build_dir="$1"
    shift
    cmake -S "$GELMOR_ROOT" -B "$build_dir" "$@" >/dev/null
    cmake --build "$build_dir" -j "$(nproc)"
}
