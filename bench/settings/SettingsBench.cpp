// Speed and allocations of the settings file store on a full file (128 items
// in four sections), with inih's parse of the same file as the yardstick.
//
// The files live in a fresh directory under $SORVANE_BENCH_DIR (default
// /tmp). Saving flushes to disk, so the save figures depend on that file
// system: point it at /dev/shm to see the cost without the disk.
#include <fcntl.h>
#include <ini.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/CpuTimeReporter.h"
#include "document/SettingsDocument.h"
#include "settings/AtomicFile.h"
#include "settings/COrunInf.h"
#include "settings/FileStamp.h"
#include "settings/GameSettings.h"
#include "settings/InfWriter.h"
#include "settings/SettingsSnapshot.h"

namespace {

// The game's keys, in the file's order.
constexpr auto kGameKeys = [] {
    std::array<const char*, kGameSettingFields.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kGameSettingFields[i].key;
    return keys;
}();

class BenchFiles {
public:
    BenchFiles() {
        const char* base = std::getenv("SORVANE_BENCH_DIR");
        std::string pattern =
            std::string(base != nullptr ? base : "/tmp") + "/sorvane-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        full = dir_ + "/full.inf";
        saved = dir_ + "/saved.inf";

        // 30 items before any header, 40 + 40 in two sections, and the game's
        // keys in the last section, where look-ups search.
        std::string text;
        auto items = [&](const char* prefix, int count) {
            for (int i = 0; i < count; ++i) {
                text +=
                    std::string(prefix) + std::to_string(i) + "=" + std::to_string(i * 37) + "\r\n";
            }
        };
        items("GLOBAL_OPTION_", 30);
        text += "[Display]\r\n";
        items("DISPLAY_OPTION_", 40);
        text += "[Sound]\r\n";
        items("SOUND_OPTION_", 40);
        text += "[Game]\r\n";
        for (std::size_t i = 0; i < kGameKeys.size(); ++i) {
            text += std::string(kGameKeys[i]) + "=" + std::to_string(i) + "\r\n";
        }
        std::FILE* file = std::fopen(full.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        size = text.size();
    }
    ~BenchFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // A file to save in a folder that holds `others` files besides it, as a
    // game folder does: each save reads the folder for leftovers of killed
    // saves. Made once, on first use.
    std::string SavedAmong(int others) {
        if (others == 0) return saved;
        const std::string folder = dir_ + "/crowded";
        if (::mkdir(folder.c_str(), 0755) == 0) {
            for (int i = 0; i < others; ++i) {
                std::FILE* file = std::fopen((folder + "/data" + std::to_string(i)).c_str(), "wb");
                if (file != nullptr) std::fclose(file);
            }
        }
        return folder + "/saved.inf";
    }

    // A settings file grown to 50 MB (the game's keys, then comment lines), made
    // on first use: the idle window must not pay for what it cannot use.
    const std::string& Huge() {
        if (!huge_.empty()) return huge_;
        huge_ = dir_ + "/huge.inf";
        std::FILE* file = std::fopen(huge_.c_str(), "wb");
        std::string text;
        for (std::size_t i = 0; i < kGameKeys.size(); ++i)
            text += std::string(kGameKeys[i]) + "=" + std::to_string(i) + "\r\n";
        const std::string comment =
            "; a comment line in a settings file that grew far too long\r\n";
        std::string block;
        while (block.size() < (1 << 20)) block += comment;
        std::fwrite(text.data(), 1, text.size(), file);
        for (int mb = 0; mb < 50; ++mb) std::fwrite(block.data(), 1, block.size(), file);
        std::fclose(file);
        return huge_;
    }

    // A fresh subfolder of the bench folder, made on first use.
    std::string Folder(const std::string& name) {
        const std::string folder = dir_ + "/" + name;
        ::mkdir(folder.c_str(), 0755);
        return folder;
    }

    std::string full;
    std::string saved;
    std::size_t size = 0;

private:
    std::string dir_;
    std::string huge_;
};

BenchFiles& Files() {
    static BenchFiles files;
    return files;
}

// Reports heap allocations per iteration made inside the timed loop.
class AllocationReport {
public:
    explicit AllocationReport(benchmark::State& state)
        : state_(state), start_(sorvane::bench::AllocationCount()) {}
    ~AllocationReport() {
        double made = static_cast<double>(sorvane::bench::AllocationCount() - start_);
        state_.counters["allocs/iter"] = made / static_cast<double>(state_.iterations());
        state_.SetBytesProcessed(static_cast<int64_t>(state_.iterations() * Files().size));
    }

private:
    benchmark::State& state_;
    uint64_t start_;
};

void BM_StoreLoad(benchmark::State& state) {
    COrunInf inf;
    const char* path = Files().full.c_str();
    {
        AllocationReport report(state);
        for (auto _ : state) {
            if (!inf.Load(path)) state.SkipWithError("load failed");
            benchmark::DoNotOptimize(inf.ItemCount);
        }
    }
    if (inf.ItemCount != 128) state.SkipWithError("file not read whole");
}
BENCHMARK(BM_StoreLoad);

void BM_StoreLoadAndReadInts(benchmark::State& state) {
    COrunInf inf;
    const char* path = Files().full.c_str();
    AllocationReport report(state);
    for (auto _ : state) {
        inf.Load(path);
        int32_t sum = 0;
        for (const char* key : kGameKeys) {
            int32_t number = 0;
            if (!inf.ReadInt(number, key)) state.SkipWithError("key not found");
            sum += number;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StoreLoadAndReadInts);

// inih with a handler that keeps the items in a fixed table, as the store does.
struct InihTable {
    struct Entry {
        char section[64];
        char key[256];
        char value[256];
    };
    std::array<Entry, 128> entries;
    int count = 0;
};

template <std::size_t N>
void CopyBounded(char (&field)[N], const char* text) {
    std::size_t n = ::strnlen(text, N - 1);
    std::memcpy(field, text, n);
    field[n] = '\0';
}

int KeepItem(void* user, const char* section, const char* name, const char* value) {
    auto* table = static_cast<InihTable*>(user);
    if (table->count == static_cast<int>(table->entries.size())) return 0;
    InihTable::Entry& entry = table->entries[static_cast<std::size_t>(table->count++)];
    CopyBounded(entry.section, section);
    CopyBounded(entry.key, name);
    CopyBounded(entry.value, value);
    return 1;
}

int CountItem(void* user, const char*, const char*, const char*) {
    ++*static_cast<int*>(user);
    return 1;
}

// inih's parse, keeping the items in a fixed table like the store's Load.
void BM_InihParse(benchmark::State& state) {
    InihTable table;
    const char* path = Files().full.c_str();
    {
        AllocationReport report(state);
        for (auto _ : state) {
            table.count = 0;
            if (ini_parse(path, KeepItem, &table) != 0) state.SkipWithError("inih failed");
            benchmark::DoNotOptimize(table.count);
        }
    }
    if (table.count != 128) state.SkipWithError("inih did not read the file whole");
}
BENCHMARK(BM_InihParse);

// inih's parse alone: the handler only counts.
void BM_InihParseOnly(benchmark::State& state) {
    const char* path = Files().full.c_str();
    int count = 0;
    {
        AllocationReport report(state);
        for (auto _ : state) {
            if (ini_parse(path, CountItem, &count) != 0) state.SkipWithError("inih failed");
            benchmark::DoNotOptimize(count);
        }
    }
}
BENCHMARK(BM_InihParseOnly);

void BM_StoreWriteIntsAndSave(benchmark::State& state) {
    COrunInf inf;
    inf.Load(Files().full.c_str());
    const char* path = Files().saved.c_str();
    int32_t round = 0;
    AllocationReport report(state);
    for (auto _ : state) {
        ++round;
        for (const char* key : kGameKeys) inf.WriteInt(key, round);
        if (!inf.Save(path)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_StoreWriteIntsAndSave);

// The save alone, through an unnamed temporary file (0) or a named one (1),
// into a folder with no or 1000 other files.
void BM_StoreSave(benchmark::State& state) {
    using sorvane::settings::AtomicFile;
    const AtomicFile::TempKind kind = state.range(0) == 0 ? AtomicFile::TempKind::kUnnamedFirst
                                                          : AtomicFile::TempKind::kNamedOnly;
    const AtomicFile::TempKind previous = AtomicFile::SetTempKind(kind);
    const std::string path = Files().SavedAmong(static_cast<int>(state.range(1)));
    {
        AtomicFile probe;
        if (probe.Open(path.c_str()) != AtomicFile::Status::kOk ||
            probe.Unnamed() != (kind == AtomicFile::TempKind::kUnnamedFirst)) {
            state.SkipWithError("this file system cannot make that kind of temporary file");
        }
    }
    state.SetLabel(kind == AtomicFile::TempKind::kUnnamedFirst ? "unnamed temporary file"
                                                               : "named temporary file");
    COrunInf inf;
    inf.Load(Files().full.c_str());
    {
        AllocationReport report(state);
        for (auto _ : state) {
            if (!inf.Save(path.c_str())) state.SkipWithError("save failed");
        }
    }
    AtomicFile::SetTempKind(previous);
}
BENCHMARK(BM_StoreSave)->ArgNames({"named", "others"})->ArgsProduct({{0, 1}, {0, 1000}});

// The window's save of Sorvane.inf, which the game writes too, in four
// forms: 0 the plain save (write every setting, save), as it was before the
// file was shared; 1 the document's checked save of a file nobody else
// changed; 2 its save after another program changed the file (read, loaded
// fresh, the user's change put on top); 3 as 1, of a file that has been
// still since the watch last looked at it, as it is when a user saves.
// In 1 and 2 every save comes right after the last, so the file's stamp
// never settles, as in the seconds after a change: in 1 the file keeps the
// stamp the last save left, so the save builds on what it wrote and only
// its check before the rename reads the file; in 2 both reads happen. In 3
// the stamp settles at once (the document is told so) and the watch looks
// between the saves (not timed): both reads are looks at the stamp. Runs in
// the bench folder, as the window runs in the game's folder.
void BM_WindowSave(benchmark::State& state) {
    using sorvane::document::SettingsDocument;
    const std::string folder = Files().Folder("window");
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
    std::filesystem::copy_file(Files().full, kSettingsFileName,
                               std::filesystem::copy_options::overwrite_existing);
    const long form = state.range(0);
    constexpr std::array<const char*, 4> kLabels{"plain", "unchanged file", "merging",
                                                 "unchanged, still file"};
    state.SetLabel(kLabels[static_cast<std::size_t>(form)]);
    COrunInf inf;
    GameSettings settings;
    LoadGameSettings(inf, settings);
    auto document =
        std::make_unique<SettingsDocument>(form == 3 ? 0 : sorvane::settings::kStampSettleSeconds);
    document->Load(sorvane::settings::ReadSnapshot(kSettingsFileName));
    document->SetShown(document->Settings);
    const SettingsDocument::AskToReplace ask = [] { return true; };
    // What the other program writes: the game's screenshot counter, counting
    // on (a number of the same width each time, so nothing allocates).
    std::string others = sorvane::settings::InfText(document->Inf);
    const std::size_t counter = others.find("SSCOUNT=");
    if (counter == std::string::npos) std::abort();
    others.replace(counter, others.find('\r', counter) - counter, "SSCOUNT=10000000");
    int32_t round = 0;
    {
        AllocationReport report(state);
        for (auto _ : state) {
            ++round;
            // What happens between two saves, not timed. Every form pauses
            // once, so the pause's own cost leaves the differences.
            state.PauseTiming();
            if (form == 2) {
                std::array<char, 9> number{};
                std::snprintf(number.data(), number.size(), "%08d", 10000000 + round % 80000000);
                others.replace(counter + 8, 8, number.data(), 8);
                const int fd = ::open(kSettingsFileName, O_WRONLY | O_TRUNC | O_CLOEXEC);
                if (fd < 0 || ::write(fd, others.data(), others.size()) < 0) std::abort();
                ::close(fd);
            }
            if (form == 3 && document->TakeOthersChange()) std::abort();
            state.ResumeTiming();

            bool saved = false;
            if (form == 0) {
                settings.WINDOW = round % 2;
                saved = SaveGameSettings(inf, settings);
            } else {
                GameSettings wanted = document->Settings;
                wanted.WINDOW = round % 2;
                const SettingsDocument::Write write = document->Save(wanted, ask);
                saved = write == (form == 2 ? SettingsDocument::Write::kMerged
                                            : SettingsDocument::Write::kWritten);
                document->SetShown(document->Settings);
            }
            if (!saved) state.SkipWithError("save failed or took another path");
        }
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_WindowSave)->ArgName("form")->DenseRange(0, 3);

// The idle window's look at the file twice a second, as the window makes it:
// the file's stamp first, its bytes (at most kSnapshotByteLimit of them) only
// when the stamp allows a change. file:0 is the full settings file, file:1
// one of 50 MB. Settled: the file has been still for longer than
// kStampSettleSeconds, as it is nearly always. Unsettled: every look reads
// and compares the bytes, as in the seconds after a change, and on Windows.
// The share of a core is printed below.
void IdleFileCheck(benchmark::State& state, std::int64_t settleSeconds) {
    using sorvane::settings::FileSnapshot;
    using sorvane::settings::FileStamp;
    using sorvane::settings::ReadIfChanged;
    const char* path = state.range(0) == 0 ? Files().full.c_str() : Files().Huge().c_str();
    FileSnapshot last;
    FileStamp stamp;
    // The window's first looks, until the stamp can be trusted (a minute at most).
    for (int look = 0; look < 600; ++look) {
        ReadIfChanged(path, stamp, last, stamp, settleSeconds);
        if (stamp.settled || settleSeconds != sorvane::settings::kStampSettleSeconds) break;
        ::usleep(100000);
    }
    bool changed = false;
    // One snapshot for every look, as the window keeps one: its buffer is reused.
    FileSnapshot now;
    {
        AllocationReport report(state);
        for (auto _ : state) {
            FileStamp nowStamp;
            if (ReadIfChanged(path, stamp, now, nowStamp, settleSeconds)) {
                changed |= !(now == last);
                stamp = nowStamp;
            }
            benchmark::DoNotOptimize(changed);
        }
    }
    if (changed) state.SkipWithError("a change was seen though none happened");
}

void BM_IdleFileCheck(benchmark::State& state) {
    IdleFileCheck(state, sorvane::settings::kStampSettleSeconds);
}
BENCHMARK(BM_IdleFileCheck)->ArgName("file")->DenseRange(0, 1);

void BM_IdleFileCheckUnsettled(benchmark::State& state) {
    // No change time is ever this old: the stamp never settles.
    IdleFileCheck(state, std::int64_t{1} << 40);
}
BENCHMARK(BM_IdleFileCheckUnsettled)->ArgName("file")->DenseRange(0, 1);

// The share of one core that the idle checks take at two checks a second,
// and what the shared saves add to the save of before, against one Load (CPU
// times, as the machine may be busy).
void PrintShares(const sorvane::bench::CpuTimeReporter& runs) {
    for (const char* run :
         {"BM_IdleFileCheck/file:0", "BM_IdleFileCheck/file:1", "BM_IdleFileCheckUnsettled/file:0",
          "BM_IdleFileCheckUnsettled/file:1"}) {
        if (const std::optional<double> idle = runs.Seconds(run)) {
            std::printf("%s: %.2f us, 2 checks a second = %.5f %% of a core\n", run, *idle * 1e6,
                        *idle * 2 * 100.0);
        }
    }
    const std::optional<double> load = runs.Seconds("BM_StoreLoad");
    const std::optional<double> before = runs.Seconds("BM_WindowSave/form:0");
    if (!load || !before) return;
    for (const char* form : {"1", "2", "3"}) {
        const std::optional<double> save = runs.Seconds(std::string("BM_WindowSave/form:") + form);
        if (!save) continue;
        std::printf("save form %s adds %.2f us to the save of before = %.2f Loads\n", form,
                    (*save - *before) * 1e6, (*save - *before) / *load);
    }
}

}  // namespace

int main(int argc, char** argv) { return sorvane::bench::RunBenchmarks(argc, argv, PrintShares); }
