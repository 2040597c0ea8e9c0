#!/usr/bin/env bash
# The Debian packages end to end: builds them from the build directory given
# (cpack), installs them with dpkg, checks the versions, prints the sample
# receipt on the emulator with the installed programs and modules only, checks
# the systemd units, then purges the packages and checks that nothing of them
# is left. It changes the machine (packages, a system user and group), so it
# runs only as root, as on CI's throw-away machine; elsewhere it is skipped.
#
#   packaging/test_packages.sh BUILD_DIR
# Exit status 77: skipped.
set -euo pipefail
build=$(realpath "${1:?usage: test_packages.sh BUILD_DIR}")
packages=(ledgix-dev ledgix-emulator dornval ledgix-terminal ledgix)
# The Qt windows have their own package where the build has them.
qt=
if [ -e "$build/bin/ledgix-ui-qt.so" ]; then
  qt=yes
  packages=(ledgix-ui-qt "${packages[@]}")
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing packages needs root (CI runs this as root)"
  exit 77
fi
for tool in dpkg cpack dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not available"
    exit 77
  fi
done
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [ "$prefix" != /usr ]; then
  echo "SKIPPED: the build installs under $prefix, the packages need /usr"
  exit 77
fi

source "$(dirname "$0")/../scripts/emulator.sh"
work=$(mktemp -d)
cleanup() {
  stop_emulator
  dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

echo "== packages"
dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/deb/*.deb)
[ ${#debs[@]} -eq ${#packages[@]} ] || fail "expected ${#packages[@]} packages, got: ${debs[*]}"
for deb in "${debs[@]}"; do
  echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
done
# shlibdeps filled in the programs' library dependencies.
dpkg-deb -f "$work"/deb/ledgix_*.deb Depends | grep -q libc6 || fail "ledgix has no libc6 dependency"
# Only the window package pulls Qt.
for deb in "${debs[@]}"; do
  case "$(basename "$deb")" in
    ledgix-ui-qt_*)
      dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "ledgix-ui-qt does not depend on Qt"
      dpkg-deb -f "$deb" Depends | grep -q 'ledgix (=' || fail "ledgix-ui-qt does not depend on ledgix"
      ;;
    *) if dpkg-deb -f "$deb" Depends | grep -qi qt; then fail "$(basename "$deb") depends on Qt"; fi ;;
  esac
done
# Debian's package checker finds nothing, except what only the suite's
# owners can settle: the copyright file (their licence) and the maintainer's
# address (LEDGIX_PACKAGE_MAINTAINER when configuring).
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --tag-display-limit 0 \
    --suppress-tags no-copyright-file,bogus-mail-host,bogus-mail-host-in-debian-changelog \
    "${debs[@]}" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian"; }
else
  echo "lintian is not installed: the packages are not checked by it"
fi
# No path into the build tree: not in a text file (pc, CMake files, units),
# not in a run path. (Debug information may name the sources; it is no path
# that anything follows.)
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$work/extract"
done
if grep -rlIF "$build" "$work/extract" >/dev/null; then
  fail "a packaged file names the build directory: $(grep -rlIF "$build" "$work/extract" | head -3)"
fi
while read -r file; do
  if readelf -d "$file" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$file has a run path into the build directory"
  fi
done < <(find "$work/extract" -type f)
readelf -d "$work/extract/usr/bin/ledgix-cli" | grep -q 'RUNPATH.*\$ORIGIN' ||
  fail "ledgix-cli has no run path to the modules"

echo "== install"
dpkg -i "${debs[@]}" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
for p in "${packages[@]}"; do dpkg -L "$p"; done | sort -u >"$work/files"
systemctl is-enabled ledgix-terminal.service 2>/dev/null | grep -qx enabled && fail "the terminal was enabled"
getent passwd ledgix-terminal | grep -q ':/var/lib/ledgix:' || fail "no ledgix-terminal user"
id -nG ledgix-terminal | tr ' ' '\n' | grep -qx dialout || fail "ledgix-terminal is not in dialout"

# Installed programs and modules only: a clean environment, a directory
# outside the build tree, and the installed paths checked.
run() { (cd "$work" && env -i PATH=/usr/bin:/bin LEDGIX_UI=console "$@"); }
version=$(run ledgix-cli --version)
echo "$version"
modules=$(dirname "$(dpkg -L ledgix | grep '/ledgix\.so$')")
echo "$version" | grep -qx "ledgix.so [0-9.]* ($modules/ledgix.so)" ||
  fail "ledgix-cli did not load the installed ledgix.so"
for program in ledgix-terminal ledgix-emulator dornval; do run "$program" --version; done
if [ -n "$qt" ]; then
  [ -e "$modules/ledgix-ui-qt.so" ] || fail "ledgix-ui-qt.so is not beside ledgix.so"
fi
run dornval --help | grep -q '^usage: dornval' || fail "dornval --help"
# Man pages: installed compressed, each one readable.
pages=$(dpkg -L "${packages[@]}" | grep '/share/man/man[0-9]/' | grep -v '/$' || true)
[ "$(echo "$pages" | grep -c .)" -eq 6 ] || fail "expected six man pages, found: $pages"
for page in $pages; do
  case "$page" in *.gz) ;; *) fail "$page is not compressed" ;; esac
  zcat "$page" | grep -q '^\.TH ' || fail "$page does not read as a man page"
done

echo "== a host built against ledgix-dev"
mkdir "$work/host"
cat >"$work/host/host.c" <<'C'
#include <ledgix.h>
#include <stdio.h>
#include <string.h>
/* Linked with ledgix.so: a counted text made and released through it. */
int main(void) {
    DfText text = dfUtworzTekst("ledgix", 6);
    int ok = text != NULL && memcmp(text, "ledgix", 6) == 0;
    dfZwolnijTekst(text);
    puts(ok ? "linked" : "wrong text");
    return ok ? 0 : 1;
}
C
# shellcheck disable=SC2046
cc -o "$work/host/host" "$work/host/host.c" $(pkg-config --cflags --libs ledgix) ||
  fail "building a host with pkg-config ledgix"
run "$work/host/host" | grep -qx linked || fail "the pkg-config host"
cat >"$work/host/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(host C)
find_package(ledgix 1.0 REQUIRED)
add_executable(host host.c)
target_link_libraries(host PRIVATE ledgix::ledgix)
CMAKE
(cmake -S "$work/host" -B "$work/host/build" >/dev/null && cmake --build "$work/host/build" >/dev/null) ||
  fail "building a host with find_package(ledgix)"
run "$work/host/build/host" | grep -qx linked || fail "the CMake host"

echo "== sample receipt on the emulator"
# Started directly, not through run(): $emulator must be the emulator itself,
# or stopping it would leave the emulator behind.
start_emulator "$work" env -i PATH=/usr/bin:/bin ledgix-emulator --paper "$work/paper.txt" ||
  fail "the emulator did not start"
# The installed programs' driver directory, /var/lib/ledgix, holds the drivers
# (links to the modules); the configuration is what an administrator writes.
printer_ini thermal >/var/lib/ledgix/ledgix.ini
receipt=/usr/share/doc/ledgix/examples/sample-receipt.ini
run LEDGIX_COM3="$device" ledgix-cli receipt "$receipt" --check-date ||
  fail "the receipt was not printed"
wait_for_paper "$work/paper.txt"
grep -q 'PARAGON FISKALNY' "$work/paper.txt" || fail "no receipt on the paper"
grep -q 'Chleb żytni' "$work/paper.txt" || fail "the receipt's items are missing"
run LEDGIX_COM3="$device" ledgix-cli --json last-receipt | grep -q '"last_receipt": "1"' ||
  fail "ledgix-cli --json last-receipt"
stop_emulator

echo "== systemd units"
if command -v systemd-analyze >/dev/null; then
  units=$(grep -E '\.(service|timer)$' "$work/files")
  # Each directive known, each program present, each unit loadable; this
  # works without a running systemd. A machine without man pages cannot check
  # Documentation=, which is no fault of the units.
  SYSTEMD_LOG_LEVEL=warning systemd-analyze verify $units >"$work/verify.log" 2>&1 || true
  if grep -vE "Command 'man " "$work/verify.log" | grep -E 'ledgix|dornval|Unknown|rror'; then
    fail "systemd-analyze verify"
  fi
  echo "verified: $(echo $units)"
else
  echo "systemd-analyze is not installed: the units are not verified"
fi

echo "== purge"
dpkg --purge "${packages[@]}" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
left=()
while read -r path; do
  # Directories other packages share (/usr/bin, /etc/default, ...) stay.
  if [ -e "$path" ] || [ -L "$path" ]; then
    [ -d "$path" ] && [ ! -L "$path" ] && [[ "$path" != */ledgix* && "$path" != */dornval* ]] && continue
    left+=("$path")
  fi
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
[ ! -e /var/lib/ledgix ] || fail "/var/lib/ledgix is left"
echo "PASSED"
