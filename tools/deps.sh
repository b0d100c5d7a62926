#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Pellix need.
#   tools/deps.sh run      what building and running the program needs
#   tools/deps.sh package  that, plus what building the Debian package needs
#   tools/deps.sh test     all of that, plus what the whole test suite needs
# As root it installs whatever is missing; as anyone else it names the missing packages and stops.
set -euo pipefail

what=${1:-test}
run_packages=(cmake ninja-build g++ qt6-base-dev libfontconfig-dev nlohmann-json3-dev qt6-qpa-plugins
    fonts-liberation)
# dpkg-shlibdeps (dpkg-dev) finds the package's library dependencies; CPack finds the ELF files
# for it with file. lintian and hardening-check (devscripts) check the package that comes out.
package_packages=(dpkg-dev file lintian devscripts)
# The readability test switches Qt's accessibility on through its private headers; the real-window
# tests want a dark GTK scheme, a German keyboard layout and the German locale; the netlist test
# runs ngspice; the typing benchmark sends keys through XTEST and watches DAMAGE.
test_packages=(ngspice googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
    xvfb xdotool x11-apps x11-utils imagemagick desktop-file-utils appstream
    qt6-base-private-dev qt6-gtk-platformtheme x11-xkb-utils locales
    libxtst-dev libxdamage-dev)
test_locale=de_DE.UTF-8

case "$what" in
run) wanted=("${run_packages[@]}") ;;
package) wanted=("${run_packages[@]}" "${package_packages[@]}") ;;
test) wanted=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [run|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done

# The locale is generated once its package is in.
generate_locale() {
    [ "$what" = test ] || return 0
    locale -a 2>/dev/null | grep -qix "${test_locale/UTF-8/utf8}" && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing locale $test_locale: enable it in /etc/locale.gen and run locale-gen" >&2
        return 1
    fi
    sed -i "s/^# *$test_locale/$test_locale/" /etc/locale.gen
    locale-gen
}
if [ ${#missing[@]} -eq 0 ]; then
    generate_locale
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y "${missing[@]}"
generate_locale
