#!/usr/bin/env bash
# Start-up timing of the windowed client under Xvfb against the stand-in,
# with a saved token (a returning player), RUNS times (default 20):
#   - logo fade-out to the main menu,
#   - the rerun after a purge (over 1000 ms in the background) to the main menu,
#   - the cold start: process start to the main menu.
# Prints the median and the worst of each. Not run by scripts/test.
#
# Builds an optimised client in build/timing (Release flags without NDEBUG,
# since the test driver exists only where assertions do), and deletes that
# folder afterwards unless KEEP_BUILD=1.
#
#   bench/startup_timing.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-20}"
BUILD=build/timing
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" \
      -DSANITIZE=OFF -DWERROR=ON >/dev/null
ninja -C "$BUILD" -j8 client >/dev/null
CLIENT="$PWD/$BUILD/src/client"
[ -x "$CLIENT" ] || CLIENT="$(find "$PWD/$BUILD" -name client -type f -perm -u+x | head -1)"
WORK="$(mktemp -d)"
cleanup() {
    [ -n "${SERVICES_PID:-}" ] && kill "$SERVICES_PID" 2>/dev/null || true
    rm -rf "$WORK"
    [ "${KEEP_BUILD:-0}" = 1 ] || rm -rf "$BUILD"
}
trap cleanup EXIT

node tools/services/src/server.js --port 0 --db "$WORK/services.sqlite" --admin \
     --port-file "$WORK/port" >"$WORK/services.log" 2>&1 &
SERVICES_PID=$!
for _ in $(seq 1 200); do [ -s "$WORK/port" ] && break; sleep 0.05; done
PORT="$(cat "$WORK/port")"

xvfb-run -a -s "-screen 0 1280x720x24" python3 - "$CLIENT" "http://127.0.0.1:$PORT/" "$WORK" "$RUNS" <<'EOF'
import os, statistics, subprocess, sys, time

client, backend, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
profile = os.path.join(work, "profile")

class Driven:
    def __init__(self, n):
        self.fifo = os.path.join(work, "cmd-%d" % n)
        os.mkfifo(self.fifo)
        self.started = time.monotonic() * 1000.0  # the same clock as the client's "time" reports
        self.proc = subprocess.Popen([client, "--backend", backend, "--drive", self.fifo,
                                      "--test-profile", profile],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.cmd = open(self.fifo, "w")
        self.times = {}
    def send(self, line):
        self.cmd.write(line + "\n")
        self.cmd.flush()
    def expect(self, wanted):
        for raw in self.proc.stdout:
            if not raw.startswith("drive: "):
                continue
            r = raw[7:].rstrip("\n")
            if r.startswith("time "):
                parts = r.split(" ")
                self.times.setdefault(" ".join(parts[1:-1]), []).append(float(parts[-1]))
            if r == wanted:
                return
        raise SystemExit("the client ended before: " + wanted)
    def close(self):
        self.send("quit")
        self.expect("quit")
        self.proc.wait()
        self.cmd.close()
        os.unlink(self.fifo)

# A first start signs up as a guest: every timed start after it has a saved token.
first = Driven(0)
first.send("wait screen ChooseLanguageScreen"); first.expect("found screen ChooseLanguageScreen")
first.send("tap englishBtn"); first.expect("tapped englishBtn")
first.send("wait screen SignUpScreen"); first.expect("found screen SignUpScreen")
first.send("tap play-guest"); first.expect("tapped play-guest")
first.send("wait screen MainMenu"); first.expect("found screen MainMenu")
first.close()

fade, rerun, cold = [], [], []
for n in range(1, runs + 1):
    c = Driven(n)
    c.send("wait screen MainMenu"); c.expect("found screen MainMenu")
    menu = c.times["screen MainMenu"][-1]
    cold.append(menu - c.started)
    fade.append(menu - c.times["logoGone"][-1])
    c.send("background 1100"); c.expect("foreground")
    c.send("wait screen MainMenu"); c.expect("found screen MainMenu")
    # The wait may be met by the menu of before the purge: read up to the new one.
    while len(c.times.get("screen MainMenu", [])) < 2:
        c.expect("screenChanged")
    rerun.append(c.times["screen MainMenu"][-1] - c.times["foreground"][-1])
    c.close()

def line(name, xs):
    print("%-34s median %7.0f ms   worst %7.0f ms   (%d runs)" % (name, statistics.median(xs), max(xs), len(xs)))
line("logo fade-out to main menu", fade)
line("rerun after a purge to main menu", rerun)
line("cold start (process to main menu)", cold)
EOF
