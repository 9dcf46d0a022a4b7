#!/usr/bin/env bash
# scripts/play runs the client in the caller's folder: a relative --screenshot
# FILE and a relative POCKETLINE_DATA_DIR land there, not in the repository.
# The script runs from a scratch copy of the repository whose setup, build
# and services are stand-ins, so no Release build is needed.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/repo caller=$scratch/caller
mkdir -p "$root/scripts" "$root/tools/services/src" "$scratch/bin" "$caller"
cp "$here/scripts/play" "$root/scripts/play"
printf '#!/bin/sh\n' >"$root/scripts/setup"
# The build makes a client that writes its screenshot where it runs, as the
# real one does, and notes its storage folder.
cat >"$scratch/bin/cmake" <<'EOF'
#!/usr/bin/env bash
[[ "$1" == --build ]] || exit 0
mkdir -p "$2"
cat >"$2/client" <<'CLIENT'
#!/usr/bin/env bash
while (($#)); do [[ "$1" == --screenshot ]] && : >"$2"; shift; done
echo "$POCKETLINE_DATA_DIR" >"$POCKETLINE_DATA_DIR.seen"
CLIENT
chmod +x "$2/client"
EOF
chmod +x "$scratch/bin/cmake"
# The services tell their port and database, then wait for their input to close.
cat >"$root/tools/services/src/server.js" <<'EOF'
const args = process.argv.slice(2);
const at = (k) => args[args.indexOf(k) + 1];
require('fs').writeFileSync(at('--db') + '.seen', '');
require('fs').writeFileSync(at('--port-file'), '8180\n');
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
EOF
chmod +x "$root/scripts/setup" "$root/scripts/play"

mkdir -p "$caller/p1/services"
fail=0
(cd "$caller" && PATH="$scratch/bin:$PATH" POCKETLINE_DATA_DIR=p1 "$root/scripts/play" --frames 1 --screenshot shot.png) ||
  { echo "play_paths: scripts/play failed" >&2; fail=1; }
check() { [[ -e "$1" ]] || { echo "play_paths: $2 (no $1)" >&2; fail=1; }; }
check "$caller/shot.png" "a relative screenshot goes to the caller's folder"
check "$caller/p1.seen" "a relative storage folder is the caller's"
check "$caller/p1/services/services.sqlite.seen" "the services' database is in that storage folder"
[[ ! -e "$root/shot.png" ]] || { echo "play_paths: the screenshot went into the repository" >&2; fail=1; }
[[ "$(cat "$caller/p1.seen" 2>/dev/null)" == "$caller/p1" ]] || { echo "play_paths: the client was not given the absolute folder" >&2; fail=1; }
((fail == 0)) && echo "play paths: screenshot and storage folder are the caller's"
exit "$fail"
