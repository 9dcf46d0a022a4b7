#pragma once
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"

// Window tests run under Xvfb in scripts/test; without a display they skip.
#define SKIP_WITHOUT_DISPLAY()                                                  \
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs Xvfb)"

// A window of the given size whose frames run as fast as the test steps them.
inline platform::RuntimeOptions testWindowOptions(int width, int height) {
    platform::RuntimeOptions o;
    o.width = width;
    o.height = height;
    o.paced = false;
    return o;
}
