#!/usr/bin/env bash
# Builds the physics engine and the table world with g++ and with clang++
# (optimised, no fused multiply-add, no fast-math), plays the same 1,000
# seeded shots with each and compares the digests of the final worlds. Then
# runs the table's physical checks in the optimised g++ build, where the
# random-shot check plays its full 10,000 shots (the sanitizer build of the
# test suite plays fewer).
set -euo pipefail
cd "$(dirname "$0")/../.."

engine=(src/platform/physics/*.cpp src/billiard/world/*.cpp src/billiard/world/ball/*.cpp
        src/billiard/other/PoolConfig.cpp src/utils/MoreMath.cpp src/utils/Rotation.cpp src/Log.cpp)
# The drawing half of the table world needs the display list and the asset
# manager; the engine checks build without them.
drawing='/(WorldDrawing|TableGraphic|BallAnimator|BallDrawings|BallGraphic|BallGraphicLowQ|BallShadow|Roller3D|BallRoller[A-Za-z]*|BallShaderStuff)\.cpp$'
mapfile -t engine < <(printf '%s\n' "${engine[@]}" | grep -Ev "$drawing")
flags=(-std=c++20 -O2 -ffp-contract=off -fno-fast-math -DNDEBUG -Isrc -Itests -Itests/billiard/world)

build() {  # compiler, output directory, program name, extra sources...
    local cxx=$1 out=$2 name=$3
    shift 3
    mkdir -p "$out"
    local objs=() pids=()
    for src in "${engine[@]}" "$@"; do
        local obj="$out/$(echo "$src" | tr '/' '_').o"
        objs+=("$obj")
        "$cxx" "${flags[@]}" -c "$src" -o "$obj" &
        pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p"; done
    "$cxx" "${objs[@]}" "${LIBS[@]}" -o "$out/$name"
}

LIBS=()
build g++ build/physics/digest-gcc physics_digest tests/billiard/world/digest/physics_digest.cpp
build clang++ build/physics-clang physics_digest tests/billiard/world/digest/physics_digest.cpp
gcc_out=$(build/physics/digest-gcc/physics_digest 1000)
clang_out=$(build/physics-clang/physics_digest 1000)
echo "g++:     $gcc_out"
echo "clang++: $clang_out"
if [[ "$gcc_out" != "$clang_out" ]]; then
    echo "physics determinism: the g++ and clang++ builds disagree" >&2
    exit 1
fi
echo "physics determinism: g++ and clang++ agree"

LIBS=(-lgtest -lgtest_main -pthread)
build g++ build/physics/checks-gcc physics_checks tests/billiard/world/Physics_test.cpp
build/physics/checks-gcc/physics_checks --gtest_brief=1
