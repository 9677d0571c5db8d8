#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page renders with man and groff, without a warning, with its sections.
# Usage: check_manual.sh PAGE.1.gz
set -euo pipefail
page=$1
fail() { echo "$*" >&2; exit 1; }

[ "$(gzip -dc "$page" | head -c 4)" = ".TH " ] || fail "$page: not a compressed manual page"
warnings=$(gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
rendered=$(MANWIDTH=80 man -l "$page" 2>&1)
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS DIAGNOSTICS "EXIT STATUS" EXAMPLES; do
    grep -q "^$heading\$" <<<"$rendered" || fail "no $heading section in: $rendered"
done
for option in --codepage --dialect --binary-size --binary-order --segment-field --segment --record --records --record-length-field --record-length-adjust --block-size --keep-blanks --keep-filler --on-error --threads --version; do
    grep -q -- "$option" <<<"$rendered" || fail "the page does not describe $option"
done
