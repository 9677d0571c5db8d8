#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package in a temporary folder and checks that it holds the
# installed files under /usr, depends on the Qt libraries the program links and on the font
# its window is laid out in, and that Debian's checker finds nothing to say about it.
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
depends_on() { tr ',' '\n' <<<"$depends" | grep -qE "^ *$1( |\$)"; }
depends_on libqt6widgets6 || fail "libqt6widgets6 is not a dependency"
depends_on fonts-dejavu-core || fail "fonts-dejavu-core is not a dependency"

# Every error, warning and note that lintian shows by default fails the check.
# Its complaint about running as root goes to standard error with its other chatter.
report=$(lintian --no-cfg "$package" 2>"$package_dir/lintian.log") ||
    fail "lintian failed: $report $(cat "$package_dir/lintian.log")"
[ -z "$report" ] || fail "lintian: $report"
