// Temporary folders and game folders for the Wine prefix tests.
#include "tests/dinput/WineEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void SetVariable(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sorvane-wine-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    EXPECT_FALSE(path_.empty());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::MakeFolder(const std::string& relative) const {
    const std::string path = path_ + "/" + relative;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    EXPECT_FALSE(error) << path;
    return path;
}

std::string TempFolder::WriteFile(const std::string& relative, const std::string& bytes) const {
    const std::string path = path_ + "/" + relative;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    EXPECT_TRUE(out.good()) << path;
    return path;
}

std::string TempFolder::MakePrefix(const std::string& relative,
                                   const std::string& system_reg) const {
    const std::string prefix = MakeFolder(relative);
    MakeFolder(relative + "/drive_c");
    WriteFile(relative + "/system.reg", system_reg);
    return prefix;
}

ScopedGameFolder::ScopedGameFolder(const std::string& folder, std::optional<std::string> wineprefix,
                                   std::optional<std::string> home)
    : previous_wineprefix_(Variable("WINEPREFIX")), previous_home_(Variable("HOME")) {
    std::error_code error;
    previous_folder_ = std::filesystem::current_path(error).string();
    EXPECT_EQ(::chdir(folder.c_str()), 0) << folder;
    SetVariable("WINEPREFIX", wineprefix);
    SetVariable("HOME", home);
}

ScopedGameFolder::~ScopedGameFolder() {
    SetVariable("WINEPREFIX", previous_wineprefix_);
    SetVariable("HOME", previous_home_);
    if (!previous_folder_.empty()) {
        EXPECT_EQ(::chdir(previous_folder_.c_str()), 0);
    }
}

std::string SystemRegWithBusValue(const std::string& value_line) {
    return "WINE REGISTRY Version 2\n"
           ";; All keys relative to \\\\Machine\n"
           "\n"
           "#arch=win64\n"
           "\n"
           "[System\\\\CurrentControlSet\\\\Services\\\\WineBus] 1700000000\n"
           "#time=1da0000000000000\n"
           "\"DisplayName\"=\"Wine Bus\"\n" +
           value_line +
           "\n"
           "\"Start\"=dword:00000003\n"
           "\n"
           "[System\\\\CurrentControlSet\\\\Services\\\\winexinput] 1700000000\n"
           "\"Map Controllers\"=dword:00000001\n";
}

DefaultWineEnvironment::DefaultWineEnvironment()
    : scope_(folder_.MakeFolder("game"), folder_.Path() + "/no-prefix", folder_.Path()) {}
