#!/usr/bin/env bash
# The real program under Xvfb, driven by real X key and mouse events: the
# start-up screens, "Enter-F2" on a new terminal, the enrolment, "Enter-F2"
# again, a login card typed too slowly (refused), then at a reader's speed
# (the agent logs in and the sale screen shows). Uses its own reference server with the demo data.
#   tests/e2e/login_e2e.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: login_e2e.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  "$root/server/stop" "$work/server" || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "e2e: $*" >&2
  import -display "$DISPLAY" -window root "$build/e2e-failure.png" 2>/dev/null || true
  sed "s/^/e2e: program: /" "$work/app.log" >&2
  exit 1
}

"$root/server/start" "$work/server" --time 11:00 >/dev/null
# shellcheck disable=SC1091
. "$work/server/server.env"
sql() { mariadb --no-defaults --socket="$KESTREL_SERVER_SOCKET" -uroot -N kestrel -e "$1"; }
"$root/scripts/terminal-settings" "$work/run" "$work/server" --fresh >/dev/null

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(tr -d '[:space:]' <"$work/display")

KESTREL_SETTINGS="$work/run/kestrel.ini" "$build/src/kestrel" >"$work/app.log" 2>&1 &
app_pid=$!
visible() { { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | wc -l; }
wait_for() { # wait_for SECONDS COMMAND...: until the command succeeds
  local t=$1; shift
  for _ in $(seq 1 $((t * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}
has_window() { [ "$({ xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true; } | wc -l)" -gt 0 ]; }
more_boxes() { [ "$(visible '^Kestrel$')" -gt "$boxes_before" ]; }
wait_for 20 has_window || fail "the program showed no window"
sleep 1
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }

# Legal documents: Next. Rules: tick the confirmation, Next.
click 959 736
click 300 675
click 512 726
# Login screen: Enter-F2 on a terminal without identity shows the enrolment fields.
boxes_before=$(visible '^Kestrel$')
xdotool key F2
sleep 2
[ "$(visible '^Kestrel$')" = "$boxes_before" ] || fail "connecting showed a message"
click 602 194; xdotool type --delay 20 "abcde1234f"
click 602 234; xdotool type --delay 20 "Demo1"
click 602 274; xdotool type --delay 20 "KA1001"
click 602 314; xdotool type --delay 20 "LOGIN12345"
click 602 362
wait_for 10 more_boxes || fail "the enrolment gave no message"
xdotool key Return
sleep 0.5
[ -f "$work/run/program/bfdev.dat" ] || fail "the enrolment made no backup"

# Enter-F2 again: the login fields, the focus in the card box.
xdotool key F2
sleep 2
# A login card typed at a person's pace is refused.
"$root/scripts/card-reader" LOGIN12345 --slow
wait_for 5 more_boxes || fail "a slow login card was not refused"
xdotool key Return
sleep 0.5
[ "$(sql "SELECT COUNT(*) FROM client_info WHERE clientid='KA1001' AND last_login IS NOT NULL")" = 0 ] \
  || fail "a slow login card logged in"
# At a reader's speed the agent logs in.
"$root/scripts/card-reader" LOGIN12345
logged_in() { [ "$(sql "SELECT COUNT(*) FROM client_info WHERE clientid='KA1001' AND last_login IS NOT NULL")" = 1 ]; }
wait_for 20 logged_in || fail "the login card did not log the agent in"
# The sale screen takes the login screen's place.
two_windows() { [ "$({ xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true; } | wc -l)" -ge 2 ]; }
wait_for 20 two_windows || fail "no sale screen with its board after the login"
sleep 2
import -window root "$build/e2e-sale-screen.png" 2>/dev/null || true
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "e2e: 1 passed, 0 failed"
