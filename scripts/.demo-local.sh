#!/usr/bin/env bash
# Runs Brevane against the stand-in store server with the demo restaurant and, when it is built,
# the receipt-printer simulator, all on loopback ports, with the application's folders in a
# temporary place.
#
#   scripts/demo [OUTPUT_DIR]        (default: build/demo)
#
# With a display (DISPLAY set) the application opens as usual and the demo ends when it is closed.
# Without one it runs under a virtual X server, saves a screenshot of its first screen as
# OUTPUT_DIR/first-screen.png and exits with status 0 once the screenshot is written. Receipts and
# slips printed meanwhile land in OUTPUT_DIR/printed/ as PNG files; the request log of the store
# server is OUTPUT_DIR/store-server.log and the application's own logs are copied to
# OUTPUT_DIR/logs/.
#
# Environment: BREVANE_PLATFORM=android (or ios) runs the handheld in its 390x844 window, connected
# to the same store server (with BREVANE_DEMO_SETUP=1 it starts unconnected, on its set-up screen;
# either way the set-up code of the store server lies in the scanner folder, so the scanner
# button of the set-up screen fills the form); BREVANE_DEMO_HEADLESS=1 forces the headless run
# even with a display;
# BREVANE_SCREENSHOT_DELAY_MS sets how long the first screen settles before the shot (3000).
set -euo pipefail
cd /work/main
repo="$(pwd)"

out="${1:-build/demo}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -rf "$out/printed" "$out/logs" "$out/first-screen.png"
mkdir -p "$out/printed" "$out/logs"

:
source scripts/lib/ccache-env.sh

PRESET=dev
build=/tmp/prof
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset "$PRESET" >/dev/null
fi
targets=(brevane brevane-store-server brevane-setup-code)
have_printer=0
if [ -f tests/support/programs/brevane_printer_simulator.cpp ]; then
  targets+=(brevane-printer-simulator)
  have_printer=1
fi
:

scratch="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Starts a helper program in the background and waits for its "listening on ..." line; prints
# the address that follows.
start_peer() {
  local name="$1" log="$2"
  shift 2
  "$@" >"$log" 2>&1 &
  pids+=("$!")
  local pid="$!"
  for _ in $(seq 1 150); do
    if grep -q '^listening on ' "$log" 2>/dev/null; then
      sed -n 's/^listening on //p' "$log" | head -n 1
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "demo: $name stopped at start:" >&2
      cat "$log" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "demo: $name did not start in time" >&2
  return 1
}

server_url="$(start_peer "the store server" "$out/store-server.log" \
  "$build/tests/brevane-store-server" --port 0 --data "$repo/tests/fixtures/demo")"
echo "Store server:      $server_url (demo data: tests/fixtures/demo)"

printer_type="0"
printer_info=""
if [ "$have_printer" -eq 1 ]; then
  printer_address="$(start_peer "the printer simulator" "$out/printer-simulator.log" \
    "$build/tests/brevane-printer-simulator" --port 0 --out "$out/printed")"
  printer_info="$printer_address"
  echo "Printer simulator: $printer_address (printouts in $out/printed)"
else
  echo "Printer simulator: not built yet (tests/support/programs/brevane_printer_simulator.cpp" \
    "is missing); printing is left unconfigured"
fi

# The terminal's own folders, all temporary.
appdata="$scratch/appdata"
mkdir -p "$appdata/brv" "$scratch/home/Documents" "$scratch/config" "$scratch/data" \
  "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"

cat >"$appdata/brv/config.json" <<EOF
{
	"API_BASE_URL": "$server_url/api",
	"SECOND_DISPLAY_URL": null,
	"POS_NO": "01",
	"STORE_ID": "ST01",
	"MAIN_CURRENCY": "VND",
	"ORDER_BY_HANDY": "HANDY",
	"API_GET_LATEST_VERSION": "$server_url/api",
	"URL_FTP_DOWNLOAD_LATEST_VERSION": "",
	"SCREEN_RESOLUTION": [
		{"width": 1280, "height": 720},
		{"width": 1366, "height": 768},
		{"width": 1920, "height": 1080}
	],
	"NUMBER_OF_TABLE_ITEMS": 6,
	"TIME_INTERVAL": 30,
	"IDLE_TIME": 300,
	"TABLE_IS_OUTLET_MODE": false,
	"CHECK_TYPE_SOLD_OUT": "today",
	"USE_CASH_TYPE": false,
	"DATE_FORMAT": "dd/MM/yyyy",
	"DATE_TIME_FORMAT": "dd/MM/yyyy HH:mm",
	"LANGUAGE_SUPPORT": [
		{"languageCode": "ja", "flagImageName": "ja.jpg", "displayName": "日本語"}
	],
	"SUB_LANGUAGE_APPLIED": null,
	"IS_SHOW_ON_SCREEN_KEYBOARD": false,
	"IS_SPLIT_BILL": true,
	"IS_MULTI_NATIONAL": false,
	"IS_ORDER_LIST_FIRST": false,
	"SECOND_DISPLAY": false
}
EOF

