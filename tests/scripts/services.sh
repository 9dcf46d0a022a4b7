#!/usr/bin/env bash
# Runs the local stand-in services' own tests with Node's test runner. Each test starts
# its own server on a free loopback port with an in-memory database. The tests that play
# real shots start the referee program of the build (BUILD_DIR, default build/debug).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD_DIR:-build/debug}
[[ $BUILD = /* ]] || BUILD="$PWD/$BUILD"
referee="$BUILD/referee"
[[ -x "$referee" ]] || { echo "services: $referee is not built" >&2; exit 1; }
export POCKETLINE_SERVICES_REFEREE=$referee
cd tools/services
node --test --test-concurrency=4 test/
