#!/usr/bin/env bash
# Runs the local stand-in services' own tests with Node's test runner. Each test starts
# its own server on a free loopback port with an in-memory database.
set -euo pipefail
cd "$(dirname "$0")/../../tools/services"
node --test --test-concurrency=4 test/
