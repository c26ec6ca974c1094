// The game's runtime as the joypad layer finds it: Steam's files first (the
// app, its library, its compatdata, the player's settings), else the Wine
// prefix rules, on small trees of folders built for each case under a home
// of the test's own. Also the version texts, the launch options and the
// player's choice over what was found.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/dinput/BoundedFile.h"
#include "platform/dinput/GameRuntime.h"
#include "platform/dinput/SteamApp.h"
#include "platform/dinput/WineVersion.h"
#include "tests/dinput/BinaryKeyValues.h"
#include "tests/dinput/WineEnvironment.h"

// gtest prints versions by ADL, in WineVersion's own namespace.
[[maybe_unused]] static void PrintTo(const WineVersion& v, std::ostream* os) {
    *os << v.major << '.' << v.minor;
}

namespace {

// These are registry lines as they go into a test prefix, with the value in hexadecimal. Cases
// give the prefix that should win and its rival opposite values, so that reading the wrong prefix
// shows up in found.bus.map_controllers.
const std::string kMapOff = "\"Map Controllers\"=dword:00000000";
const std::string kMapOn = "\"Map Controllers\"=dword:00000001";

// The Steam root inside the temporary folder: HOME/.local/share/Steam.
const std::string kRoot = "home/.local/share/Steam";
// The expected paths and a few file names below spell this id out as the text 1234560, so changing
// the number means changing those literals too.
constexpr std::uint32_t kApp = 1234560;
// A shortcut's id as Steam makes them: the top bit set.
constexpr std::uint32_t kShortcutApp = 0xC0FFEE01u;

// --- building Steam's files -------------------------------------------------------

std::string Manifest(std::uint32_t appid, const std::string& installdir) {
    // The display name and the folder name are both written from `installdir`. The key that ties a
    // manifest to a game folder is "installdir", so a case that needs a mismatch passes another
    // folder name here.
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + std::to_string(appid) +
           "\"\n\t\"Universe\"\t\t\"1\"\n\t\"name\"\t\t\"" + installdir +
           "\"\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" + installdir +
           "\"\n\t\"LastUpdated\"\t\t\"1700000000\"\n}\n";
}

// libraryfolders.vdf as current clients write it: "N" { "path" ... }.
std::string LibraryFoldersNew(const std::vector<std::string>& paths) {
    // Paths go in unescaped, so they must hold no quote or backslash. Every entry lists kApp under
    // "apps", whether or not that library has the app installed, so the list alone does not say
    // where the app is.
    std::string text = "\"libraryfolders\"\n{\n";
    for (std::size_t i = 0; i < paths.size(); ++i)
        text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + paths[i] +
                "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"4711\"\n\t\t\"apps\"\n\t\t{"
                "\n\t\t\t\"" +
                std::to_string(kApp) + "\"\t\t\"1000\"\n\t\t}\n\t}\n";
    return text + "}\n";
}

// libraryfolders.vdf of older clients: "N" "path", among other keys.
std::string LibraryFoldersOld(const std::vector<std::string>& paths) {
    // The two keys before the numbered ones are not libraries. They make the reader pick entries
    // by their numeric names instead of taking every string in the map as a path.
    std::string text =
        "\"LibraryFolders\"\n{"
        "\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n\t\"ContentStatsID\"\t\t\""
        "-123\"\n";
    // Numbering starts at 1 here, while the new layout starts at 0: one path gives the key "1".
    // The cases that use this layout list only the second library, never the root itself.
    for (std::size_t i = 0; i < paths.size(); ++i)
        text += "\t\"" + std::to_string(i + 1) + "\"\t\t\"" + paths[i] + "\"\n";
    return text + "}\n";
}

// The player's localconfig.vdf with the settings given (nothing: absent).
// `launch_options` is written as Steam writes it, quotes escaped.
struct Settings {
    // An argument left as nullopt leaves that key out of the file, which is not the same as
    // writing "0". Settings("0") writes only the app's switch; Settings(std::nullopt, "0") writes
    // only the account's switch. The id is text, so that a shortcut can be filed under a negative
    // number.
    explicit Settings(std::optional<std::string> use, std::optional<std::string> ps = std::nullopt,
                      std::optional<std::string> launch = std::nullopt,
                      std::string id = std::to_string(kApp))
        : use_steam_controller(std::move(use)),
          ps_support(std::move(ps)),
          launch_options(std::move(launch)),
          appid(std::move(id)) {}
    // The cases below fix the meaning of the values: "0" turns Steam Input off for the app, "2"
    // turns it on whatever the account says, and "1" or no key leaves the choice to the account's
    // setting.
    std::optional<std::string> use_steam_controller;  // apps/<id>/UseSteamControllerConfig
    // This one holds for the whole account. "0" turns PlayStation support off wherever the app has
    // no "2" of its own; with "2" or no key it stays on.
    std::optional<std::string> ps_support;            // SteamController_PSSupport
    std::optional<std::string> launch_options;        // Software/Valve/Steam/apps/<id>/...
    std::string appid;                                // the app's key
};

// The app's key appears twice, in two separate maps: launch options sit below
// Software/Valve/Steam/Apps, and the Steam Input switch sits in an "apps" map directly under the
// store. Both blocks are written even when the settings are empty, so a case for an app without
// any entry has to pass another id.
std::string LocalConfig(const Settings& s) {
    const std::string& id = s.appid;
    std::string text = "\"UserLocalConfigStore\"\n{\n";
    // It stands directly under the store and outside any app's block, since it belongs to the
    // account.
    if (s.ps_support) text += "\t\"SteamController_PSSupport\"\t\t\"" + *s.ps_support + "\"\n";
    text +=
        "\t\"Software\"\n\t{\n\t\t\"Valve\"\n\t\t{\n\t\t\t\"Steam\"\n\t\t\t{\n\t\t\t\t\"Apps\"\n"
        "\t\t\t\t{\n\t\t\t\t\t\"" +
        id +
        "\"\n\t\t\t\t\t{\n\t\t\t\t\t\t\"LastPlayed\"\t\t\""
        "1700000000\"\n";
    // Quotes and backslashes get a backslash in front, so A="x" is stored as A=\"x\". Without this
    // the first quote of a quoted value would end the string early and break the rest of the file.
    if (s.launch_options) {
        std::string escaped;
        for (char c : *s.launch_options) {
            if (c == '"' || c == '\\') escaped += '\\';
            escaped += c;
        }
        text += "\t\t\t\t\t\t\"LaunchOptions\"\t\t\"" + escaped + "\"\n";
    }
    // These five braces close the app, Apps, Steam, Valve and Software, and leave the store open
    // for the second "apps" map. One brace more or less would move that map to another depth.
    text += "\t\t\t\t\t}\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n";
    text += "\t\"apps\"\n\t{\n\t\t\"" + id + "\"\n\t\t{\n";
    if (s.use_steam_controller)
        text += "\t\t\t\"UseSteamControllerConfig\"\t\t\"" + *s.use_steam_controller + "\"\n";
    // The unrelated key keeps the app's block from being empty when no switch is given. The three
    // braces close the app, "apps" and the store.
    text += "\t\t\t\"OverlayAppEnable\"\t\t\"1\"\n\t\t}\n\t}\n}\n";
    return text;
}

struct ShortcutEntry {
    std::optional<std::uint32_t> appid;  // older clients wrote none
    // Hold the paths without quotes; Shortcuts adds them. An empty path is therefore stored as a
    // pair of quotes, not as an empty string.
    std::string exe, start_dir, launch_options;
};

// Builds the binary file. Each BinMap opens a level that a BinEnd must close: in every entry the
// first of the two closes "tags" and the second closes the entry.
std::string Shortcuts(const std::vector<ShortcutEntry>& entries) {
    std::string bytes = BinMap("shortcuts");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ShortcutEntry& e = entries[i];
        // The index is used twice, as the entry's key and in its name, so the second entry is
        // called "Game 1". kDerivedShortcutApp depends on that name: reordering the entries or
        // changing the name format changes the id that has to be expected.
        bytes += BinMap(std::to_string(i)) + (e.appid ? BinInt32("appid", *e.appid) : "") +
                 BinString("AppName", "Game " + std::to_string(i)) +
                 BinString("Exe", '"' + e.exe + '"') +
                 BinString("StartDir", '"' + e.start_dir + '"') + BinString("icon", "") +
                 BinString("LaunchOptions", e.launch_options) + BinInt32("IsHidden", 0) +
                 BinInt32("AllowOverlay", 1) + BinUint64("LastPlayTime", 1700000000) +
                 BinMap("tags") + BinString("0", "fps") + BinEnd() + BinEnd();
    }
    // The first end closes "shortcuts", the second closes the unnamed top level around it.
    return bytes + BinEnd() + BinEnd();
}

