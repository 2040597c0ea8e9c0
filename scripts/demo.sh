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

source scripts/emulator.sh
scratch_workspace

start_emulator "$work" "$bin/ledgix-emulator" --paper "$work/paper.txt"
echo "emulator: Posnet Thermal on $device (COM3)"

# The driver directory: the configuration and the driver library. The driver
# file is named as on Windows (sodrin.dll); sodrin.so beside it is used.
drukfisk="$work/drukfisk"
mkdir "$drukfisk"
ln -s "$bin/sodrin.so" "$drukfisk/sodrin.so"
printer_ini thermal >"$drukfisk/ledgix.ini"

export LEDGIX_COM3="$device"
export LEDGIX_UI=console
echo "printing tools/cli/sample-receipt.ini:"
"$bin/ledgix-cli" --dir "$drukfisk" receipt tools/cli/sample-receipt.ini --check-date

wait_for_paper "$work/paper.txt"
echo
echo "paper:"
cat "$work/paper.txt"
