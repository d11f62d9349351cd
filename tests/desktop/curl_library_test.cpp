// libcurl as the board client loads it: every function found in the real
// library, and a library that is not there, or is not libcurl, a fault that
// says why instead of a crash.
#include <gtest/gtest.h>

#ifdef TYVOK_WITH_CURL
#include "desktop/curl_library.h"

namespace {

TEST(CurlLibraryTest, TheGamesLibcurlHasEveryFunctionTheClientCalls) {
    const CurlLibrary curl(kLibcurlName);
    ASSERT_TRUE(curl.bLoaded()) << curl.fault();
#define TYVOK_EXPECT_FOUND(name) EXPECT_NE(curl.name, nullptr) << #name;
    TYVOK_CURL_FUNCTIONS(TYVOK_EXPECT_FOUND)
#undef TYVOK_EXPECT_FOUND
    EXPECT_NE(std::string(curl.easy_strerror(CURLE_OK)), "");
}

TEST(CurlLibraryTest, AFaultSaysWhatIsMissing) {
    const struct {
        const char* pLibrary;
        const char* pNamed;  // in the fault
    } kCases[] = {
        {"libtyvok-not-there.so.4", "libtyvok-not-there.so.4"},
        {"libc.so.6", "curl_global_init"},  // a library, but not libcurl
    };
    for (const auto& c : kCases) {
        const CurlLibrary curl(c.pLibrary);
        EXPECT_FALSE(curl.bLoaded()) << c.pLibrary;
        EXPECT_NE(curl.fault().find(c.pNamed), std::string::npos) << c.pLibrary << ": " << curl.fault();
    }
}

}  // namespace
#endif