// The standard fixes the output of mt19937 for a given seed, so the same size and seed give the
// same bytes on every run and a failing case can be repeated.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A tree of folders in a temporary folder, addressed by paths relative to it.
class Tree {
public:
    // The base is resolved once, so that expected paths are physical ones. If the system's
    // temporary directory were itself reached through a link, an unresolved base would not match
    // the resolved paths that the finder returns.
    Tree() : base_(PhysicalPath(temp_.Path())) {}

    /// The physical path of `relative` inside.
    std::string At(const std::string& relative) const { return base_ + "/" + relative; }
    // Gives the path only and creates nothing, so a case can run with a HOME that has no .wine and
    // no Steam in it.
    std::string Home() const { return At("home"); }

    // This and the other builders are const because they change the disk and not the object; the
    // cases receive the tree as a const reference.
    std::string Folder(const std::string& relative) const {
        temp_.MakeFolder(relative);
        return At(relative);
    }
    // Parent folders are made first, so callers can name a deep path directly: "a/b/c.vdf" makes
    // "a/b" and then the file. A name without a slash goes straight into the base folder.
    std::string File(const std::string& relative, const std::string& bytes) const {
        const std::size_t slash = relative.find_last_of('/');
        if (slash != std::string::npos) temp_.MakeFolder(relative.substr(0, slash));
        temp_.WriteFile(relative, bytes);
        return At(relative);
    }
    // `bus_value` is one registry line such as kMapOff, and it ends up in the prefix's system
    // registry.
    std::string Prefix(const std::string& relative, const std::string& bus_value) const {
        temp_.MakePrefix(relative, SystemRegWithBusValue(bus_value));
        return At(relative);
    }
    /// Makes `relative` a link to `target` (absolute, or relative to the link).
    std::string Link(const std::string& relative, const std::string& target) const {
        const std::size_t slash = relative.find_last_of('/');
        if (slash != std::string::npos) temp_.MakeFolder(relative.substr(0, slash));
        // The error_code overload keeps a failure from throwing; the check reports it and the case
        // runs on. The target need not exist yet, which the link loops rely on, since the first
        // link of a loop is made before the second.
        std::error_code error;
        std::filesystem::create_symlink(target, At(relative), error);
        EXPECT_FALSE(error) << relative;
        return At(relative);
    }
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and no one
    // does here. Code that opened such a file like a plain one would hang the test instead of
    // failing it.
    std::string Fifo(const std::string& relative) const {
        const std::size_t slash = relative.find_last_of('/');
        if (slash != std::string::npos) temp_.MakeFolder(relative.substr(0, slash));
        EXPECT_EQ(::mkfifo(At(relative).c_str(), 0600), 0) << relative;
        return At(relative);
    }

    /// Installs app `appid` in the library `library`: its manifest and its
    /// folder steamapps/common/`installdir`, whose path is returned.
    std::string Install(const std::string& library, std::uint32_t appid,
                        const std::string& installdir = "Sorvane") const {
        // The manifest goes beside "common", not into the game's folder, and refers to that folder
        // by its bare name. This pairing is what lets a path be traced back to an app id.
        File(library + "/steamapps/appmanifest_" + std::to_string(appid) + ".acf",
             Manifest(appid, installdir));
        return Folder(library + "/steamapps/common/" + installdir);
    }
    /// The compatdata of `appid` in `library`: its version file, and a
    /// prefix with `bus_value` unless that is empty.
    void CompatData(const std::string& library, std::uint32_t appid, const std::string& version,
                    const std::string& bus_value) const {
        // The compatdata folder is made in any case. An empty `version` leaves out the version
        // file and an empty `bus_value` leaves out pfx, so a half-made compatdata can be built.
        const std::string folder = library + "/steamapps/compatdata/" + std::to_string(appid);
        Folder(folder);
        if (!version.empty()) File(folder + "/version", version);
        if (!bus_value.empty()) Prefix(folder + "/pfx", bus_value);
    }
    void UserFile(const std::string& user, const std::string& name,
                  const std::string& bytes) const {
        // The path is fixed below kRoot. A case with its Steam root elsewhere has to write the
        // account's file through File with a full path.
        File(kRoot + "/userdata/" + user + "/config/" + name, bytes);
    }

private:
    // Must stay declared before base_: members are initialised in the order of declaration, and
    // base_ is computed from this folder's path.
    TempFolder temp_;
    std::string base_;
};

// --- the decision -----------------------------------------------------------------

// What a case hands FindGameRuntime.
struct Launch {
    // Deliberately not explicit, so that the helpers can write `return {{game}};`, where the inner
    // braces are the list of paths and the outer ones the Launch.
    Launch(std::vector<std::string> paths, std::optional<std::string> variable = std::nullopt,
           bool with_home = true)
        : game_paths(std::move(paths)), wineprefix(std::move(variable)), home(with_home) {}
    // Usually one path. The cases that reach the game through a link give the link first and the
    // real folder second.
    std::vector<std::string> game_paths;
    // Becomes WINEPREFIX for the finder; nullopt is passed on as a null pointer, meaning that the
    // variable is not set.
    std::optional<std::string> wineprefix;
    bool home;  // HOME is the tree's home folder, else unset
};

// The defaults describe Wine with no prefix and an unknown version, which is the full answer when
// nothing is found. Cases state only what differs from that.
struct Want {
    RuntimeKind kind = RuntimeKind::Wine;
    std::uint32_t app = 0;
    bool shortcut = false;
    std::string prefix;  // "$T/..." inside the tree; "" for none
    PrefixSource source = PrefixSource::None;
    std::optional<WineVersion> version;
    bool steam_input_ps = false;
    std::string enable_hidraw;
    std::string disable_hidraw;
    // True is also the answer when there is no prefix to read, so only an expected false proves
    // that the registry was really read.
    bool map_controllers = true;  // the prefix's winebus option
};

