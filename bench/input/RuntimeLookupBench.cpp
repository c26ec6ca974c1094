// Cost of finding the game's runtime (FindGameRuntime), which the joypads'
// set-up pays once before the first pad is offered:
// - a game folder outside Steam with a plain ~/.wine prefix whose system.reg
//   is a realistic 1.6 MB, with and without reading that system.reg;
// - a Steam game in a library of 500 app manifests, its Proton prefix's
//   system.reg as large, and a localconfig.vdf with settings for every app;
// - a hostile system.reg of 32 MiB of newlines, the largest that is read
//   (PrefixWinebusOptions alone).
// Every tree is built under a temporary folder that serves as HOME; the
// files are read warm from the page cache, as on a second start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "platform/dinput/GameRuntime.h"
#include "platform/dinput/SteamApp.h"
#include "platform/dinput/WinePrefix.h"
#include "platform/dinput/WinebusOptions.h"

namespace {

constexpr std::uint32_t kGameApp = 1234560;

// A temporary folder, removed with everything in it at the end.
class Scratch {
public:
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = std::filesystem::canonical(pattern).string();
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool Ok() const { return !path_.empty(); }
    std::string At(const std::string& relative) const { return path_ + "/" + relative; }
    std::string Folder(const std::string& relative) const {
        std::filesystem::create_directories(At(relative));
        return At(relative);
    }
    void File(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = At(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::string path_;
};

// A system.reg of about `bytes` bytes as a used prefix holds it: class and
// software keys with string, DWORD and long hex values, Wine's keys sorted as
// Wine writes them, and the winebus key among the System keys near the end.
std::string RealisticSystemReg(std::size_t bytes) {
    std::string text =
        "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
    char line[256];
    for (unsigned i = 0; text.size() < bytes * 9 / 10; ++i) {
        std::snprintf(line, sizeof line,
                      "[Software\\\\Classes\\\\CLSID\\\\{%08X-1234-5678-9ABC-DEF012345678}] "
                      "1700000000\n#time=1da0000000000000\n@=\"Component %u\"\n",
                      i, i);
        text += line;
        std::snprintf(line, sizeof line, "\"ThreadingModel\"=\"Both\"\n\"Version\"=dword:%08x\n",
                      i);
        text += line;
        if (i % 8 == 0) {
            text += "\"Data\"=hex:";
            for (int k = 0; k < 96; ++k) {
                std::snprintf(line, sizeof line, "%02x,%s", (i + static_cast<unsigned>(k)) & 0xFF,
                              k % 24 == 23 ? "\\\n  " : "");
                text += line;
            }
            text += "00\n";
        }
        text += "\n";
    }
    text +=
        "[System\\\\CurrentControlSet\\\\Services\\\\WineBus] 1700000000\n#time=1da0000000000000\n"
        "\"DisplayName\"=\"Wine Bus\"\n\"Map Controllers\"=dword:00000000\n\"Start\"=dword:"
        "00000003\n\n";
    for (unsigned i = 0; text.size() < bytes; ++i) {
        std::snprintf(line, sizeof line,
                      "[System\\\\CurrentControlSet\\\\Services\\\\Service%u] 1700000000\n"
                      "\"Start\"=dword:00000003\n\"Type\"=dword:00000001\n\n",
                      i);
        text += line;
    }
    return text;
}

void MakePrefix(const Scratch& scratch, const std::string& relative, const std::string& reg) {
    scratch.Folder(relative + "/drive_c/windows/system32");
    scratch.File(relative + "/system.reg", reg);
    scratch.File(relative + "/user.reg", "WINE REGISTRY Version 2\n");
}

std::string Manifest(std::uint32_t appid, const std::string& installdir) {
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + std::to_string(appid) +
           "\"\n\t\"Universe\"\t\t\"1\"\n\t\"name\"\t\t\"" + installdir +
           "\"\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" + installdir +
           "\"\n\t\"LastUpdated\"\t\t\"1700000000\"\n\t\"SizeOnDisk\"\t\t\"123456789\"\n\t"
           "\"buildid\"\t\t\"1000\"\n\t\"InstalledDepots\"\n\t{\n\t\t\"" +
           std::to_string(appid + 1) +
           "\"\n\t\t{\n\t\t\t\"manifest\"\t\t\"1234567890123456789\"\n\t\t\t\"size\"\t\t"
           "\"123456789\"\n\t\t}\n\t}\n}\n";
}

// A game folder outside Steam and ~/.wine with a 1.6 MB system.reg.
struct PlainWine {
    Scratch scratch;
    std::vector<std::string> game;
    std::string home;
    PlainWine() {
        home = scratch.Folder("home");
        MakePrefix(scratch, "home/.wine", RealisticSystemReg(1600u << 10));
        game = {scratch.Folder("games/Sorvane")};
    }
};

// A Steam library of `manifests` apps, the game among them (its manifest
// read last or not, as the folder lists it), its Proton prefix, and a
// localconfig.vdf with a block for every app.
struct SteamLibrary {
    Scratch scratch;
    std::vector<std::string> game;
    std::string home;
    explicit SteamLibrary(std::uint32_t manifests) {
        home = scratch.Folder("home");
        const std::string root = "home/.local/share/Steam";
        std::string apps;
        for (std::uint32_t i = 0; i < manifests; ++i) {
            const std::uint32_t id = i + 1 == manifests ? kGameApp : 10 + i * 10;
            const std::string dir = i + 1 == manifests ? "Sorvane" : "Game " + std::to_string(id);
            scratch.File(root + "/steamapps/appmanifest_" + std::to_string(id) + ".acf",
                         Manifest(id, dir));
            scratch.Folder(root + "/steamapps/common/" + dir);
            apps += "\t\t\t\t\t\"" + std::to_string(id) +
                    "\"\n\t\t\t\t\t{\n\t\t\t\t\t\t\"LastPlayed\"\t\t\"1700000000\"\n\t\t\t\t\t\t"
                    "\"Playtime\"\t\t\"120\"\n\t\t\t\t\t\t\"cloud\"\n\t\t\t\t\t\t{\n\t\t\t\t\t\t\t"
                    "\"last_sync_state\"\t\t\"synchronized\"\n\t\t\t\t\t\t}\n\t\t\t\t\t}\n";
        }
        scratch.File(root + "/steamapps/libraryfolders.vdf",
                     "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + scratch.At(root) +
                         "\"\n\t}\n}\n");
        scratch.File(root + "/steamapps/compatdata/" + std::to_string(kGameApp) + "/version",
                     "9.0-203\n");
        MakePrefix(scratch, root + "/steamapps/compatdata/" + std::to_string(kGameApp) + "/pfx",
                   RealisticSystemReg(1600u << 10));
        scratch.File(root + "/userdata/1001/config/localconfig.vdf",
                     "\"UserLocalConfigStore\"\n{\n\t\"SteamController_PSSupport\"\t\t\"1\"\n\t"
                     "\"Software\"\n\t{\n\t\t\"Valve\"\n\t\t{\n\t\t\t\"Steam\"\n\t\t\t{\n\t\t\t\t"
                     "\"apps\"\n\t\t\t\t{\n" +
                         apps + "\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}\n");
        game = {scratch.At(root + "/steamapps/common/Sorvane")};
    }
};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(sorvane::bench::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
}

void BM_NoSteamPlainWine(benchmark::State& state) {
    const PlainWine tree;
    if (!tree.scratch.Ok()) return state.SkipWithError("no temporary folder");
    const std::uint64_t before = sorvane::bench::AllocationCount();
    GameRuntime found;
    for (auto _ : state) {
        found = FindGameRuntime(tree.game, nullptr, tree.home.c_str());
        benchmark::DoNotOptimize(found);
    }
    ReportAllocations(state, before);
    if (found.prefix.source != PrefixSource::Home || found.bus.map_controllers)
        state.SkipWithError("the prefix or its option was not found");
}

// The same look-up without the system.reg read: Steam's roots and the
// prefix's rules only.
void BM_NoSteamPlainWineWithoutRegistry(benchmark::State& state) {
    const PlainWine tree;
    if (!tree.scratch.Ok()) return state.SkipWithError("no temporary folder");
    const std::uint64_t before = sorvane::bench::AllocationCount();
    FoundPrefix prefix;
    for (auto _ : state) {
        std::optional<SteamApp> app = FindSteamApp(tree.game, FindSteamRoots(tree.home));
        benchmark::DoNotOptimize(app);
        prefix = FindWinePrefix(tree.game, nullptr, tree.home.c_str());
        benchmark::DoNotOptimize(prefix);
    }
    ReportAllocations(state, before);
    if (prefix.source != PrefixSource::Home) state.SkipWithError("the prefix was not found");
}

void BM_SteamLibrary(benchmark::State& state) {
    const SteamLibrary tree(static_cast<std::uint32_t>(state.range(0)));
    if (!tree.scratch.Ok()) return state.SkipWithError("no temporary folder");
    const std::uint64_t before = sorvane::bench::AllocationCount();
    GameRuntime found;
    for (auto _ : state) {
        found = FindGameRuntime(tree.game, nullptr, tree.home.c_str());
        benchmark::DoNotOptimize(found);
    }
    ReportAllocations(state, before);
    if (found.kind != RuntimeKind::Proton || found.steam_app != kGameApp ||
        found.prefix.source != PrefixSource::Steam || found.bus.map_controllers)
        state.SkipWithError("the app, its prefix or its option was not found");
}

void BM_SteamLibraryWithoutRegistry(benchmark::State& state) {
    const SteamLibrary tree(static_cast<std::uint32_t>(state.range(0)));
    if (!tree.scratch.Ok()) return state.SkipWithError("no temporary folder");
    const std::uint64_t before = sorvane::bench::AllocationCount();
    std::optional<SteamApp> app;
    for (auto _ : state) {
        app = FindSteamApp(tree.game, FindSteamRoots(tree.home));
        benchmark::DoNotOptimize(app);
    }
    ReportAllocations(state, before);
    if (!app || app->appid != kGameApp) state.SkipWithError("the app was not found");
}

void BM_PrefixWinebusOptions(benchmark::State& state, std::string reg) {
    Scratch scratch;
    if (!scratch.Ok()) return state.SkipWithError("no temporary folder");
    MakePrefix(scratch, "pfx", reg);
    const std::string prefix = scratch.At("pfx");
    reg = std::string();
    const std::uint64_t before = sorvane::bench::AllocationCount();
    for (auto _ : state) {
        WinebusOptions options = PrefixWinebusOptions(prefix);
        benchmark::DoNotOptimize(options);
    }
    ReportAllocations(state, before);
    state.SetBytesProcessed(
        state.iterations() *
        static_cast<std::int64_t>(std::filesystem::file_size(prefix + "/system.reg")));
}

BENCHMARK(BM_NoSteamPlainWine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoSteamPlainWineWithoutRegistry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteamLibrary)->Arg(500)->ArgName("manifests")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteamLibraryWithoutRegistry)
    ->Arg(500)
    ->ArgName("manifests")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PrefixWinebusOptions, realistic_1_6MB, RealisticSystemReg(1600u << 10))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PrefixWinebusOptions, newlines_32MiB, std::string(kMaxRegistryBytes, '\n'))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
