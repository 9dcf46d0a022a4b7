// Prints a digest of the table world after each of 1,000 seeded shots, so
// that builds by different compilers can be compared bit for bit
// (tests/scripts/physics_determinism.sh).
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "../TableScene.h"

int main(int argc, char** argv) {
    const int shots = argc > 1 ? std::atoi(argv[1]) : 1000;
    tablescene::Scene s;
    tablescene::ShotSequence seq(s, 1000003);
    uint64_t h = tablescene::digest(s.world);
    for (int i = 0; i < shots; ++i) {
        seq.play([] {});
        h = tablescene::digest(s.world, h);
    }
    std::printf("shots %d racks %d pocketings %d digest %016" PRIx64 "\n", seq.shots, seq.racks, seq.pocketings, h);
    return 0;
}