// `make` is a function because the tree does not exist when the cases are registered. It runs
// inside the test, on that test's own tree, and for the same reason `want` can only name the tree
// as "$T".
struct RuntimeCase {
    const char* name;
    std::function<Launch(const Tree&)> make;
    Want want;
};
// Without this gtest would print the struct as raw bytes in its messages.
void PrintTo(const RuntimeCase& c, std::ostream* os) { *os << c.name; }

// Takes `want` by value, so deriving a case from a shared constant such as kRootApp leaves the
// constant as it was.
Want With(Want want, const std::function<void(Want&)>& change) {
    change(want);
    return want;
}

// A Steam app with Steam's defaults and no prefix.
Want ProtonApp(std::uint32_t app) {
    // steam_input_ps is true here because an app without settings from the player counts as having
    // PlayStation support on. A case that turns it off has to say so.
    Want want;
    want.kind = RuntimeKind::Proton;
    want.app = app;
    want.steam_input_ps = true;
    return want;
}

// Wine in `prefix`, whose winebus maps controllers or not.
Want WineIn(const std::string& prefix, PrefixSource source, bool map_controllers = true) {
    Want want;
    want.prefix = prefix;
    want.source = source;
    want.map_controllers = map_controllers;
    return want;
}

class GameRuntimeTest : public ::testing::TestWithParam<RuntimeCase> {};

// Builds the case's files, asks once for the runtime and compares field by field, with EXPECT and
// not ASSERT, so that one run shows every field that is wrong.
TEST_P(GameRuntimeTest, FindsTheRuntime) {
    const RuntimeCase& c = GetParam();
    // Lives until the end of the test, so the files are there while the finder reads them and the
    // path can still be used for the comparison.
    const Tree tree;
    const Launch run = c.make(tree);
    // Kept in a variable because the call below takes a C string, which must stay valid while the
    // finder runs.
    const std::string home = tree.Home();
    const GameRuntime found =
        FindGameRuntime(run.game_paths, run.wineprefix ? run.wineprefix->c_str() : nullptr,
                        run.home ? home.c_str() : nullptr);
    std::string prefix = c.want.prefix;
    // rfind with position 0 tests for a leading "$T/". The three characters are cut off and the
    // rest is placed in the tree: "$T/pfx" becomes the base folder plus "/pfx". An empty prefix
    // has no mark and is compared as it is.
    if (prefix.rfind("$T/", 0) == 0) prefix = tree.At(prefix.substr(3));
    EXPECT_EQ(found.kind, c.want.kind);
    EXPECT_EQ(found.steam_app, c.want.app);
    EXPECT_EQ(found.shortcut, c.want.shortcut);
    EXPECT_EQ(found.prefix.path, prefix);
    EXPECT_EQ(found.prefix.source, c.want.source);
    EXPECT_EQ(found.version, c.want.version);
    EXPECT_EQ(found.steam_input_ps, c.want.steam_input_ps);
    EXPECT_EQ(found.proton_enable_hidraw, c.want.enable_hidraw);
    EXPECT_EQ(found.proton_disable_hidraw, c.want.disable_hidraw);
    EXPECT_EQ(found.bus.map_controllers, c.want.map_controllers);
}

// These constants are built at run time from one another, in the order in which they stand in the
// file: kRoot, then the prefix, then kRootApp, then the cases. Moving one above something it uses
// would make it read a string that is not built yet.
const std::string kRootPfx = "$T/" + kRoot + "/steamapps/compatdata/1234560/pfx";
const std::string kLib2Pfx = "$T/lib2/steamapps/compatdata/1234560/pfx";

// The app installed in the root's library with its Proton 9.0 prefix.
std::string InRoot(const Tree& tree) {
    // The version text reads as 9.0, and mapping is switched off in the prefix, against the
    // default. An answer with 9.0 and false therefore needs both the version file and the
    // registry.
    tree.CompatData(kRoot, kApp, "9.0-203\n", kMapOff);
    return tree.Install(kRoot, kApp);
}

// The app installed in a second library "lib2" that the root lists as
// `listing` says, with its prefix in the root's library, and launch options
// that show whether the root's settings were read.
Launch InSecondLibrary(const Tree& tree, const std::string& where, const std::string& listing) {
    // The game and its manifest are in lib2, while the prefix and the settings are at the root.
    // Only a root that is known to own lib2 can supply them; otherwise the answer is the bare app,
    // as UnlistedLibrary expects.
    const std::string game = tree.Install("lib2", kApp);
    tree.CompatData(kRoot, kApp, "9.0-203\n", kMapOff);
    // `where` starts with a slash and is appended to the root's path. With an empty `listing` no
    // file is written, so a case can add its own afterwards.
    if (!listing.empty()) tree.File(kRoot + where, listing);
    tree.UserFile(
        "1001", "localconfig.vdf",
        LocalConfig(Settings(std::nullopt, std::nullopt, "PROTON_ENABLE_HIDRAW=1 %command%")));
    return {{game}};
}

// The app in the root's library with the player's settings `s`.
Launch WithSettings(const Tree& tree, const Settings& s) {
    const std::string game = InRoot(tree);
    tree.UserFile("1001", "localconfig.vdf", LocalConfig(s));
    return {{game}};
}

// The answer for what InRoot builds. Cases with player settings start from it and change just the
// fields those settings touch.
const Want kRootApp = With(ProtonApp(kApp), [](Want& w) {
    w.prefix = kRootPfx;
    w.source = PrefixSource::Steam;
    w.version = WineVersion{9, 0};
    w.map_controllers = false;
});

Want RootAppWith(const std::function<void(Want&)>& change) { return With(kRootApp, change); }

// The shortcut of a game in $T/games/Sorvane, its prefix in the root's library.
Launch AsShortcut(const Tree& tree, const std::string& exe, const std::string& start_dir) {
    // A plain folder outside any Steam library and without a manifest, so only shortcuts.vdf can
    // connect it with Steam.
    const std::string game = tree.Folder("games/Sorvane");
    tree.CompatData(kRoot, kShortcutApp, "GE-Proton9-20\n", kMapOff);
    // The first entry is a decoy with another id and folder; taking the first shortcut found would
    // give 12345. The callers pass either an Exe or a StartDir that leads to the game, which shows
    // that each is enough alone, and StartDir is tried with and without a trailing slash.
    tree.UserFile("1001", "shortcuts.vdf",
                  Shortcuts({{12345, tree.At("other/Game/game.exe"), tree.At("other/Game/"), ""},
                             {kShortcutApp, exe.empty() ? std::string() : tree.At(exe),
                              start_dir.empty() ? std::string() : tree.At(start_dir),
                              "PROTON_ENABLE_HIDRAW=0x054C/0x0CE6 %command%"}}));
    return {{game}};
}

const Want kShortcut = With(ProtonApp(kShortcutApp), [](Want& w) {
    w.shortcut = true;
    // 3237998081 is 0xC0FFEE01 written as an unsigned decimal number, the form in which the
    // compatdata folder is named.
    w.prefix = "$T/" + kRoot + "/steamapps/compatdata/3237998081/pfx";
    w.source = PrefixSource::Steam;
    w.version = WineVersion{9, 0};
    // Comes from the shortcut's own LaunchOptions field, where the value is written without
    // quotes.
    w.enable_hidraw = "0x054C/0x0CE6";
    w.map_controllers = false;
});

