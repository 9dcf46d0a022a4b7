#!/usr/bin/env bash
# Builds the physics engine and the table world with g++ and with clang++,
# each at the baseline (-O2), with fused multiply-add instructions allowed
# (-O2 -mfma) and for this machine at -O3 -march=native, always with the
# flags of cmake/deterministic-fp.flags that the CMake build uses for these
# targets; checks that no build's engine or table world holds a fused
# multiply-add instruction, plays the same 1,000 seeded shots with each of the
# six builds and compares the digests of the final worlds. Then runs the
# table's physical checks in the optimised g++ build, where the random-shot
# check plays its full 10,000 shots (the sanitizer build of the test suite
# plays fewer).
set -euo pipefail
cd "$(dirname "$0")/../.."

engine=(src/platform/physics/*.cpp src/billiard/world/*.cpp src/billiard/world/ball/*.cpp
        src/billiard/other/PoolConfig.cpp src/utils/MoreMath.cpp src/utils/Rotation.cpp src/Log.cpp)
# The drawing half of the table world needs the display list and the asset
# manager; the engine checks build without them.
drawing='/(WorldDrawing|TableGraphic|BallAnimator|BallDrawings|BallGraphic|BallGraphicLowQ|BallShadow|Roller3D|BallRoller[A-Za-z]*|BallShaderStuff)\.cpp$'
mapfile -t engine < <(printf '%s\n' "${engine[@]}" | grep -Ev "$drawing")
common=(-std=c++20 -DNDEBUG -Isrc -Itests -Itests/billiard/world)
out=build/physics-determinism
jobs=8

fpFlags() {  # the line of cmake/deterministic-fp.flags for a compiler id
    sed -n "s/^$1 //p" cmake/deterministic-fp.flags
}

running=0
spawn() {  # runs a command in the background, at most $jobs at a time
    if ((running >= jobs)); then
        wait -n
        running=$((running - 1))
    fi
    "$@" &
    running=$((running + 1))
}

compileAll() {  # compiler, directory, flags..., -- sources...
    local cxx=$1 dir=$2
    shift 2
    local flags=()
    while [[ $1 != -- ]]; do flags+=("$1"); shift; done
    shift
    rm -rf "$dir"
    mkdir -p "$dir"
    for src in "$@"; do
        spawn "$cxx" "${common[@]}" "${flags[@]}" -c "$src" -o "$dir/$(echo "$src" | tr '/' '_').o"
    done
}

declare -A variants=([baseline]="-O2" [fma]="-O2 -mfma" [native]="-O3 -march=native")
builds=()
for cxx in g++ clang++; do
    id=GNU
    [[ $cxx == clang++ ]] && id=Clang
    read -r -a det <<<"$(fpFlags $id)"
    for v in baseline fma native; do
        read -r -a extra <<<"${variants[$v]}"
        dir=$out/$cxx-$v
        compileAll "$cxx" "$dir" "${extra[@]}" "${det[@]}" -- "${engine[@]}" tests/billiard/world/digest/physics_digest.cpp
        builds+=("$cxx:$v")
    done
done
while ((running > 0)); do
    wait -n
    running=$((running - 1))
done

# The flags must keep fused multiply-adds out of the code whatever the target
# allows; the digests below show it on the shots played, this on all the code.
fused=$(for b in "${builds[@]}"; do
            objdump -d --no-show-raw-insn "$out/${b%%:*}-${b#*:}"/src_*.o |
                grep -E -c '\bv?f(n)?m(add|sub|addsub|subadd)[0-9]*[ps][sd]\b' || true
        done | awk '{ n += $1 } END { print n + 0 }')
if ((fused != 0)); then
    echo "physics determinism: $fused fused multiply-add instructions in the engine and table world" >&2
    exit 1
fi

first=""
status=0
for b in "${builds[@]}"; do
    cxx=${b%%:*} v=${b#*:}
    dir=$out/$cxx-$v
    "$cxx" "$dir"/*.o -o "$dir/physics_digest"
    result=$("$dir/physics_digest" 1000)
    printf '%-8s %-9s %s\n' "$cxx" "$v" "$result"
    if [[ -z $first ]]; then
        first=$result
    elif [[ $result != "$first" ]]; then
        status=1
    fi
done
if ((status != 0)); then
    echo "physics determinism: the builds disagree" >&2
    exit 1
fi
echo "physics determinism: all builds agree"

read -r -a det <<<"$(fpFlags GNU)"
compileAll g++ "$out/checks" -O2 "${det[@]}" -- "${engine[@]}" tests/billiard/world/Physics_test.cpp
while ((running > 0)); do
    wait -n
    running=$((running - 1))
done
g++ "$out/checks"/*.o -lgtest -lgtest_main -pthread -o "$out/checks/physics_checks"
"$out/checks/physics_checks" --gtest_brief=1
