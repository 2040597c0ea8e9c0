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
#   printer_ini thermal|vivo [PORT]  the ledgix.ini (CR LF) of a Posnet Thermal
#                                    or an Optimus VIVO on COMn (default 3)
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

# The active printer's section and the printer's own. The stored path is the
# template's; the first load records where the driver really is.
printer_ini() {
  local maker model name file
  case "$1" in
    thermal) maker=Posnet model=THERMAL name='POSNET THERMAL' file=sodrin ;;
    vivo) maker=OPTIMUS model=VIVO name='OPTIMUS VIVO' file=kavrel ;;
    *) echo "printer_ini: thermal or vivo, not $1" >&2; return 1 ;;
  esac
  local identity=("Producent=$maker" "Model=$model" "Plik sterownika=$file.dll"
                  'Pelna sciezka=C:\Pellino\DRUKFISK\' "Plik konfiruracyjny=$file.ini"
                  "Nazwa=$name")
  printf '%s\r\n' '[Aktywna drukarka]' "${identity[@]}" "[$name]" "${identity[@]}" \
    "Nr portu=${2:-3}" 'Szybkosc transmisji=9600' 'Time out wysylania=8' \
    'Time out odbierania=8' 'Tryb obslugi bledow=1'
}

wait_for_paper() {
  for _ in $(seq 50); do
    [ "$(grep -c '^=====' "$1" 2>/dev/null || true)" -ge 2 ] && return 0
    sleep 0.1
  done
  return 0
}
