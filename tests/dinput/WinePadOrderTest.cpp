// The order of Wine's DirectInput: the key of each pad's HID interface, by
// ids, gamepad or not, product version and GUID, and SDL's index as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/dinput/WinePadOrder.h"

namespace {

// SDL's GUIDs of two virtual pads with the ids 1209:0040, named "Twin_a" and
// "Twin_b": the names' checksums (7d86, 3d87) put the second first.
constexpr std::uint8_t kTwinA[16] = {0xff, 0x00, 0x7d, 0x86, 0x09, 0x12, 0x00, 0x00,
                                     0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x76, 0x00};
constexpr std::uint8_t kTwinB[16] = {0xff, 0x00, 0x3d, 0x87, 0x09, 0x12, 0x00, 0x00,
                                     0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x76, 0x00};

WinePadOrderFacts Pad(std::uint16_t vendor, std::uint16_t product, bool gamepad = false,
                      const std::uint8_t (&guid)[16] = kTwinA, int sdl_index = 0,
                      std::uint16_t version = 0) {
    WinePadOrderFacts pad;
    pad.vendor = vendor;
    pad.product = product;
    pad.gamepad = gamepad;
    pad.version = version;
    std::copy(std::begin(guid), std::end(guid), std::begin(pad.guid));
    pad.sdl_index = sdl_index;
    return pad;
}

struct OrderCase {
    const char* name;
    WinePadOrderFacts first;  // offered before
    WinePadOrderFacts second;
};

std::ostream& operator<<(std::ostream& out, const OrderCase& c) { return out << c.name; }

class WinePadOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(WinePadOrderTest, FirstIsOfferedBeforeSecond) {
    const std::string first = WinePadOrderKey(GetParam().first);
    const std::string second = WinePadOrderKey(GetParam().second);
    EXPECT_LT(first, second);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, WinePadOrderTest,
    ::testing::Values(
        OrderCase{"LowerVendor", Pad(0x045e, 0x028e, true, kTwinB, 3), Pad(0x1209, 0x0001)},
        OrderCase{"LowerProduct", Pad(0x1209, 0x0011, true), Pad(0x1209, 0x0030)},
        OrderCase{"HexDigitsBeforeLetters", Pad(0x1209, 0x0009), Pad(0x1209, 0x000a)},
        OrderCase{"PlainBeforeGamepadOfSameIds", Pad(0x1209, 0x0030, false, kTwinB, 5),
                  Pad(0x1209, 0x0030, true, kTwinA, 0)},
        OrderCase{"SameIdsByGuidNotByPlugging", Pad(0x1209, 0x0040, false, kTwinB, 1),
                  Pad(0x1209, 0x0040, false, kTwinA, 0)},
        OrderCase{"SameGuidBySdlIndex", Pad(0x1209, 0x0040, false, kTwinA, 0),
                  Pad(0x1209, 0x0040, false, kTwinA, 2)},
        OrderCase{"SdlIndexAsText", Pad(0x1209, 0x0040, false, kTwinA, 10),
                  Pad(0x1209, 0x0040, false, kTwinA, 9)},
        OrderCase{"VersionBeforeGuid", Pad(0x1209, 0x0040, false, kTwinA, 0, 0x0100),
                  Pad(0x1209, 0x0040, false, kTwinB, 0, 0x0200)},
        OrderCase{"VersionAsText", Pad(0x1209, 0x0040, false, kTwinA, 0, 10),
                  Pad(0x1209, 0x0040, false, kTwinA, 0, 9)}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WinePadOrderKeyTest, SpellsTheInterfacesKeyInLowerCase) {
    EXPECT_EQ(WinePadOrderKey(Pad(0x1209, 0x00AB, false, kTwinA, 3, 0x0110)),
              "hid#vid_1209&pid_00ab#272&ff007d86091200004000000000007600.3");
    EXPECT_EQ(WinePadOrderKey(Pad(0xFFFF, 0xFFFF, true, kTwinB, 63)),
              "hid#vid_ffff&pid_ffff&ig_00#0&ff003d87091200004000000000007600.63");
}

}  // namespace