cat >"$appdata/brv/receipt_config.json" <<EOF
{
	"IS_SHOW_CURRENCY": true,
	"IS_CHECK_BILL_MODE": false,
	"APPEND_SERVICE_CHARGE": false,
	"PRINTER_TYPE": "$printer_type",
	"CURRENCY_POSITION": "end",
	"DISPLAY_MINUS": false,
	"DATE_TIME_FORMAT": "dd/MM/yyyy h:mm a",
	"NUMBER_OF_COPIES": 0,
	"PRINTER_INFO": "$printer_info",
	"MOBILE_POS_ID": "DEMO-POS-01",
	"IS_USE_TEMPLATE": false,
	"PRINT_PROMOTION": false,
	"PROMOTION_TEMPLATE_ID": null
}
EOF

# A handheld run (BREVANE_PLATFORM=android or ios) opens the handheld window: its connection to the
# store server is stored as the handheld's set-up screen stores it, so it starts on the staff
# sign-in.
case "${BREVANE_PLATFORM:-}" in
  android | ios)
    # The handheld's scanner reads the pictures of this folder as its camera's frames.
    export BREVANE_SCANNER_DIR="$scratch/scanner"
    mkdir -p "$BREVANE_SCANNER_DIR"
    "$build/tests/brevane-setup-code" --url "$server_url/api" --pos 01 --store ST01 \
      --currency VND "$BREVANE_SCANNER_DIR/setup-code.png" >/dev/null
    cp "$BREVANE_SCANNER_DIR/setup-code.png" "$out/setup-code.png"
    echo "Set-up code:       $out/setup-code.png (also in the scanner folder)"
    # A handheld reads its configuration from its own data folder: the same file as the desktop's
    # (the store server, the version server, the store).
    mkdir -p "$scratch/data/brv/Brevane"
    cp "$appdata/brv/config.json" "$scratch/data/brv/Brevane/config.json"
    mkdir -p "$scratch/config/brv"
    if [ "${BREVANE_DEMO_SETUP:-0}" = "1" ]; then
      echo "Set-up:            nothing stored; the scanner button of the set-up screen reads the code"
    fi
    [ "${BREVANE_DEMO_SETUP:-0}" = "1" ] || cat >"$scratch/config/brv/brevane.ini" <<EOF
[General]
HOST=$server_url/api
POSNO=01
STORE_NO=ST01
MAIN_CURRENCY=VND
PRINTER_TYPE=$printer_type
PRINTER_INFORMATION=$printer_info

[types]
HOST=text
POSNO=text
STORE_NO=text
MAIN_CURRENCY=text
PRINTER_TYPE=text
PRINTER_INFORMATION=text
EOF
    echo "Handheld:          BREVANE_PLATFORM=$BREVANE_PLATFORM, the 390x844 'POS Mobile' window"
    ;;
esac

export APPDATA="$appdata"
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
export BREVANE_DOCUMENTS_DIR="$scratch/home/Documents"
unset QT_QPA_PLATFORM

echo "Staff passwords:   1111 manager (80), 2222 leader (70), 3333 cashier (50), 4444 order (30),"
echo "                   9999 owner (99)"

# The bearer token goes to the credential store, so the application gets a session bus with an
# unlocked keyring of its own when the machine has them.
run_app=("$build/runner/brevane")
if command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null; then
  run_app=(dbus-run-session -- bash -c \
    'echo -n brevane-demo | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
     exec "$0"' "$build/runner/brevane")
fi

status=0
if [ -n "${DISPLAY:-}" ] && [ "${BREVANE_DEMO_HEADLESS:-0}" != "1" ]; then
  echo "Running on $DISPLAY; close the window to end the demo."
  "${run_app[@]}" || status=$?
else
  export BREVANE_SCREENSHOT="$out/first-screen.png"
  export BREVANE_SCREENSHOT_DELAY_MS="${BREVANE_SCREENSHOT_DELAY_MS:-3000}"
  echo "No display: running under a virtual X server and taking a screenshot of the first screen."
  timeout 180 xvfb-run -a -s "-screen 0 1920x1080x24" "${run_app[@]}" \
    >"$out/application.log" 2>&1 || status=$?
  if [ "$status" -eq 0 ] && [ ! -s "$out/first-screen.png" ]; then
    echo "demo: the application ended without a screenshot" >&2
    status=1
  fi
  if [ "$status" -ne 0 ]; then
    echo "demo: the application failed (status $status); its output:" >&2
    cat "$out/application.log" >&2
  fi
fi

# Give the printer simulator a moment to write a job that was still arriving.
sleep 0.5
if [ -d "$appdata/brv/logs" ]; then
  cp -r "$appdata/brv/logs/." "$out/logs/" 2>/dev/null || true
fi

echo
echo "Demo output in $out:"
if [ -s "$out/first-screen.png" ]; then
  echo "  first-screen.png"
fi
printed=$(find "$out/printed" -name '*.png' | wc -l)
echo "  printed/ ($printed printout(s))"
echo "  store-server.log ($(grep -c '^[A-Z]* /' "$out/store-server.log" || true) request(s))"
exit "$status"
