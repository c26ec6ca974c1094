// The player's Wine prefix: where it is found, how its system.reg is read
// (as bytes, bounded, never written), and what "Map Controllers" = 0 does to
// the numbers of a game controller through the real SDL backend.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/dinput/WinePrefix.h"
#include "platform/dinput/WinebusOptions.h"
#include "tests/dinput/VirtualPads.h"
#include "tests/dinput/WineEnvironment.h"

namespace {

const std::string kMapOff = "\"Map Controllers\"=dword:00000000";
const std::string kMapOn = "\"Map Controllers\"=dword:00000001";

// --- finding the prefix ---------------------------------------------------------

struct FindCase {
    const char* name;
    std::vector<const char*> prefixes;  // folders made prefixes (drive_c + system.reg)
    std::vector<const char*> folders;   // other folders made
    const char* game;                   // the game folder
    std::optional<const char*> wineprefix;
    std::optional<const char*> home;
    const char* want;  // "" for none; "$T/..." is inside the temporary folder
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindPrefixTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindPrefixTest, FindsTheNearestPrefix) {
    const FindCase& c = GetParam();
    TempFolder temp;
    for (const char* prefix : c.prefixes) temp.MakePrefix(prefix, SystemRegWithBusValue(kMapOn));
    for (const char* folder : c.folders) temp.MakeFolder(folder);
    const std::string game = temp.MakeFolder(c.game);
    auto expand = [&temp](const char* text) {
        std::string value = text;
        if (value.rfind("$T", 0) == 0) value = temp.Path() + value.substr(2);
        return value;
    };
    std::optional<std::string> wineprefix, home;
    if (c.wineprefix) wineprefix = expand(*c.wineprefix);
    if (c.home) home = expand(*c.home);
    EXPECT_EQ(FindWinePrefix({game}, wineprefix ? wineprefix->c_str() : nullptr,
                             home ? home->c_str() : nullptr)
                  .path,
              expand(c.want));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FindPrefixTest,
    ::testing::Values(
        FindCase{"GameFolderItself", {"pfx"}, {}, "pfx", "$T/other", "$T/home", "$T/pfx"},
        FindCase{
            "Ancestor", {"pfx"}, {}, "pfx/drive_c/Games/Sorvane", "$T/other", "$T/home", "$T/pfx"},
        FindCase{"NearestOfTwoAncestors",
                 {"outer", "outer/drive_c/inner"},
                 {},
                 "outer/drive_c/inner/drive_c/game",
                 std::nullopt,
                 std::nullopt,
                 "$T/outer/drive_c/inner"},
        // A drive_c without system.reg beside it is no prefix.
        FindCase{"FolderWithoutSystemReg",
                 {},
                 {"half/drive_c"},
                 "half/drive_c/game",
                 "$T/variable",
                 "$T/home",
                 "$T/variable"},
        FindCase{"VariableWhenNoAncestor", {}, {}, "game", "$T/variable", "$T/home", "$T/variable"},
        FindCase{"HomeWhenNoVariable", {}, {}, "game", std::nullopt, "$T/home", "$T/home/.wine"},
        FindCase{"HomeWhenVariableEmpty", {}, {}, "game", "", "$T/home", "$T/home/.wine"},
        FindCase{"NoneAtAll", {}, {}, "game", std::nullopt, std::nullopt, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- reading system.reg ---------------------------------------------------------

struct RegistryCase {
    const char* name;
    std::string text;
    bool maps;
};
void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.name; }

class RegistryTest : public ::testing::TestWithParam<RegistryCase> {};

TEST_P(RegistryTest, OnlyADwordZeroInTheBusKeyTurnsMappingOff) {
    EXPECT_EQ(RegistryWinebusOptions(GetParam().text).map_controllers, GetParam().maps);
}

// A registry whose bus key holds `value_line` after a line longer than the
// read buffer (a long string value, as programs store in a prefix).
std::string AfterALongLine(const std::string& value_line) {
    return "WINE REGISTRY Version 2\n[Software\\\\Big] 1\n\"Blob\"=\"" +
           std::string(kRegistryReadBytes + 5000, 'a') + "\"\n" +
           "[System\\\\CurrentControlSet\\\\Services\\\\winebus] 1\n" + value_line + "\n";
}

// kMapOff followed by blanks up to a line of `length` bytes before its end.
std::string MapOffPaddedTo(std::size_t length) {
    return kMapOff + std::string(length - kMapOff.size(), ' ');
}

std::string WithCrLf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RegistryTest,
    ::testing::Values(
        RegistryCase{"ValueZero", SystemRegWithBusValue(kMapOff), false},
        RegistryCase{"ValueOne", SystemRegWithBusValue(kMapOn), true},
        RegistryCase{"ValueAbsent", SystemRegWithBusValue("\"Other\"=dword:00000000"), true},
        RegistryCase{"ShortZero", SystemRegWithBusValue("\"map controllers\"=dword:0"), false},
        RegistryCase{"CrLfLines", WithCrLf(SystemRegWithBusValue(kMapOff)), false},
        RegistryCase{"StringValue", SystemRegWithBusValue("\"Map Controllers\"=\"0\""), true},
        // Wine reads a dword's digits as C's strtoul does.
        RegistryCase{"HexPrefixedDword", SystemRegWithBusValue("\"Map Controllers\"=dword:0x0"),
                     false},
        RegistryCase{"NineDigits", SystemRegWithBusValue("\"Map Controllers\"=dword:000000000"),
                     false},
        // The same value under another key does not count.
        RegistryCase{"OtherKeyOnly",
                     "WINE REGISTRY Version 2\n"
                     "[System\\\\CurrentControlSet\\\\Services\\\\winexinput] 1\n" +
                         kMapOff + "\n",
                     true},
        RegistryCase{"LastValueCounts",
                     SystemRegWithBusValue(kMapOff) +
                         "[System\\\\CurrentControlSet\\\\Services\\\\winebus] 2\n" + kMapOn + "\n",
                     true},
        RegistryCase{"NotARegistryFile",
                     "[System\\\\CurrentControlSet\\\\Services\\\\winebus]\n" + kMapOff + "\n",
                     true},
        RegistryCase{"Empty", "", true},
        RegistryCase{"CutInTheKeyName",
                     "WINE REGISTRY Version 2\n[System\\\\CurrentControlSet\\\\Serv", true},
        RegistryCase{"NulBytes", std::string("WINE REGISTRY Version 2\n\0\0[", 28) + "\n", true},
        // Lines longer than the read buffer are read whole.
        RegistryCase{"AfterALongLine", AfterALongLine(kMapOff), false},
        RegistryCase{"ValueWithALongBlankTail",
                     AfterALongLine(MapOffPaddedTo(kRegistryReadBytes + 9)), false},
        RegistryCase{"ValueWithJunkAfterALongBlankTail",
                     AfterALongLine(MapOffPaddedTo(kRegistryReadBytes + 9) + "x"), false},
        // The '\r' of a CR LF line that fills the buffer exactly is still its end.
        RegistryCase{"CrLfRightAtTheBufferEnd",
                     AfterALongLine(MapOffPaddedTo(kRegistryReadBytes - 1) + "\r"), false},
        RegistryCase{
            "LongKeyLineOfTheBus",
            "WINE REGISTRY Version 2\n[System\\\\CurrentControlSet\\\\Services\\\\winebus] " +
                std::string(kRegistryReadBytes, '1') + "\n" + kMapOff + "\n",
            false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The file itself: read only when it is a whole regular file within bounds.
class PrefixFileTest : public ::testing::Test {
protected:
    TempFolder temp_;
};

TEST_F(PrefixFileTest, MissingPrefixOrFileKeepsTheDefault) {
    EXPECT_TRUE(PrefixWinebusOptions("").map_controllers);
    EXPECT_TRUE(PrefixWinebusOptions(temp_.Path() + "/nothing-here").map_controllers);
    EXPECT_TRUE(PrefixWinebusOptions(temp_.MakeFolder("no-reg")).map_controllers);
    EXPECT_FALSE(PrefixWinebusOptions(temp_.MakePrefix("pfx", SystemRegWithBusValue(kMapOff)))
                     .map_controllers);
}

TEST_F(PrefixFileTest, FileIsOnlyRead) {
    const std::string prefix = temp_.MakePrefix("pfx", SystemRegWithBusValue(kMapOff));
    const std::string file = prefix + "/system.reg";
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_FALSE(PrefixWinebusOptions(prefix).map_controllers);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_size, before.st_size);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(prefix))
        ++entries;
    EXPECT_EQ(entries, 2u);  // drive_c and system.reg: nothing added
}

TEST_F(PrefixFileTest, HugeFileIsNotRead) {
    const std::string prefix = temp_.MakePrefix("pfx", SystemRegWithBusValue(kMapOff));
    // Sparse: the size is past the bound, the disk holds only the text.
    std::filesystem::resize_file(prefix + "/system.reg", kMaxRegistryBytes + 1);
    EXPECT_TRUE(PrefixWinebusOptions(prefix).map_controllers);
    std::filesystem::resize_file(prefix + "/system.reg", kMaxRegistryBytes);
    EXPECT_FALSE(PrefixWinebusOptions(prefix).map_controllers);  // at the bound it is still read
}

TEST_F(PrefixFileTest, FifoOrFolderInTheFilesPlaceIsNeitherReadNorWaitedOn) {
    const std::string fifo = temp_.MakeFolder("fifo");
    temp_.MakeFolder("fifo/drive_c");
    ASSERT_EQ(::mkfifo((fifo + "/system.reg").c_str(), 0600), 0);
    EXPECT_TRUE(
        PrefixWinebusOptions(fifo).map_controllers);  // returns at once: no writer ever comes
    const std::string folder = temp_.MakeFolder("folder");
    temp_.MakeFolder("folder/system.reg");
    EXPECT_TRUE(PrefixWinebusOptions(folder).map_controllers);
}

TEST_F(PrefixFileTest, UnreadableFileKeepsTheDefault) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const std::string prefix = temp_.MakePrefix("pfx", SystemRegWithBusValue(kMapOff));
    ASSERT_EQ(::chmod((prefix + "/system.reg").c_str(), 0), 0);
    EXPECT_TRUE(PrefixWinebusOptions(prefix).map_controllers);
}

// --- the prefix through the SDL backend -----------------------------------------

struct PrefixCase {
    const char* name;
    // Makes the prefix in `temp` and enters the game folder for the test.
    std::function<std::unique_ptr<ScopedGameFolder>(const TempFolder& temp)> enter;
    bool maps;
};
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<ScopedGameFolder> GameInsidePrefix(const TempFolder& temp, const std::string& reg) {
    temp.MakePrefix("pfx", reg);
    return std::make_unique<ScopedGameFolder>(temp.MakeFolder("pfx/drive_c/Games/Sorvane"),
                                              temp.Path() + "/unused", temp.Path() + "/unused");
}

class PrefixPadTest : public SdlPadTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(PrefixPadTest, MapControllersDecidesTheNumbers) {
    const PrefixCase& c = GetParam();
    TempFolder temp;
    const auto scope = c.enter(temp);
    VirtualPad controller(6, 11, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    VirtualPad big(6, 15, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    InputRef input = CreateInput();
    ASSERT_TRUE(input);
    const auto offered = EnumGameControllers(*input);
    ASSERT_EQ(offered.size(), 2u);
    DeviceRef pad = OpenPad(*input, offered[0].guidInstance);
    DeviceRef big_pad = OpenPad(*input, offered[1].guidInstance);
    ASSERT_TRUE(pad && big_pad);

    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_EQ(pad->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwButtons, c.maps ? 10u : 11u);
    // SDL's button 9: the left shoulder (the game's 4), or plain button 9.
    controller.Button(9, true);
    DIJOYSTATE state{};
    ASSERT_EQ(ReadPad(*pad, state), DI_OK);
    EXPECT_EQ(state.rgbButtons[4], c.maps ? 0x80 : 0x00);
    EXPECT_EQ(state.rgbButtons[9], c.maps ? 0x00 : 0x80);
    if (c.maps)
        EXPECT_STREQ(pad->ButtonLabel(0), "A");
    else
        EXPECT_EQ(pad->ButtonLabel(0), nullptr);

    // Six axes and 15 buttons: a gamepad either way, by the mapping or by
    // the six-axes rule, which still holds with the mapping off.
    ASSERT_EQ(big_pad->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwButtons, 10u);
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, PrefixPadTest,
    ::testing::Values(PrefixCase{"AncestorValueZero",
                                 [](const TempFolder& temp) {
                                     return GameInsidePrefix(temp, SystemRegWithBusValue(kMapOff));
                                 },
                                 false},
                      PrefixCase{"AncestorValueAbsent",
                                 [](const TempFolder& temp) {
                                     return GameInsidePrefix(
                                         temp, SystemRegWithBusValue("\"Enable SDL\"=dword:1"));
                                 },
                                 true},
                      PrefixCase{"AncestorBrokenFile",
                                 [](const TempFolder& temp) {
                                     return GameInsidePrefix(temp,
                                                             "\x7f"
                                                             "ELF\x02\x01\x01 not a registry\n" +
                                                                 kMapOff + "\n");
                                 },
                                 true},
                      PrefixCase{"VariableValueZero",
                                 [](const TempFolder& temp) {
                                     const std::string prefix = temp.MakePrefix(
                                         "variable", SystemRegWithBusValue(kMapOff));
                                     return std::make_unique<ScopedGameFolder>(
                                         temp.MakeFolder("game"), prefix, temp.Path() + "/unused");
                                 },
                                 false},
                      PrefixCase{"HomeValueZero",
                                 [](const TempFolder& temp) {
                                     temp.MakePrefix("home/.wine", SystemRegWithBusValue(kMapOff));
                                     return std::make_unique<ScopedGameFolder>(
                                         temp.MakeFolder("game"), std::nullopt,
                                         temp.Path() + "/home");
                                 },
                                 false},
                      PrefixCase{"NoPrefix",
                                 [](const TempFolder& temp) {
                                     return std::make_unique<ScopedGameFolder>(
                                         temp.MakeFolder("game"), std::nullopt, std::nullopt);
                                 },
                                 true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
