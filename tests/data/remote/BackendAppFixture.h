/*
 * Does the set-up and clean-up for tests that run the whole application object. App, ServerUtils
 * and the storage folder setting are process-wide, so they are reset around each test. A test
 * feeds answers in through the transport and then reads the popups, the screens, the quit count or
 * the stored files.
 */
#pragma once
// A fresh application object over a private storage folder, with recording
// popups and screens and a back-end client over a scripted transport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "App.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerUtils.h"
#include "platform/runtime/AppFolders.h"

class BackendAppTest : public testing::Test {
protected:
    void SetUp() override {
        App::destroyInstance();
        ServerUtils::reset();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised suites and tests have slashes in their names, which would turn the folder
        // name into nested paths.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes running side by side out of each other's folders.
        dir = std::filesystem::temp_directory_path() / ("pl-backend-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        previous = platform::AppFolders::storageDir();
        // Must come before App::_I_() creates the instance, so that the application starts on the
        // empty folder.
        platform::AppFolders::setStorageDir(dir);
        App& app = App::_I_();
        app.popups = popups;
        app.screens = screens;
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
        app.setQuitFunction([this] { ++quits; });
    }
    void TearDown() override {
        // The application goes first, while its folder still exists and is still the configured
        // one.
        App::destroyInstance();
        ServerUtils::reset();
        platform::AppFolders::setStorageDir(previous);
        std::filesystem::remove_all(dir);
    }

    // Every file of the storage folder with its bytes.
    std::map<std::string, std::string> storedFiles() const {
        std::map<std::string, std::string> files;
        // Does not descend into subfolders.
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            files[e.path().filename().string()] = s.str();
        }
        return files;
    }

    std::filesystem::path dir, previous;
    std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
    std::shared_ptr<RecordingScreens> screens = std::make_shared<RecordingScreens>();
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    int quits = 0;
};
