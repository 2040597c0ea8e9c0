#!/usr/bin/env bash
# Renders every window of the suite to PNG without a screen, as the Qt plugin
# draws it (Qt's offscreen platform): the configuration dialog, the
# active-printer form, the periodic report form, the Thermal's and (in
# DIR/vivo) the VIVO's settings and report dialogs (each form once per tab),
# every message dialog kind and the wait window with and without its bar.
# The forms are played through ledgix-cli against the printer emulator; the
# periodic report form, which the manager shows only for a driver without a
# report dialog, through the tests' stand-in for such a driver.
#
#   scripts/pictures.sh [DIR]      (default: build/pictures)
#   scripts/pictures.sh --built BUILD_DIR DIR
#                                  with what BUILD_DIR holds, building nothing
#                                  (the test of this script)
set -euo pipefail
out_arg=${1:-}
build=build
if [ "$out_arg" = --built ]; then
  build=$(realpath "${2:?usage: pictures.sh --built BUILD_DIR DIR}")
  out_arg=${3:?usage: pictures.sh --built BUILD_DIR DIR}
fi
out=
[ -n "$out_arg" ] && out=$(realpath -m "$out_arg")
cd "$(dirname "$0")/.."
[ -n "$out" ] || out=$(realpath -m build/pictures)
if [ "$build" = build ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target ledgix sodrin kavrel glasket ledgix-cli \
    ledgix-emulator ledgix-ui-qt ledgix-ui-pictures >/dev/null
fi
bin=$(realpath "$build/bin")
if [ ! -e "$bin/ledgix-ui-qt.so" ]; then
  echo "the Qt plugin is not built (is qt6-base-dev installed?)" >&2
  exit 1
fi

source scripts/emulator.sh
scratch_workspace
start_emulator "$work" "$bin/ledgix-emulator"

mkdir -p "$out"
export LEDGIX_UI=gui QT_QPA_PLATFORM=offscreen LEDGIX_UI_PICTURES="$out" LEDGIX_COM2="$device"
unset LEDGIX_UI_SCRIPT LEDGIX_UI_ANSWERS
# The regional settings of a Polish till, where the machine has them.
if locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then export LC_ALL=pl_PL.UTF-8; fi

# form DIR NAME COMMAND...: one form played by a script (a block that only opens it: the form is
# pictured when it closes, after its handlers filled it).
form() {
  local dir=$1 name=$2
  shift 2
  printf 'form %s\n' "$name" >"$work/script.txt"
  "$bin/ledgix-cli" --dir "$dir" --script "$work/script.txt" "$@" >/dev/null 2>&1 || true
  [ -e "$LEDGIX_UI_PICTURES/$name.png" ] || { echo "no picture of $name" >&2; exit 1; }
  echo "$name"
}

thermal="$work/thermal"
mkdir "$thermal"
ln -s "$bin/sodrin.so" "$bin/kavrel.so" "$thermal/"
# On COM2, one of the ports the Thermal's own settings dialog offers.
# A second printer's section for the active-printer form.
{
  printer_ini thermal 2
  printer_ini vivo 1 | sed '/^\[Aktywna drukarka\]/,/^\[OPTIMUS VIVO\]/{/^\[OPTIMUS VIVO\]/!d}'
} >"$thermal/ledgix.ini"
form "$thermal" TfrmLedgixKonfig configure --dialog
form "$thermal" TfrmOpcje active-printer
form "$thermal" TfrmThermal_Opcje driver-settings
form "$thermal" TfrmRaporty driver-reports

# The VIVO driver's dialogs, against an emulated VIVO, in DIR/vivo (they are
# the same forms with the VIVO's captions and controls).
stop_emulator
start_emulator "$work" "$bin/ledgix-emulator" --model vivo
export LEDGIX_COM2="$device"
vivo="$work/vivo"
mkdir "$vivo"
mkdir -p "$out/vivo"
ln -s "$bin/kavrel.so" "$vivo/"
printer_ini vivo 2 >"$vivo/ledgix.ini"
LEDGIX_UI_PICTURES="$out/vivo" form "$vivo" TfrmThermal_Opcje driver-settings
LEDGIX_UI_PICTURES="$out/vivo" form "$vivo" TfrmRaporty driver-reports

other="$work/other"
mkdir "$other"
ln -s "$(realpath "$build/tests/manager_forms/fakes/siblings/glasket.so")" "$other/glasket.so"
printf '%s\r\n' '[Aktywna drukarka]' 'Producent=ELZAB' 'Model=OMEGA' 'Nazwa=ELZAB OMEGA' \
  'Plik sterownika=glasket.dll' "Pelna sciezka=$other/" >"$other/ledgix.ini"
form "$other" TfrmRaportFiskalnyOkresowy periodic-report

"$bin/ledgix-ui-pictures" "$out" 2>/dev/null
for name in confirmation custom error information plain warning; do
  [ -e "$out/message-$name.png" ] || { echo "no picture of the $name message" >&2; exit 1; }
done
[ -e "$out/wait.png" ] && [ -e "$out/wait-bar.png" ] ||
  { echo "no picture of the wait window" >&2; exit 1; }
ls "$out"
