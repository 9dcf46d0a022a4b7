#!/usr/bin/env bash
# Builds the physics engine and the table world with g++ and with clang++
# (optimised, no fused multiply-add, no fast-math), plays the same 1,000
# seeded shots with each and compares the digests of the final worlds.
set -euo pipefail
cd "$(dirname "$0")/../.."

sources=(src/platform/physics/*.cpp src/billiard/world/*.cpp src/billiard/world/ball/*.cpp
         src/billiard/other/PoolConfig.cpp src/utils/MoreMath.cpp src/utils/Rotation.cpp src/Log.cpp
         tests/billiard/world/digest/physics_digest.cpp)
flags=(-std=c++20 -O2 -ffp-contract=off -fno-fast-math -Isrc -Itests/billiard/world)

build() {  # compiler, output directory
    local cxx=$1 out=$2
    mkdir -p "$out"
    local objs=()
    for src in "${sources[@]}"; do
        local obj="$out/$(echo "$src" | tr '/' '_').o"
        objs+=("$obj")
        "$cxx" "${flags[@]}" -c "$src" -o "$obj" &
    done
    wait
    "$cxx" "${objs[@]}" -o "$out/physics_digest"
}

build g++ build/physics/digest-gcc
build clang++ build/physics-clang
gcc_out=$(build/physics/digest-gcc/physics_digest 1000)
clang_out=$(build/physics-clang/physics_digest 1000)
echo "g++:     $gcc_out"
echo "clang++: $clang_out"
if [[ "$gcc_out" != "$clang_out" ]]; then
    echo "physics determinism: the g++ and clang++ builds disagree" >&2
    exit 1
fi
echo "physics determinism: g++ and clang++ agree"
