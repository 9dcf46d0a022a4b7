/*
 * Prepares the folder and its id file first and redirects the platform's storage, identity and
 * links last, so a failed apply leaves those settings untouched.
 */
#include "TestProfile.h"

#include <fstream>
#include <random>
#include <system_error>

#include "platform/runtime/AppFolders.h"
#include "platform/runtime/DeviceIdentity.h"
#include "platform/runtime/Links.h"

bool TestProfile::apply(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot use the test profile folder " + dir.string();
        return false;
    }
    const auto idPath = dir / MACHINE_ID_FILE;
    if (!std::filesystem::exists(idPath)) {
        std::random_device rd;
        static const char* hex = "0123456789abcdef";
        std::string id;
        // Each draw modulo 16 picks one digit, so a draw of 27 gives index 11 and appends "b".
        for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
        std::ofstream out(idPath, std::ios::trunc);
        out << id << "\n";
        if (!out) {
            error = "cannot write " + idPath.string();
            return false;
        }
    }
    platform::AppFolders::setStorageDir(dir);
    platform::DeviceIdentity::setMachineIdPath(idPath);
    const auto links = dir / LINKS_FILE;
    // The lambda holds its own copy of the path because it outlives this call, and append mode
    // keeps links from earlier runs.
    platform::setLinkRecorder([links](const std::string& url) {
        std::ofstream out(links, std::ios::app);
        out << url << "\n";
    });
    return true;
}
