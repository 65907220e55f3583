# Sourced by the test scripts: points the application's folders at a fresh temporary place that
# is removed on exit, and runs Qt headless. Also defines brevane_run_suite, which runs every test
# program of a build folder, the credential-store test inside its own session bus.

brevane_scratch="$(mktemp -d)"
trap 'rm -rf "$brevane_scratch"' EXIT
mkdir -p "$brevane_scratch/appdata" "$brevane_scratch/home/Documents" \
  "$brevane_scratch/config" "$brevane_scratch/runtime"
chmod 700 "$brevane_scratch/runtime"
export QT_QPA_PLATFORM=offscreen
export APPDATA="$brevane_scratch/appdata"
export HOME="$brevane_scratch/home"
export XDG_CONFIG_HOME="$brevane_scratch/config"
export XDG_RUNTIME_DIR="$brevane_scratch/runtime"
export BREVANE_DOCUMENTS_DIR="$brevane_scratch/home/Documents"

# brevane_run_suite BUILD_DIR [JOBS]
brevane_run_suite() {
  local build_dir="$1"
  # Two programs per core, and at least six: a test spends much of its time waiting for the
  # stand-in server, the printer simulator and its own timers, asleep (tests/support/test_env.cpp),
  # so on two cores four programs left half a core idle. Four per core were tried there: the suite
  # took a minute and a half less, but the tests that open a hundred thousand rows then shared a
  # core four ways and once ran past their limits.
  local jobs="${2:-$(($(nproc) * 2))}"
  if [ -z "${2:-}" ] && [ "$jobs" -lt 6 ]; then
    jobs=6
  fi
  # The credential-store test needs a session bus with an unlocked keyring; every other test
  # runs without one.
  ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -E '^test_integration_keychain$'
  # Counted into a variable: "grep -q" could close the pipe early and, under pipefail, silently
  # skip the keychain test.
  local keychain_tests
  keychain_tests="$(ctest --test-dir "$build_dir" -N -R '^test_integration_keychain$' | grep -c 'Test #' || true)"
  if [ "${keychain_tests:-0}" -gt 0 ]; then
    dbus-run-session -- bash -c '
      echo -n "brevane-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
      ctest --test-dir "'"$build_dir"'" --output-on-failure -R "^test_integration_keychain$"
    '
  fi
}
