#!/usr/bin/env bash
# Lists a built Debian package and checks it: lintian must report no error and no warning, and
# hardening-check must find the packaged program built with PIE, stack protection, fortified
# functions, read-only relocations and immediate binding.
#   tools/check-package.sh PACKAGE.deb...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PACKAGE.deb..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

for package in "$@"; do
    dpkg-deb --info "$package"
    dpkg-deb --contents "$package"

    # Info and pedantic notes are shown; errors and warnings fail the check.
    lintian -I -E --pedantic --tag-display-limit 0 "$package" | tee "$work/lintian.log" || true
    if grep -qE '^[EW]: ' "$work/lintian.log"; then
        echo "FAIL: lintian reports errors or warnings on $package" >&2
        failed=1
    fi

    rm -rf "$work/tree"
    dpkg-deb --extract "$package" "$work/tree"
    hardening-check "$work/tree/usr/bin/pellix" | tee "$work/hardening.log" || true
    for feature in "Position Independent Executable" "Stack protected" \
        "Fortify Source functions" "Read-only relocations" "Immediate binding"; do
        if ! grep -q "^ $feature: yes" "$work/hardening.log"; then
            echo "FAIL: hardening-check does not say yes to '$feature' for $package" >&2
            failed=1
        fi
    done
done
exit "$failed"
