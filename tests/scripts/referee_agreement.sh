#!/usr/bin/env bash
# The service's referee and the device rules rule alike: the client's test
# writes the rulings the device rules gave in seeded matches, and the
# service's rules module rules on the same shot reports again.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD_DIR:-build/debug}
exe="$BUILD/tests/test_billiard_multi"
[[ -x "$exe" ]] || { echo "referee_agreement: $exe is not built" >&2; exit 1; }
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
REFEREE_CORPUS_DIR="$corpus" "$exe" --gtest_filter='RefereeCorpus.*' >"$corpus/test.log" 2>&1 ||
    { tail -20 "$corpus/test.log"; echo "referee_agreement: writing the corpus failed" >&2; exit 1; }
node tools/services/check/referee_agreement.js "$corpus"
