// SDL loaded by the layer itself: only a library with every function the
// layer calls is taken, and a failed load leaves the way open for another.
// Each case runs in a fresh process, since a load is never undone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dinput/SdlLibrary.h"

namespace {

struct LibraryCase {
    const char* name;
    std::vector<const char*> libraries;  // loaded in turn
    bool loads;                          // what the last load answers
};

class SdlLibraryTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(SdlLibraryTest, TakesOnlyALibraryWithEveryFunction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const LibraryCase& c = GetParam();
    EXPECT_EXIT(
        {
            bool loaded = false;
            for (const char* library : c.libraries) loaded = LoadSdl(library);
            // A table that loaded is usable.
            if (loaded && Sdl().NumJoysticks == nullptr) std::_Exit(3);
            std::_Exit(loaded ? 1 : 2);
        },
        ::testing::ExitedWithCode(c.loads ? 1 : 2), "");
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, SdlLibraryTest,
    ::testing::Values(LibraryCase{"Soname", {kSdlLibraryName}, true},
                      LibraryCase{"Missing", {"libsorvane-no-such-library.so.0"}, false},
                      LibraryCase{"LibraryWithoutSdl", {"libm.so.6"}, false},
                      LibraryCase{"AgainAfterAFailure", {"libm.so.6", kSdlLibraryName}, true},
                      LibraryCase{"KeptOnceLoaded", {kSdlLibraryName, "libm.so.6"}, true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
