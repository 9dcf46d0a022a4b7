#!/usr/bin/env bash
# Every test name is readable and the same from run to run: none carries a
# printed parameter (raw bytes, addresses), so `ctest -R` and the history of
# runs can follow each test.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build/debug}
names=$(ctest --test-dir "$build" -N)
bad=$(grep -E 'GetParam\(\)|byte object|<[0-9A-F]{2}-[0-9A-F]{2}' <<<"$names" || true)
if [[ -n $bad ]]; then
    echo "test names carry raw parameter bytes; give the suite a name generator:" >&2
    echo "$bad" >&2
    exit 1
fi
count=$(grep -c 'Test *#' <<<"$names" || true)
if ((count == 0)); then
    echo "no tests listed in $build" >&2
    exit 1
fi
echo "test names: $count readable names"
