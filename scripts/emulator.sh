# Sourced by the scripts that print on the printer emulator (demo, pictures,
# the package test): start and stop it, and the configuration of a Posnet
# Thermal on COM3 that they use.
#
#   start_emulator WORK COMMAND...   runs COMMAND (the emulator, with its
#                                    options, or env running it; not a shell
#                                    function, whose subshell would be the
#                                    process stopped) in the background; sets
#                                    $emulator (its process) and $device (its
#                                    pseudo-terminal); returns 1 with the
#                                    emulator's errors when it did not start
#   stop_emulator                    stops it, if started
#   scratch_workspace                makes $work, a scratch directory removed
#                                    (and the emulator stopped) at exit
#   thermal_on_com3_ini              the ledgix.ini (CR LF) for it on COM3
#   wait_for_paper FILE              waits until a receipt's closing rule is on
#                                    the paper file (at most 5 s)

emulator=
device=

start_emulator() {
  local work=$1
  shift
  "$@" >"$work/emulator.out" 2>"$work/emulator.err" &
  emulator=$!
  device=
  for _ in $(seq 100); do
    device=$(awk '/^DEVICE /{print $2; exit}' "$work/emulator.out")
    [ -n "$device" ] && return 0
    sleep 0.1
  done
  echo "the emulator did not start:" >&2
  cat "$work/emulator.err" >&2
  return 1
}

stop_emulator() {
  if [ -n "$emulator" ]; then
    kill "$emulator" 2>/dev/null || true
    wait "$emulator" 2>/dev/null || true
  fi
  emulator=
}

scratch_workspace() {
  work=$(mktemp -d)
  trap 'stop_emulator; rm -rf "$work"' EXIT
}

# The stored path is the template's; the first load records where the driver
# really is.
thermal_on_com3_ini() {
  printf '%s\r\n' \
    '[Aktywna drukarka]' 'Producent=Posnet' 'Model=THERMAL' 'Plik sterownika=sodrin.dll' \
    'Pelna sciezka=C:\Pellino\DRUKFISK\' 'Plik konfiruracyjny=sodrin.ini' 'Nazwa=POSNET THERMAL' \
    '[POSNET THERMAL]' 'Producent=Posnet' 'Model=THERMAL' 'Plik sterownika=sodrin.dll' \
    'Pelna sciezka=C:\Pellino\DRUKFISK\' 'Plik konfiruracyjny=sodrin.ini' 'Nazwa=POSNET THERMAL' \
    'Nr portu=3' 'Szybkosc transmisji=9600' 'Time out wysylania=8' 'Time out odbierania=8' \
    'Tryb obslugi bledow=1'
}

wait_for_paper() {
  for _ in $(seq 50); do
    [ "$(grep -c '^=====' "$1" 2>/dev/null || true)" -ge 2 ] && return 0
    sleep 0.1
  done
  return 0
}
