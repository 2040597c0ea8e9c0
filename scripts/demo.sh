#!/usr/bin/env bash
# Prints a sample receipt on the printer emulator and shows the paper:
# builds what is needed, starts ledgix-emulator on a pseudo-terminal, writes a
# ledgix.ini for the Posnet Thermal driver on COM3 (mapped to the emulator's
# device with LEDGIX_COM3), prints tools/cli/sample-receipt.ini through
# ledgix-cli, shows what the printer printed and stops the emulator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build
cmake -S . -B "$build" -DLEDGIX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target ledgix sodrin ledgix-cli ledgix-emulator >/dev/null
bin=$(realpath "$build/bin")

work=$(mktemp -d)
emulator=
cleanup() {
  [ -n "$emulator" ] && kill "$emulator" 2>/dev/null && wait "$emulator" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$bin/ledgix-emulator" --paper "$work/paper.txt" >"$work/emulator.out" 2>"$work/emulator.err" &
emulator=$!
device=
for _ in $(seq 100); do
  device=$(awk '/^DEVICE /{print $2; exit}' "$work/emulator.out")
  [ -n "$device" ] && break
  sleep 0.1
done
if [ -z "$device" ]; then
  echo "the emulator did not start:" >&2
  cat "$work/emulator.err" >&2
  exit 1
fi
echo "emulator: Posnet Thermal on $device (COM3)"

# The driver directory: the configuration and the driver library. The driver
# file is named as on Windows (sodrin.dll); sodrin.so beside it is used. The
# stored path is the template's; the first load records where it really is.
drukfisk="$work/drukfisk"
mkdir "$drukfisk"
ln -s "$bin/sodrin.so" "$drukfisk/sodrin.so"
printf '%s\r\n' \
  '[Aktywna drukarka]' 'Producent=Posnet' 'Model=THERMAL' 'Plik sterownika=sodrin.dll' \
  'Pelna sciezka=C:\Pellino\DRUKFISK\' 'Plik konfiruracyjny=sodrin.ini' 'Nazwa=POSNET THERMAL' \
  '[POSNET THERMAL]' 'Producent=Posnet' 'Model=THERMAL' 'Plik sterownika=sodrin.dll' \
  'Pelna sciezka=C:\Pellino\DRUKFISK\' 'Plik konfiruracyjny=sodrin.ini' 'Nazwa=POSNET THERMAL' \
  'Nr portu=3' 'Szybkosc transmisji=9600' 'Time out wysylania=8' 'Time out odbierania=8' \
  'Tryb obslugi bledow=1' >"$drukfisk/ledgix.ini"

export LEDGIX_COM3="$device"
export LEDGIX_UI=console
echo "printing tools/cli/sample-receipt.ini:"
"$bin/ledgix-cli" --dir "$drukfisk" receipt tools/cli/sample-receipt.ini --check-date

# The paper is complete once its closing rule has been printed.
for _ in $(seq 50); do
  [ "$(grep -c '^=====' "$work/paper.txt" 2>/dev/null || true)" -ge 2 ] && break
  sleep 0.1
done
echo
echo "paper:"
cat "$work/paper.txt"
