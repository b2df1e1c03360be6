# Shared by ./vireo and ./test: installs the Debian packages Vireo needs, then builds in build/.
# Sourced, not run; expects to be called from the repository root.

vireo_packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-svg-dev
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
    libdvdread-dev libfontconfig-dev
    ffmpeg mpv fontconfig fonts-dejavu-core dvdauthor
    libgtest-dev
    xvfb xauth imagemagick xdg-utils libnotify-bin
    shared-mime-info desktop-file-utils appstream groff-base man-db
    fonts-nanum fonts-tlwg-garuda-ttf
)

# fuzz/run adds these: libFuzzer comes with clang.
vireo_fuzz_packages=(clang-14 libclang-rt-14-dev)

# Extra package names may be given for tools that only some scripts need.
vireo_install_missing() {
    local missing=()
    local p
    for p in "${vireo_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

vireo_build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null &&
        cmake --build build -j2
}

# ./test --sanitize: the same programs and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, in their own folder so the plain build stays as it is.
vireo_build_sanitize() {
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" -DVIREO_SANITIZE=ON >/dev/null &&
        cmake --build build-sanitize -j2
}

# What the sanitizers do on a finding, for the tests and every program they start (the options
# are inherited through the environment). A leak, a memory error or undefined behaviour ends the
# program with a failure status, so the test that started it fails.
vireo_sanitizer_options() {
    local supp="$PWD/tests/sanitize"
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0:check_initialization_order=1"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
}
