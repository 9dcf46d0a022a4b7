/*
 * Checks how the client chooses its back-end address. A candidate from the command line or the
 * environment must pass the loopback check before base() returns it, and ServerDataController
 * builds its API root on that result. The override and the environment variable belong to the
 * whole process, so the fixture clears both before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/remote/BackendAddress.h"
#include "data/remote/ServerDataController.h"
#include "global/URLs.h"

namespace {

class BackendAddressTest : public testing::Test {
protected:
    void SetUp() override {
        std::string e;
        BackendAddress::setOverride("", e);
        ::unsetenv(BackendAddress::ENV);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(BackendAddressTest, OnlyLoopbackAddressesAreTaken) {
    const struct {
        const char* given;
        const char* normal;  // null: refused
    } cases[] = {
        {"http://127.0.0.1:8180/", "http://127.0.0.1:8180/"},
        {"http://127.0.0.1:8180", "http://127.0.0.1:8180/"},
        {"HTTP://LOCALHOST:9", "http://localhost:9/"},
        {"https://127.3.4.5/", "https://127.3.4.5/"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"http://10.0.0.1:8180/", nullptr},
        {"http://example.test/", nullptr},
        {"http://127.0.0.1.example.test/", nullptr},
        {"http://user@127.0.0.1/", nullptr},
        {"http://127.0.0.1:8180/api", nullptr},
        {"http://127.0.0.1:8180/?x", nullptr},
        {"http://127.0.0.1:abc/", nullptr},
        {"ftp://127.0.0.1/", nullptr},
        {"127.0.0.1:8180", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        auto n = BackendAddress::normaliseLoopback(c.given);
        if (c.normal) {
            EXPECT_EQ(n, std::string(c.normal)) << c.given;
        } else {
            EXPECT_FALSE(n) << c.given;
        }
    }
}

TEST_F(BackendAddressTest, TheFlagThenTheEnvironmentThenTheBuildTypeDecide) {
    ASSERT_TRUE(BackendAddress::loopbackAllowed()) << "tests are debug builds";
    EXPECT_EQ(BackendAddress::base(), URLs::URL_API_BASE());
    ::setenv(BackendAddress::ENV, "http://127.0.0.1:5555", 1);
    EXPECT_EQ(BackendAddress::base(), "http://127.0.0.1:5555/");
    ::setenv(BackendAddress::ENV, "http://203.0.113.9:5555/", 1);
    EXPECT_EQ(BackendAddress::base(), URLs::URL_API_BASE()) << "a remote address in the environment is ignored";

    std::string error;
    // Other arguments, here --frames 3, are passed over without an error.
    EXPECT_TRUE(BackendAddress::applyArguments({"--frames", "3", "--backend", "http://localhost:7000"}, error));
    EXPECT_EQ(BackendAddress::base(), "http://localhost:7000/");
    EXPECT_FALSE(BackendAddress::applyArguments({"--backend", "https://backend.example.test/"}, error));
    EXPECT_FALSE(error.empty());
    // The flag as last argument has no value to take, which counts as a failure too.
    EXPECT_FALSE(BackendAddress::applyArguments({"--backend"}, error));
    EXPECT_EQ(BackendAddress::base(), "http://localhost:7000/") << "a refused address keeps the one before";

    ServerDataController api;
    EXPECT_EQ(api.url_Api(), "http://localhost:7000/api");
}

TEST_F(BackendAddressTest, OriginsAreSchemeHostAndPort) {
    // The path goes and the port stays as written: :443 is kept although it is the https default,
    // and the second address gains no :80.
    EXPECT_EQ(BackendAddress::originOf("HTTPS://Backend.Test:443/api/x"), "https://backend.test:443");
    EXPECT_EQ(BackendAddress::originOf("http://127.0.0.1/api"), "http://127.0.0.1");
    EXPECT_FALSE(BackendAddress::originOf("no scheme"));
}

} // namespace
