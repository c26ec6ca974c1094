// winebus's options read from registry texts whose answers Wine itself gave
// (tests/wine/check-winebus-registry.sh runs each case through Wine 8.0 and
// holds expected.tsv to what it says). One case per line of the table, named
// after its fixture.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dinput/WinebusOptions.h"

namespace {

const std::string kData = SORVANE_WINEBUS_DATA;

struct GoldenCase {
    std::string name;
    std::string map_controllers, enable_sdl, disable_hidraw, enable_hidraw;
    std::string problem;  // why the table could not give this case
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

// The table's lines. An unreadable table or a broken line still makes a case
// (that fails), so that a table gone wrong cannot pass by giving no cases.
std::vector<GoldenCase> ReadTable() {
    std::vector<GoldenCase> cases;
    std::ifstream in(kData + "/expected.tsv");
    if (!in) {
        GoldenCase unreadable;
        unreadable.name = "UnreadableTable";
        unreadable.problem = "cannot read " + kData + "/expected.tsv";
        return {unreadable};
    }
    std::string line;
    std::getline(in, line);  // the header
    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        GoldenCase c;
        std::getline(fields, c.name, '\t');
        std::getline(fields, c.map_controllers, '\t');
        std::getline(fields, c.enable_sdl, '\t');
        std::getline(fields, c.disable_hidraw, '\t');
        if (!std::getline(fields, c.enable_hidraw) || c.enable_hidraw.empty()) {
            c.problem = "line " + std::to_string(number) + " has not five fields: " + line;
            c.name = "BrokenLine" + std::to_string(number);
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

std::string HidrawList(const WinebusOptions& options) {
    std::string list;
    for (const WinebusOptions::Id& id : options.enable_hidraw) {
        char entry[10];
        std::snprintf(entry, sizeof entry, "%04X:%04X", id.vendor, id.product);
        list += (list.empty() ? "" : ",") + std::string(entry);
    }
    return list.empty() ? "-" : list;
}

class WinebusGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(WinebusGoldenTest, ReadsWhatWineReads) {
    const GoldenCase& c = GetParam();
    ASSERT_EQ(c.problem, "");
    std::string text;
    ASSERT_TRUE(ReadFile(kData + "/" + c.name + ".reg", text)) << c.name << ": no fixture";
    const WinebusOptions options = RegistryWinebusOptions(text);
    EXPECT_EQ(Flag(options.map_controllers), c.map_controllers) << c.name << ": Map Controllers";
    EXPECT_EQ(Flag(options.enable_sdl), c.enable_sdl) << c.name << ": Enable SDL";
    EXPECT_EQ(Flag(options.disable_hidraw), c.disable_hidraw) << c.name << ": DisableHidraw";
    EXPECT_EQ(HidrawList(options), c.enable_hidraw) << c.name << ": EnableHidraw";
    EXPECT_TRUE(options.devices.empty()) << c.name << ": no case has device keys";
}

INSTANTIATE_TEST_SUITE_P(Table, WinebusGoldenTest, ::testing::ValuesIn(ReadTable()),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) {
                             return param.param.name;
                         });

}  // namespace
