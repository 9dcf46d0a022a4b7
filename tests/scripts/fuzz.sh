#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in their own build folder and runs all of them
# at once for a short fixed time each, every one starting from a copy of its
# seed corpus in tests/fuzz/corpus/<target>/ (the repository is never written).
# Fails on any crash, hang, memory blow-up or sanitizer report, naming the
# target; its log and the input that failed stay in the run folder.
#   FUZZ_SECONDS (default 10)   time each target fuzzes
#   FUZZ_BUILD_DIR (default build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/../.."

BUILD=${FUZZ_BUILD_DIR:-build/fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-10}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFUZZ=ON \
    -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF -DSANITIZE=OFF >/dev/null
cmake --build "$BUILD" --target fuzz_all -- -j8

runs="$BUILD/fuzz-runs"
rm -rf "$runs"
mkdir -p "$runs"
runs=$(cd "$runs" && pwd)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

# The targets are the sources that define the entry point (as tests/fuzz/CMakeLists.txt
# builds them), so a stale program in the build folder is never run.
names=()
for src in tests/fuzz/*.cpp; do
    grep -q LLVMFuzzerTestOneInput "$src" || continue
    name=$(basename "$src" .cpp)
    [[ -x "$BUILD/fuzz/fuzz_$name" ]] || { echo "fuzz: fuzz_$name was not built" >&2; exit 1; }
    names+=("$name")
done
if [[ ${#names[@]} -eq 0 ]]; then
    echo "fuzz: no targets in tests/fuzz" >&2
    exit 1
fi

pids=()
for name in "${names[@]}"; do
    exe="$(cd "$BUILD/fuzz" && pwd)/fuzz_$name"
    dir="$runs/$name"
    mkdir -p "$dir/corpus" "$dir/tmp"
    if [[ -d "tests/fuzz/corpus/$name" ]]; then
        cp -R "tests/fuzz/corpus/$name/." "$dir/corpus/"
        chmod -R u+w "$dir/corpus"
    fi
    # First every seed once and whole (the known reproducers are large), then
    # fuzzing from the copied corpus on inputs of at most 4 KiB, or longer than
    # the target's largest seed, so that mutations of a deeply nested seed keep
    # its depth instead of being cut below the readers' limits. -timeout: one
    # input running this long is a hang; the outer limit stops a fuzzer that
    # never ends on its own.
    (
        cd "$dir"
        export TMPDIR="$dir/tmp"
        limits=(-timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=2048 -artifact_prefix="$dir/")
        seeds=(corpus/*)
        maxLen=4096
        if [[ -e "${seeds[0]}" ]]; then
            timeout --kill-after=10 300 "$exe" "${limits[@]}" "${seeds[@]}" >"$dir/seeds.log" 2>&1 || exit 1
            largest=$(wc -c "${seeds[@]}" | awk '$2 != "total" && $1 > m { m = $1 } END { print m + 0 }')
            (( largest >= maxLen )) && maxLen=$((largest + 1024))
        fi
        timeout --kill-after=10 $((SECONDS_EACH + 120)) "$exe" "${limits[@]}" -max_len="$maxLen" \
            -max_total_time="$SECONDS_EACH" -print_final_stats=1 corpus >"$dir/fuzz.log" 2>&1
    ) &
    pids+=($!)
done


failed=()
for i in "${!names[@]}"; do
    name=${names[$i]}
    if ! wait "${pids[$i]}" || cat "$runs/$name"/*.log 2>/dev/null |
            grep -qE "runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer|ERROR: libFuzzer"; then
        failed+=("$name")
    fi
done

for name in "${names[@]}"; do
    runsDone=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$runs/$name/fuzz.log" 2>/dev/null | tail -1 | grep -oE "[0-9]+$" || echo "?")
    echo "fuzz: $name ran $runsDone inputs"
done

if [[ ${#failed[@]} -gt 0 ]]; then
    for name in "${failed[@]}"; do
        echo "== fuzz target $name FAILED (logs: $runs/$name/seeds.log, fuzz.log)" >&2
        # The seed that was running, then what went wrong.
        grep -h "^Running: " "$runs/$name/seeds.log" 2>/dev/null | tail -1 >&2 || true
        cat "$runs/$name"/*.log 2>/dev/null |
            grep -E "ERROR|runtime error|Test unit written|SUMMARY|ALARM|out-of-memory" | head -20 >&2 || true
    done
    echo "fuzz: failed: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: every target ran ${SECONDS_EACH} s without a crash, hang or sanitizer report"
