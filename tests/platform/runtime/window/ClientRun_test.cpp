// Runs the client binary in a real window (under Xvfb in scripts/test) and
// checks that it quits after the asked frames and writes a PNG of its size.
#include <gtest/gtest.h>

#include "support/TestDirs.h"
#include "support/TestWindow.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Width and height from a PNG's IHDR chunk.
bool pngSize(const std::string& path, unsigned& w, unsigned& h) {
    std::ifstream f(path, std::ios::binary);
    unsigned char b[24] = {};
    if (!f.read(reinterpret_cast<char*>(b), 24)) return false;
    if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}
} // namespace

TEST(ClientRun, QuitsAfterFramesAndWritesScreenshotOfWindowSize) {
    SKIP_WITHOUT_DISPLAY();
    // Written in the test's own folder, so only this run's picture is read; kept as an artefact.
    const std::string out = (testdirs::fresh("client-run") / "client-120-frames.png").string();
    const std::string cmd = std::string("\"") + CLIENT_BINARY + "\" --frames 120 --screenshot \"" + out + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    unsigned w = 0, h = 0;
    ASSERT_TRUE(pngSize(out, w, h));
    testdirs::keepArtefact(out);
    EXPECT_EQ(w, 960u);
    EXPECT_EQ(h, 540u);
}

TEST(ClientRun, RejectsMalformedOptions) {
    const std::string cmd = std::string("\"") + CLIENT_BINARY + "\" --frames many --headless 2>/dev/null";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
}