// AsShortcut with the account's settings `s` in localconfig.vdf.
Launch ShortcutWithSettings(const Tree& tree, const Settings& s) {
    // The Exe is left empty, so the shortcut is matched by its StartDir. The settings are written
    // next to shortcuts.vdf in the same account.
    const Launch run = AsShortcut(tree, "", "games/Sorvane");
    tree.UserFile("1001", "localconfig.vdf", LocalConfig(s));
    return run;
}

// A shortcut that older clients wrote without an appid: Steam derives its id
// from the stored Exe (quotes included) and AppName: CRC-32 of
// "\"/opt/games/sorvane.exe\"Game 1" with the top bit set.
constexpr std::uint32_t kDerivedShortcutApp = 2485160717u;
Launch AsShortcutWithoutAnId(const Tree& tree) {
    const std::string game = tree.Folder("games/Sorvane");
    tree.CompatData(kRoot, kDerivedShortcutApp, "GE-Proton9-20\n", kMapOff);
    // The Exe is a fixed path outside the tree because the id is a checksum over its text; a path
    // in the temporary folder would give another id on each run. The match is therefore left to
    // StartDir. The entry stands second and so has the name "Game 1" that the checksum needs.
    tree.UserFile("1001", "shortcuts.vdf",
                  Shortcuts({{12345, tree.At("other/Game/game.exe"), tree.At("other/Game/"), ""},
                             {std::nullopt, "/opt/games/sorvane.exe", game, ""}}));
    return {{game}};
}

// The last resort: HOME/.wine is the answer even when that folder does not exist, with mapping at
// its default of true. Cases expect it where no Steam app may be recognised.
const Want kHomeWine = WineIn("$T/home/.wine", PrefixSource::Home);

