#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks that the files a desktop uses
# are where it looks for them, valid, and pointing at one another.
# Usage: check_install_tree.sh CMAKE BUILD_DIR INSTALLED_FILES COPYBOOK
set -euo pipefail
cmake=$1 build_dir=$2 installed_files=$3 copybook=$4
fail() { echo "$*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null

while read -r path; do
    [ -f "$prefix/$path" ] || fail "not installed: $path"
done <"$installed_files"
cmp "$copybook" "$prefix/share/commarea-demo/sample_commarea.cpy"

desktop_files=("$prefix"/share/applications/*.desktop)
[ ${#desktop_files[@]} -eq 1 ] || fail "expected one desktop entry: ${desktop_files[*]}"
desktop_file=${desktop_files[0]}
desktop-file-validate "$desktop_file"

entry() { sed -n "s/^$1=//p" "$desktop_file"; }
exec_name=$(entry Exec | cut -d' ' -f1)
program=$prefix/bin/$exec_name
[ -f "$program" ] && [ -x "$program" ] || fail "Exec=$exec_name is not an installed program"
icon=$(entry Icon)
icon_file=$prefix/share/icons/hicolor/scalable/apps/$icon.svg
[ "$(file -b --mime-type "$icon_file")" = image/svg+xml ] ||
    fail "Icon=$icon is not an installed SVG"

metainfo_files=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#metainfo_files[@]} -eq 1 ] || fail "expected one metainfo file: ${metainfo_files[*]}"
metainfo=${metainfo_files[0]}
appstreamcli validate --no-net "$metainfo"
# The tree check also fails when the metainfo's launchable is not an installed desktop entry.
appstreamcli validate-tree --no-net "$prefix"

# The program, its newest release in the metainfo and the changelog's newest entry give one
# version; the program answers without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version | sed -n 's/^commarea-demo //p')
release=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
changelog=$(gzip -dc "$prefix/share/doc/commarea-demo/changelog.gz" |
    sed -n '1s/^commarea-demo (\([^)]*\)).*/\1/p')
[ -n "$version" ] && [ "$release" = "$version" ] && [ "$changelog" = "$version" ] ||
    fail "versions differ: program '$version', metainfo '$release', changelog '$changelog'"
