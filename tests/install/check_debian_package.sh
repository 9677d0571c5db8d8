#!/usr/bin/env bash
# Builds the Debian package in a temporary folder and checks that it holds the
# installed files under /usr and depends on the Qt libraries the program links.
# Usage: check_debian_package.sh CPACK BUILD_DIR INSTALLED_FILES
set -euo pipefail
cpack=$1 build_dir=$2 installed_files=$3
fail() { echo "$*" >&2; exit 1; }

package_dir=$(mktemp -d)
trap 'rm -rf "$package_dir"' EXIT
"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$package_dir" >/dev/null

packages=("$package_dir"/commarea-demo_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "no single package: ${packages[*]}"
package=${packages[0]}

contents=$(dpkg-deb -c "$package" | awk '{print $NF}')
echo "$contents"
while read -r path; do
    grep -qxF "./usr/$path" <<<"$contents" || fail "not in the package: /usr/$path"
done <"$installed_files"

depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
tr ',' '\n' <<<"$depends" | grep -qE '^ *libqt6widgets6( |$)' ||
    fail "libqt6widgets6 is not a dependency"
