#pragma once
#include <filesystem>
#include <string>
#include <system_error>

namespace testdirs {

// The folder this test process made for itself at start (fresh, unique to the
// process, removed at exit). It is also the storage folder the process starts
// with, and the data folder of any client the test starts.
const std::filesystem::path& processDir();

// A new, empty folder inside processDir() for one test's files.
std::filesystem::path fresh(const std::string& name);

#ifdef TEST_OUTPUT_DIR
// Copies a file a test made (a screenshot) into the build's artefact folder
// for people to look at; tests never read from there.
inline void keepArtefact(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(TEST_OUTPUT_DIR, ec);
    std::filesystem::copy_file(file, std::filesystem::path(TEST_OUTPUT_DIR) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing, ec);
}
#endif

} // namespace testdirs