// The lambda at the end makes each case's name the last part of its test's name, so names must be
// unique within a suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steam, GameRuntimeTest,
    ::testing::Values(
        RuntimeCase{"AppInTheRootLibrary", [](const Tree& tree) { return Launch{{InRoot(tree)}}; },
                    kRootApp},
        RuntimeCase{"FolderInsideTheApp",
                    [](const Tree& tree) {
                        // The result is dropped because the game is started two levels deeper, in
                        // bin/x64. A path below the installation folder must lead to the same app
                        // as the folder itself.
                        InRoot(tree);
                        return Launch{{tree.Folder(kRoot + "/steamapps/common/Sorvane/bin/x64")}};
                    },
                    kRootApp},
        RuntimeCase{"AppWithoutCompatData",
                    [](const Tree& tree) { return Launch{{tree.Install(kRoot, kApp)}}; },
                    ProtonApp(kApp)},
        RuntimeCase{"CompatDataWithoutPrefix",
                    [](const Tree& tree) {
                        // The version file counts without a pfx beside it: 8.0 is reported while
                        // the prefix stays empty.
                        tree.CompatData(kRoot, kApp, "8.0-103\n", "");
                        return Launch{{tree.Install(kRoot, kApp)}};
                    },
                    With(ProtonApp(kApp), [](Want& w) { w.version = WineVersion{8, 0}; })},
        RuntimeCase{"ManifestOfAnotherFolder",
                    [](const Tree& tree) {
                        // "Sorvane" is only the beginning of "Sorvane Demo", so a comparison of
                        // leading text would match wrongly. Lying under steamapps/common is not
                        // enough either; without a manifest for its folder the game is treated as
                        // plain Wine.
                        tree.File(kRoot + "/steamapps/appmanifest_1234560.acf",
                               Manifest(kApp, "Sorvane Demo"));
                        return Launch{{tree.Folder(kRoot + "/steamapps/common/Sorvane")}};
                    },
                    kHomeWine},
        RuntimeCase{"SecondLibraryNewLayout",
                    [](const Tree& tree) {
                        return InSecondLibrary(tree, "/steamapps/libraryfolders.vdf",
                                               LibraryFoldersNew({tree.At(kRoot), tree.At("lib2")}));
                    },
                    RootAppWith([](Want& w) { w.enable_hidraw = "1"; })},
        RuntimeCase{"SecondLibraryOldLayout",
                    [](const Tree& tree) {
                        return InSecondLibrary(tree, "/steamapps/libraryfolders.vdf",
                                               LibraryFoldersOld({tree.At("lib2")}));
                    },
                    RootAppWith([](Want& w) { w.enable_hidraw = "1"; })},
        RuntimeCase{"SecondLibraryListedInConfig",
                    [](const Tree& tree) {
                        // The same list, but in the root's config folder and not under steamapps;
                        // this place has to be searched as well.
                        return InSecondLibrary(tree, "/config/libraryfolders.vdf",
                                               LibraryFoldersOld({tree.At("lib2")}));
                    },
                    RootAppWith([](Want& w) { w.enable_hidraw = "1"; })},
        RuntimeCase{"SecondLibraryListedThroughALink",
                    [](const Tree& tree) {
                        // The list names the link, while the game's path runs through lib2
                        // directly. The two agree only when the library's path is resolved before
                        // it is compared.
                        tree.Link("games-link", tree.At("lib2"));
                        return InSecondLibrary(tree, "/steamapps/libraryfolders.vdf",
                                               LibraryFoldersNew({tree.At("games-link")}));
                    },
                    RootAppWith([](Want& w) { w.enable_hidraw = "1"; })},
        // No root lists the library: the app is Steam's, its settings unknown.
        RuntimeCase{"UnlistedLibrary",
                    [](const Tree& tree) { return InSecondLibrary(tree, "", ""); },
                    ProtonApp(kApp)},
        RuntimeCase{"CompatDataBesideTheGameFirst",
                    [](const Tree& tree) {
                        // The app now has compatdata in both libraries. The one in the game's own
                        // library must win, so it differs from the root's in version (10.0 against
                        // 9.0) and in the mapping value.
                        tree.CompatData("lib2", kApp, "10.0-101\n", kMapOn);
                        return InSecondLibrary(tree, "/steamapps/libraryfolders.vdf",
                                               LibraryFoldersNew({tree.At(kRoot), tree.At("lib2")}));
                    },
                    RootAppWith([](Want& w) {
                        // The launch options still come from the root's account, although the
                        // prefix is taken from lib2.
                        w.enable_hidraw = "1";
                        w.prefix = kLib2Pfx;
                        w.version = WineVersion{10, 0};
                        w.map_controllers = true;
                    })},
        RuntimeCase{"LaunchOptionsWithHidrawLists",
                    [](const Tree& tree) {
                        // The value passes through two layers of quoting: LocalConfig escapes the
                        // quotes for the file, and the quotes themselves belong to the launch
                        // options. Both must be gone from the result, and the word after %command%
                        // must not matter.
                        return WithSettings(
                            tree, Settings(std::nullopt, std::nullopt, "DXVK_HUD=1 PROTON_ENABLE_HIDRAW=\"0x054C/0x0CE6,"
                                                  "0x054C/0x09CC\" PROTON_DISABLE_HIDRAW=1 "
                                                  "%command% -windowed"));
                    },
                    RootAppWith([](Want& w) {
                        w.enable_hidraw = "0x054C/0x0CE6,0x054C/0x09CC";
                        w.disable_hidraw = "1";
                    })},
        RuntimeCase{"LaunchOptionsOfAnotherApp",
                    [](const Tree& tree) {
                        // Everything is filed under 1234561. Neither the switch nor the options
                        // may leak to the app with the next lower id, so the answer is the
                        // unchanged kRootApp.
                        return WithSettings(tree, Settings("0", std::nullopt, "PROTON_ENABLE_HIDRAW=1 %command%", std::to_string(kApp + 1)));
                    },
                    kRootApp},
        RuntimeCase{"SteamInputOffForTheApp",
                    [](const Tree& tree) { return WithSettings(tree, Settings("0")); },
                    RootAppWith([](Want& w) { w.steam_input_ps = false; })},
        RuntimeCase{"SteamInputOnForTheAppOverPlayStationOff",
                    [](const Tree& tree) {
                        // The app's "2" beats the account's "0", so support stays on.
                        return WithSettings(tree, Settings("2", "0"));
                    },
                    kRootApp},
        RuntimeCase{"AppDefaultWithPlayStationOff",
                    [](const Tree& tree) {
                        // The same "0" for the account, but "1" for the app only means its
                        // default, so the account decides and support is off.
                        return WithSettings(tree, Settings("1", "0"));
                    },
                    RootAppWith([](Want& w) { w.steam_input_ps = false; })},
        RuntimeCase{"PlayStationOffAndNoAppSetting",
                    [](const Tree& tree) { return WithSettings(tree, Settings(std::nullopt, "0")); },
                    RootAppWith([](Want& w) { w.steam_input_ps = false; })},
        RuntimeCase{"PlayStationOffAndTheAppNeverPlayed",
                    [](const Tree& tree) {
                        // Here the app's id is missing from the file altogether, and the account's
                        // switch must apply all the same.
                        return WithSettings(tree, Settings(std::nullopt, "0", std::nullopt, std::to_string(kApp + 1)));
                    },
                    RootAppWith([](Want& w) { w.steam_input_ps = false; })},
        RuntimeCase{"PlayStationAlwaysOn",
                    [](const Tree& tree) { return WithSettings(tree, Settings(std::nullopt, "2")); }, kRootApp},
        RuntimeCase{"ShortcutByStartDir",
                    [](const Tree& tree) { return AsShortcut(tree, "elsewhere/run.exe", "games/Sorvane/"); },
                    kShortcut},
        RuntimeCase{"ShortcutByExe",
                    [](const Tree& tree) { return AsShortcut(tree, "games/Sorvane/game.exe", ""); },
                    kShortcut},
        RuntimeCase{"ShortcutWithoutAnAppId", AsShortcutWithoutAnId,
                    With(kShortcut,
                         [](Want& w) {
                             w.app = kDerivedShortcutApp;
                             w.prefix = "$T/" + kRoot + "/steamapps/compatdata/2485160717/pfx";
                             // That shortcut is written with empty launch options, so the value
                             // inherited from kShortcut has to go.
                             w.enable_hidraw.clear();
                         })},
        // Launch options in localconfig.vdf are not a shortcut's: its own field is.
        RuntimeCase{"ShortcutSteamInputOffUnderItsSignedId",
                    [](const Tree& tree) {
                        // As a signed 32-bit number the id 3237998081 reads -1056969215, and that
                        // is the key in the file. The launch options beside it are bait:
                        // disable_hidraw must stay empty, while enable_hidraw still comes from
                        // shortcuts.vdf.
                        return ShortcutWithSettings(
                            tree, Settings("0", std::nullopt, "PROTON_DISABLE_HIDRAW=1 %command%",
                                           std::to_string(static_cast<std::int32_t>(kShortcutApp))));
                    },
                    With(kShortcut, [](Want& w) { w.steam_input_ps = false; })},
        RuntimeCase{"ShortcutSteamInputOffUnderItsUnsignedId",
                    [](const Tree& tree) {
                        // The same switch under the unsigned spelling, 3237998081. Both forms have
                        // to be looked up.
                        return ShortcutWithSettings(
                            tree, Settings("0", std::nullopt, std::nullopt, std::to_string(kShortcutApp)));
                    },
                    With(kShortcut, [](Want& w) { w.steam_input_ps = false; })},
        RuntimeCase{"ShortcutWithPlayStationSupportOff",
                    [](const Tree& tree) {
                        // The id "1" belongs to no app of this case, so its block is only filler
                        // and the account's switch alone decides.
                        return ShortcutWithSettings(tree, Settings(std::nullopt, "0", std::nullopt, "1"));
                    },
                    With(kShortcut, [](Want& w) { w.steam_input_ps = false; })},
        RuntimeCase{"ShortcutOfAnotherFolder",
                    [](const Tree& tree) {
                        // "games/SorvaneTwo" begins with "games/Sorvane" as text but is another
                        // folder. Paths must be compared by whole components.
                        return AsShortcut(tree, "games/SorvaneTwo/game.exe", "games/SorvaneTwo");
                    },
                    kHomeWine},
        RuntimeCase{"SteamAppReachedThroughALink",
                    [](const Tree& tree) {
                        // The link lies outside the library and tells nothing by its own name; the
                        // app must still be found with the real folder as the second path.
                        const std::string game = InRoot(tree);
                        return Launch{{tree.Link("link", game), game}};
                    },
                    kRootApp}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

const Want kPfx = WineIn("$T/pfx", PrefixSource::GameFolder, false);

// Together these cases fix the order of the rules: a prefix around the game, then a drive of a
// prefix that leads to the game, then the variable, then HOME/.wine. No Steam files exist here, so
// nothing can answer before these rules.
INSTANTIATE_TEST_SUITE_P(
    Wine, GameRuntimeTest,
    ::testing::Values(
        RuntimeCase{"PrefixAboveTheGame",
                    [](const Tree& tree) {
                        // Both prefixes exist, and the variable names the other one. The prefix
                        // that contains the game must win, and its mapping value shows which
                        // registry was read.
                        tree.Prefix("pfx", kMapOff);
                        tree.Prefix("vpfx", kMapOn);
                        return Launch{{tree.Folder("pfx/drive_c/Games/Sorvane")}, tree.At("vpfx")};
                    },
                    kPfx},
        RuntimeCase{"GameLinkedIntoAPrefix",
                    [](const Tree& tree) {
                        // Only the second path, the real folder, lies in the prefix; the link
                        // stands outside.
                        tree.Prefix("pfx", kMapOff);
                        const std::string game = tree.Folder("pfx/drive_c/Games/Sorvane");
                        return Launch{{tree.Link("link", game), game}};
                    },
                    kPfx},
        RuntimeCase{"LinkInAPrefixToTheGame",
                    [](const Tree& tree) {
                        // The reverse: the link lies in the prefix and the real folder outside.
                        // Resolving the paths first and looking only at the results would lose the
                        // prefix, so the path as given has to be checked too.
                        tree.Prefix("pfx", kMapOff);
                        const std::string game = tree.Folder("elsewhere/Sorvane");
                        return Launch{{tree.Link("pfx/drive_c/Sorvane", game), game}};
                    },
                    kPfx},
        RuntimeCase{"DriveOfHomeWine",
                    [](const Tree& tree) {
                        tree.Prefix("home/.wine", kMapOff);
                        tree.Prefix("vpfx", kMapOn);
                        // The target is relative to the dosdevices folder that holds the link, as
                        // Wine itself writes drive C.
                        tree.Link("home/.wine/dosdevices/c:", "../drive_c");
                        // The drive leads to a folder above the game, which is enough. HOME/.wine
                        // wins over the variable only because of this drive; without it the
                        // variable would come first.
                        tree.Link("home/.wine/dosdevices/d:", tree.At("games"));
                        return Launch{{tree.Folder("games/Sorvane")}, tree.At("vpfx")};
                    },
                    WineIn("$T/home/.wine", PrefixSource::Drive, false)},
        RuntimeCase{"DriveOfTheVariable",
                    [](const Tree& tree) {
                        tree.Prefix("vpfx", kMapOff);
                        // Here the drive leads to the game's folder itself and not to one above
                        // it, which must count as well.
                        tree.Link("vpfx/dosdevices/e:", tree.At("games/Sorvane"));
                        return Launch{{tree.Folder("games/Sorvane")}, tree.At("vpfx")};
                    },
                    WineIn("$T/vpfx", PrefixSource::Drive, false)},
        RuntimeCase{"DriveOfTheRootLeadsNowhere",
                    [](const Tree& tree) {
                        tree.Prefix("home/.wine", kMapOff);
                        tree.Prefix("vpfx", kMapOn);
                        // A drive on "/" contains every path and so says nothing about the game.
                        // If it counted, a HOME/.wine with such a drive would always beat the
                        // variable; here the variable must win.
                        tree.Link("home/.wine/dosdevices/z:", "/");
                        return Launch{{tree.Folder("games/Sorvane")}, tree.At("vpfx")};
                    },
                    WineIn("$T/vpfx", PrefixSource::Variable)},
        RuntimeCase{"Variable",
                    [](const Tree& tree) {
                        // Both prefixes exist and neither has a drive that leads to the game, so
                        // the variable goes before HOME/.wine.
                        tree.Prefix("home/.wine", kMapOn);
                        tree.Prefix("vpfx", kMapOff);
                        return Launch{{tree.Folder("games/Sorvane")}, tree.At("vpfx")};
                    },
                    WineIn("$T/vpfx", PrefixSource::Variable, false)},
        RuntimeCase{"HomeWine",
                    [](const Tree& tree) {
                        tree.Prefix("home/.wine", kMapOff);
                        return Launch{{tree.Folder("games/Sorvane")}};
                    },
                    WineIn("$T/home/.wine", PrefixSource::Home, false)},
        RuntimeCase{"HomeWineNotMadeYet",
                    [](const Tree& tree) { return Launch{{tree.Folder("games/Sorvane")}}; },
                    kHomeWine},
        RuntimeCase{"NoPrefixAtAll",
                    [](const Tree& tree) {
                        // With neither HOME nor the variable there is no folder left to name, so
                        // the prefix is empty and its source None.
                        return Launch{{tree.Folder("games/Sorvane")}, std::nullopt, false};
                    },
                    Want{}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- hostile Steam files ------------------------------------------------------------
// Files that are not what Steam writes count as absent: the answer is the one
// without them, and no read waits on anything.

INSTANTIATE_TEST_SUITE_P(
    Hostile, GameRuntimeTest,
    ::testing::Values(
        // Larger than any Steam file is read: the second library stays unknown.
        RuntimeCase{"HugeLibraryFolders",
                    [](const Tree& tree) {
                        Launch run = InSecondLibrary(tree, "", "");
                        // A valid list followed by 20 MiB of noise. A reader that cut the file at
                        // its limit and parsed the beginning would still find lib2, so the
                        // expected answer shows that an oversized file is dropped as a whole.
                        tree.File(kRoot + "/steamapps/libraryfolders.vdf",
                                  LibraryFoldersNew({tree.At("lib2")}) + Garbage(20u << 20, 1));
                        return run;
                    },
                    ProtonApp(kApp)},
        RuntimeCase{"GarbageLibraryFolders",
                    [](const Tree& tree) {
                        Launch run = InSecondLibrary(tree, "", "");
                        tree.File(kRoot + "/steamapps/libraryfolders.vdf", Garbage(1u << 20, 2));
                        return run;
                    },
                    ProtonApp(kApp)},
        RuntimeCase{"GarbageLocalConfig",
                    [](const Tree& tree) {
                        const std::string game = InRoot(tree);
                        // The app is found by its manifest as usual; unreadable settings leave it
                        // at the defaults and do not hide the app or its prefix.
                        tree.UserFile("1001", "localconfig.vdf", Garbage(256u << 10, 3));
                        return Launch{{game}};
                    },
                    kRootApp},
        RuntimeCase{"GarbageShortcuts",
                    [](const Tree& tree) {
                        tree.UserFile("1001", "shortcuts.vdf", Garbage(256u << 10, 5));
                        return Launch{{tree.Folder("games/Sorvane")}};
                    },
                    kHomeWine},
        RuntimeCase{"ShortcutsHeaderThenGarbage",
                    [](const Tree& tree) {
                        // The beginning is well formed and opens the list and its first entry, so
                        // the parser is already two levels deep when the noise starts. It must
                        // give up there without yielding a shortcut.
                        tree.UserFile("1001", "shortcuts.vdf",
                                      BinMap("shortcuts") + BinMap("0") + Garbage(64u << 10, 6));
                        return Launch{{tree.Folder("games/Sorvane")}};
                    },
                    kHomeWine},
        RuntimeCase{"FifoAsAppManifest",
                    [](const Tree& tree) {
                        // The FIFOs stand beside the good manifest in the same folder. They must
                        // be skipped without waiting, and the search must go on to the real one.
                        tree.Fifo(kRoot + "/steamapps/appmanifest_1.acf");
                        tree.Fifo(kRoot + "/steamapps/appmanifest_99999999.acf");
                        return Launch{{InRoot(tree)}};
                    },
                    kRootApp},
        RuntimeCase{"FifoAsTheOnlyAppManifest",
                    [](const Tree& tree) {
                        const std::string game = tree.Folder(kRoot + "/steamapps/common/Sorvane");
                        // The name carries the right id, but a name is not enough: the link to the
                        // game folder is in the manifest's content, which cannot be read.
                        tree.Fifo(kRoot + "/steamapps/appmanifest_1234560.acf");
                        return Launch{{game}};
                    },
                    kHomeWine},
        RuntimeCase{"FifoAsLibraryFolders",
                    [](const Tree& tree) {
                        Launch run = InSecondLibrary(tree, "", "");
                        // The first place for the list is unusable and the second one is good. An
                        // unreadable file must not end the search for the other.
                        tree.Fifo(kRoot + "/steamapps/libraryfolders.vdf");
                        tree.File(kRoot + "/config/libraryfolders.vdf",
                                  LibraryFoldersOld({tree.At("lib2")}));
                        return run;
                    },
                    RootAppWith([](Want& w) { w.enable_hidraw = "1"; })},
        RuntimeCase{"FifoAsLocalConfig",
                    [](const Tree& tree) {
                        tree.Fifo(kRoot + "/userdata/1001/config/localconfig.vdf");
                        return Launch{{InRoot(tree)}};
                    },
                    kRootApp},
        RuntimeCase{"FifoAsShortcuts",
                    [](const Tree& tree) {
                        tree.Fifo(kRoot + "/userdata/1001/config/shortcuts.vdf");
                        return Launch{{tree.Folder("games/Sorvane")}};
                    },
                    kHomeWine},
        RuntimeCase{"LinkLoopAsLibrary",
                    [](const Tree& tree) {
                        // The two links point at each other, so resolving either of them fails.
                        // The list holds a loop itself and a path below a loop before the good
                        // library, which must still be reached as the third entry.
                        tree.Link("loop-a", tree.At("loop-b"));
                        tree.Link("loop-b", tree.At("loop-a"));
                        return InSecondLibrary(
                            tree, "/steamapps/libraryfolders.vdf",
                            LibraryFoldersNew(
                                {tree.At("loop-a"), tree.At("loop-b/steamapps"), tree.At("lib2")}));
                    },
                    RootAppWith([](Want& w) { w.enable_hidraw = "1"; })},
        // ~/.local/share/Steam is a loop; ~/.steam/steam is the root.
        RuntimeCase{"LinkLoopAsSteamRoot",
                    [](const Tree& tree) {
                        // The usual root cannot be resolved, so everything this case needs is
                        // placed under the other one.
                        tree.Link("home/.local/share/Steam", tree.At("home/.local/share/Steam2"));
                        tree.Link("home/.local/share/Steam2", tree.At("home/.local/share/Steam"));
                        const std::string root = "home/.steam/steam";
                        tree.CompatData(root, kApp, "9.0-203\n", kMapOff);
                        const std::string game = tree.Install(root, kApp);
                        // UserFile would write below kRoot, which is the loop here.
                        tree.File(root + "/userdata/1001/config/localconfig.vdf",
                                  LocalConfig(Settings("0")));
                        return Launch{{game}};
                    },
                    RootAppWith([](Want& w) {
                        w.prefix = "$T/home/.steam/steam/steamapps/compatdata/1234560/pfx";
                        w.steam_input_ps = false;
                    })},
        RuntimeCase{"LinkLoopAsTheOnlySteamRoot",
                    [](const Tree& tree) {
                        // A link to itself is the shortest loop. With no other root the search
                        // must end and fall back to plain Wine.
                        tree.Link("home/.local/share/Steam", tree.At("home/.local/share/Steam"));
                        return Launch{{tree.Folder("games/Sorvane")}};
                    },
                    kHomeWine},
        // Every manifest names the game in its name, so that each is read
        // whole; only the last one's installdir is the game's.
        RuntimeCase{"TenThousandManifests",
                    [](const Tree& tree) {
                        // Ids 1 to 9999 get folders named "Sorvane 1" to "Sorvane 9999"; Install
                        // below adds number 10000 with the plain name. No folders are made for the
                        // decoys, since only their manifests matter.
                        for (std::uint32_t id = 1; id < 10000; ++id)
                            tree.File(
                                kRoot + "/steamapps/appmanifest_" + std::to_string(id) + ".acf",
                                Manifest(id, "Sorvane " + std::to_string(id)));
                        tree.CompatData(kRoot, 10000, "9.0-203\n", kMapOff);
                        return Launch{{tree.Install(kRoot, 10000)}};
                    },
                    RootAppWith([](Want& w) {
                        w.app = 10000;
                        w.prefix = "$T/" + kRoot + "/steamapps/compatdata/10000/pfx";
                    })}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- version texts ----------------------------------------------------------------

struct VersionCase {
    // Shared by two fixtures, so that each text goes only to the parser it is meant for.
    const char* name;
    const char* text;
    // nullopt means that the text holds no version; it is also what the parser must give for empty
    // text and noise.
    std::optional<WineVersion> want;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class WineVersionTextTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(WineVersionTextTest, ReadsWhatWinePrints) {
    EXPECT_EQ(ParseWineVersion(GetParam().text), GetParam().want);
}

// Both numbers are required: "wine-10" gives nothing, while "wine-9.22 (Staging)" gives 9.22. What
// follows the minor number is ignored, so a release candidate of 10.0 counts as 10.0.
INSTANTIATE_TEST_SUITE_P(
    Texts, WineVersionTextTest,
    ::testing::Values(VersionCase{"Debian", "wine-8.0 (Debian 8.0~repack-4)", WineVersion{8, 0}},
                      VersionCase{"Plain", "wine-10.0", WineVersion{10, 0}},
                      VersionCase{"Staging", "wine-9.22 (Staging)", WineVersion{9, 22}},
                      VersionCase{"ReleaseCandidate", "wine-10.0-rc3", WineVersion{10, 0}},
                      VersionCase{"Empty", "", std::nullopt},
                      VersionCase{"NameAlone", "wine-", std::nullopt},
                      VersionCase{"NoMinor", "wine-10", std::nullopt},
                      VersionCase{"NoNumber", "wine-x.y", std::nullopt},
                      VersionCase{"NotWine", "usage: wine PROGRAM [ARGUMENTS...]", std::nullopt},
                      VersionCase{"Garbage", "\x01\xff\x7f", std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class ProtonVersionTextTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ProtonVersionTextTest, ReadsPrefixVersionsAndNames) {
    EXPECT_EQ(ParseProtonVersion(GetParam().text), GetParam().want);
}

// A number after the name may lack a minor part: "GE-Proton9-20" is 9.0, and the 20 is not a minor
// version. A bare "9-203" without a name is refused. In "1727106995 proton-9.0-3" the leading
// number must not be taken for the version.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProtonVersionTextTest,
    ::testing::Values(VersionCase{"PrefixVersion", "9.0-203", WineVersion{9, 0}},
                      VersionCase{"PrefixVersionLine", "10.0-101\n", WineVersion{10, 0}},
                      VersionCase{"GloriousEggroll", "GE-Proton9-20", WineVersion{9, 0}},
                      VersionCase{"ReleaseTag", "proton-9.0-3", WineVersion{9, 0}},
                      VersionCase{"DisplayName", "Proton 10.0", WineVersion{10, 0}},
                      VersionCase{"BuildVersionFile", "1727106995 proton-9.0-3\n",
                                  WineVersion{9, 0}},
                      VersionCase{"Empty", "", std::nullopt},
                      VersionCase{"NameAlone", "Proton", std::nullopt},
                      VersionCase{"Experimental", "Proton Experimental", std::nullopt},
                      VersionCase{"NoMinorInAPrefixVersion", "9-203", std::nullopt},
                      VersionCase{"Garbage", "\x01\xff garbage", std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- launch options -----------------------------------------------------------------

struct OptionCase {
    const char* name;
    const char* options;
    // An empty string stands both for a variable that is not set and for one set to nothing; the
    // function's result does not tell them apart.
    const char* want;  // PROTON_ENABLE_HIDRAW's value
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class LaunchOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(LaunchOptionTest, ReadsTheVariableBeforeTheCommand) {
    EXPECT_EQ(LaunchOptionValue(GetParam().options, "PROTON_ENABLE_HIDRAW"), GetParam().want);
}

// The name must match exactly, in the same case and directly before the equals sign. Quotes may
// enclose the value or the whole word; they keep spaces together and are not part of the result.
// Of two settings of the variable before the command the later one counts.
INSTANTIATE_TEST_SUITE_P(
    Options, LaunchOptionTest,
    ::testing::Values(
        OptionCase{"Alone", "PROTON_ENABLE_HIDRAW=1 %command%", "1"},
        OptionCase{"AmongSeveralWords",
                   "DXVK_HUD=1 PROTON_ENABLE_HIDRAW=0x054C/0x0CE6,0x054C/0x09CC gamemoderun "
                   "%command% -windowed",
                   "0x054C/0x0CE6,0x054C/0x09CC"},
        OptionCase{"QuotedValue", "PROTON_ENABLE_HIDRAW=\"0x054C/0x0CE6 0x054C/0x09CC\" %command%",
                   "0x054C/0x0CE6 0x054C/0x09CC"},
        OptionCase{"QuotedWord", "'PROTON_ENABLE_HIDRAW=0x054C/0x0CE6' %command%", "0x054C/0x0CE6"},
        OptionCase{"TabsBetweenWords", "\tPROTON_ENABLE_HIDRAW=1\t%command%", "1"},
        OptionCase{"EmptyValue", "PROTON_ENABLE_HIDRAW= %command%", ""},
        OptionCase{"Absent", "PROTON_LOG=1 %command% -novid", ""}, OptionCase{"NoOptions", "", ""},
        OptionCase{"LongerName", "PROTON_ENABLE_HIDRAW_ALL=1 %command%", ""},
        OptionCase{"NameWithoutValue", "PROTON_ENABLE_HIDRAW %command%", ""},
        OptionCase{"OtherCase", "proton_enable_hidraw=1 %command%", ""},
        // Words after the command are the game's arguments, not its environment.
        OptionCase{"AfterTheCommand", "%command% PROTON_ENABLE_HIDRAW=1", ""},
        // Without %command% Steam appends the options to the game's command line.
        OptionCase{"WithoutTheCommand", "PROTON_ENABLE_HIDRAW=1", ""},
        OptionCase{"LastOneWins",
                   "PROTON_ENABLE_HIDRAW=1 PROTON_ENABLE_HIDRAW=0x054C/0x0CE6 %command%",
                   "0x054C/0x0CE6"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- the player's choice ------------------------------------------------------------

GameRuntime FoundWine() {
    // The path is only a text here, since applying a choice needs no files. The version is left
    // unset, and the mapping option is false, against its default, so that losing it would be
    // noticed.
    GameRuntime found;
    found.prefix = {"/home/p/.wine", PrefixSource::Home};
    found.bus.map_controllers = false;
    return found;
}

// Sets fields that a change to Wine leaves alone: the app, the prefix, the hidraw list and the
// prefix's option. If any of them were reset, the comparison of the whole object would fail.
GameRuntime FoundProton() {
    GameRuntime found;
    found.kind = RuntimeKind::Proton;
    found.version = WineVersion{9, 0};
    found.steam_input_ps = true;
    found.proton_enable_hidraw = "0x054C/0x0CE6";
    found.steam_app = kApp;
    found.prefix = {"/steam/steamapps/compatdata/1234560/pfx", PrefixSource::Steam};
    found.bus.disable_hidraw = true;
    return found;
}

struct ChoiceCase {
    const char* name;
    GameRuntime found;
    RuntimeChoice choice;
    // This field and the two after it are the complete expected change; everything else must come
    // out equal to `found`.
    RuntimeKind kind;
    std::optional<WineVersion> version;
    bool steam_input_ps;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class RuntimeChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RuntimeChoiceTest, ChangesOnlyTheKindVersionAndSteamInput) {
    const ChoiceCase& c = GetParam();
    // The expectation starts as a copy of what was found. The three single checks name the field
    // that went wrong, and the comparison of the whole then covers the fields that must not
    // change.
    GameRuntime want = c.found;
    want.kind = c.kind;
    want.version = c.version;
    want.steam_input_ps = c.steam_input_ps;
    const GameRuntime chosen = ApplyRuntimeChoice(c.found, c.choice);
    EXPECT_EQ(chosen.kind, want.kind);
    EXPECT_EQ(chosen.version, want.version);
    EXPECT_EQ(chosen.steam_input_ps, want.steam_input_ps);
    EXPECT_TRUE(chosen == want) << "the prefix, its options or the app changed";
}

// A range of Wine versions is represented by its upper end, so 9.1 to 10.8 gives 10.8, and the
// open range from 10.9 gives no version. Choosing Proton keeps a detected Proton's 9.0, while a
// detected Wine without a version becomes Proton 10.0. Each choice other than Detected also sets
// steam_input_ps, and every Wine choice clears it.
INSTANTIATE_TEST_SUITE_P(
    Choices, RuntimeChoiceTest,
    ::testing::Values(
        ChoiceCase{"WineDetected", FoundWine(), RuntimeChoice::Detected, RuntimeKind::Wine,
                   std::nullopt, false},
        ChoiceCase{"ProtonDetected", FoundProton(), RuntimeChoice::Detected, RuntimeKind::Proton,
                   WineVersion{9, 0}, true},
        ChoiceCase{"WineUpTo9_0", FoundWine(), RuntimeChoice::WineUpTo9_0, RuntimeKind::Wine,
                   WineVersion{9, 0}, false},
        ChoiceCase{"ProtonToWineUpTo9_0", FoundProton(), RuntimeChoice::WineUpTo9_0,
                   RuntimeKind::Wine, WineVersion{9, 0}, false},
        ChoiceCase{"Wine9_1To10_8", FoundWine(), RuntimeChoice::Wine9_1To10_8, RuntimeKind::Wine,
                   WineVersion{10, 8}, false},
        ChoiceCase{"ProtonToWine9_1To10_8", FoundProton(), RuntimeChoice::Wine9_1To10_8,
                   RuntimeKind::Wine, WineVersion{10, 8}, false},
        ChoiceCase{"Wine10_9AndNewer", FoundWine(), RuntimeChoice::Wine10_9AndNewer,
                   RuntimeKind::Wine, std::nullopt, false},
        ChoiceCase{"ProtonToWine10_9AndNewer", FoundProton(), RuntimeChoice::Wine10_9AndNewer,
                   RuntimeKind::Wine, std::nullopt, false},
        ChoiceCase{"WineToProtonSteamInput", FoundWine(), RuntimeChoice::ProtonSteamInput,
                   RuntimeKind::Proton, WineVersion{10, 0}, true},
        ChoiceCase{"ProtonSteamInput", FoundProton(), RuntimeChoice::ProtonSteamInput,
                   RuntimeKind::Proton, WineVersion{9, 0}, true},
        ChoiceCase{"WineToProtonNoSteamInput", FoundWine(), RuntimeChoice::ProtonNoSteamInput,
                   RuntimeKind::Proton, WineVersion{10, 0}, false},
        ChoiceCase{"ProtonNoSteamInput", FoundProton(), RuntimeChoice::ProtonNoSteamInput,
                   RuntimeKind::Proton, WineVersion{9, 0}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
