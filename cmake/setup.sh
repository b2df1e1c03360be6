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

vireo_install_missing() {
    local missing=()
    local p
    for p in "${vireo_packages[@]}"; do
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
