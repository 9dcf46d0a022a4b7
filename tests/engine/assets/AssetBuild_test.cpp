// The asset build refuses to finish while a picture the game asks for is not
// packaged, and names it; every texture name the code asks for by a literal
// is in the manifest.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const fs::path kProject = fs::path(TEST_SOURCE_DIR).parent_path();
// The build folder is found from the client program's path, which takes the client to lie directly
// in it.
const fs::path kBuild = fs::path(CLIENT_BINARY).parent_path();

std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Asset names the manifest provides: file stems and atlas sub-texture names
// (ranges expanded by the build itself, so this reads the packaged result).
std::set<std::string> packagedNames() {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(POCKETLINE_PACKAGED_DIR)) {
        if (!e.is_regular_file()) continue;
        const fs::path& p = e.path();
        if (p.extension() == ".json") {
            const std::string text = readAll(p);
            // Takes the value of every "name" key by pattern instead of parsing the JSON, so names
            // from a data file would be counted as well.
            std::regex name(R"re("name"\s*:\s*"([^"]+)")re");
            // The matches point into text, so it has to stay alive and unchanged for the whole
            // loop.
            for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) names.insert((*it)[1]);
        } else {
            // The stem drops the folder and the last extension, which matches how the asset
            // manager names its textures.
            names.insert(p.stem().string());
        }
    }
    return names;
}
} // namespace

TEST(AssetBuild, AMissingPictureFailsTheBuildNamingIt) {
    const fs::path dir = fs::temp_directory_path() / ("pl-asset-build-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner block closes the stream, so the manifest is complete on disk before the build
        // script reads it.
        std::ofstream m(dir / "manifest.txt");
        m << readAll(kProject / "tools/assets/manifest.txt");
        // Three kinds of missing entry: a plain path, a brace list that stands for two files, and
        // an atlas name one past the last ball, 15.
        m << "assets/ui/never-drawn.png\n";
        m << "assets-{en,farsi}/also-never.png\n";
        m << "assets/ball-diffuse/ball-diffuse.json : ball-diffuse-16\n";
    }
    // The build's own check, run over this build's packaged folder.
    const std::string cmd = "python3 -B '" + (kProject / "tools/assets/build.py").string() +
                            "' --check-only --packaged '" + std::string(POCKETLINE_PACKAGED_DIR) + "' --work '" +
                            (dir / "work").string() + "' --art '" + (kProject / "assets/art").string() +
                            "' --manifest '" + (dir / "manifest.txt").string() + "' --packer '" +
                            (kBuild / "assets/asset_pack").string() + "' --table '" + (dir / "table.cpp").string() +
                            "' 2>'" + (dir / "err.txt").string() + "'";
    // The shell sends only the script's error output to err.txt, so the missing names must be
    // reported there.
    const int rc = std::system(cmd.c_str());
    const std::string err = readAll(dir / "err.txt");
    EXPECT_NE(rc, 0);
    for (const char* missing : {"assets/ui/never-drawn.png", "assets-en/also-never.png", "assets-farsi/also-never.png",
                                "ball-diffuse-16"})
        EXPECT_NE(err.find(missing), std::string::npos) << missing << "\n" << err;
    // This picture is packaged; naming it would mean that the report lists more than what is
    // missing.
    EXPECT_EQ(err.find("assets/ui/glow.png"), std::string::npos) << err;
    // A failed check must not leave a size table behind.
    EXPECT_FALSE(fs::exists(dir / "table.cpp"));
    // The manifest as it is passes.
    fs::copy_file(kProject / "tools/assets/manifest.txt", dir / "manifest.txt", fs::copy_options::overwrite_existing);
    // The same command again: its manifest path now holds the unchanged copy, and the shell
    // empties err.txt first.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << readAll(dir / "err.txt");
    fs::remove_all(dir);
}

TEST(AssetBuild, EveryTextureNameTheCodeAsksForIsPackaged) {
    const std::set<std::string> names = packagedNames();
    // Two known names prove that the scan found pictures before anything is compared with it.
    ASSERT_TRUE(names.count("NoTextureTexture"));
    ASSERT_TRUE(names.count("table_green"));
    // Group 2 is the name. Only a call whose first argument starts with a literal matches; a name
    // held in a variable is not seen, and a literal that begins a longer expression is taken as
    // the full name. White space may include a line break, as each file is searched as one text.
    std::regex call(R"re((generateImage|getNonNullableTexture|getTexture)\(\s*"([^"]+)")re");
    std::vector<std::string> missing;
    for (const auto& e : fs::recursive_directory_iterator(kProject / "src")) {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
        const std::string text = readAll(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
            if (!names.count((*it)[2])) missing.push_back(e.path().filename().string() + ": " + std::string((*it)[2]));
    }
    // Misses are collected first, so one run reports all of them with their source files.
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}
