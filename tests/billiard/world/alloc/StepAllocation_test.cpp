// This binary replaces the global allocation functions to count them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../TableScene.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(StepAllocation, NoFrameOfAShotAllocatesAfterTheFirstShots) {
    tablescene::Scene s;
    tablescene::ShotSequence seq(s, 5);
    for (int i = 0; i < 30; ++i) seq.play([] {});  // warm-up: pools grow to the scene's size
    long before = 0, inFrames = 0;
    int frames = 0;
    for (int i = 0; i < 200; ++i) {
        before = g_allocations.load();
        seq.play([&] {
            ++frames;
            inFrames += g_allocations.load() - before;
            before = g_allocations.load();
        });
    }
    EXPECT_GT(frames, 1000);
    EXPECT_EQ(inFrames, 0);
    // the counter works
    const long c = g_allocations.load();
    void* p = ::operator new(16);  // a direct call, which the compiler may not drop
    ::operator delete(p);
    EXPECT_EQ(g_allocations.load(), c + 1);
}
