// Fuzzes the save's three-way merge (SettingsMerge) as the window runs it: a
// base file (what the window loaded), the file another program left on disk
// and the user's changes, all taken from the input; the merged record is
// saved for real and read back. Checks that what was written reads back
// whole, that every setting the user changed has the user's value, that
// every other setting has the value the window read from the other
// program's file, and that the other program's items (all but the first
// item of each setting's key, which every save rewrites) and sections keep
// their bytes and their order.
//
// Input: flags in as many bytes as n + 6 bits take, n being the number of
// rows (three bytes for 18 rows), the lowest bit of the first byte first:
// bit i < n set when the user changed setting i of kGameSettingFields; bits
// n and n+1 the state of the base and n+2 and n+3 the state of the other
// program's file (0 read whole, 1 absent, 2 a read error after the bytes,
// 3 cannot be opened); bits n+4 and n+5 whether the file changes
// once more right before the save replaces it, so that the save merges
// again: 0 not, 1 to bytes of the input, 2 it is removed, 3 the base's
// bytes are put back. Then one byte per changed setting, its new value as a
// signed byte. Then two bytes (little-endian) giving the base's length, the
// base, and the other program's file; when the file changes once more to
// bytes of the input, that file is given as a length and bytes too, and the
// rest is the file at the second look.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/COrunInf.h"
#include "settings/GameSettings.h"
#include "settings/InfWriter.h"
#include "settings/ReplaceCheck.h"
#include "settings/SettingsMerge.h"
#include "settings/SettingsSnapshot.h"

using sorvane::settings::FileSnapshot;
using sorvane::settings::SettingsMerge;

namespace {

constexpr std::size_t kFields = kGameSettingFields.size();
// The flags of the input: one per row, then three fields of two bits each.
constexpr std::size_t kFlagBytes = (kFields + 6 + 7) / 8;
static_assert(kFlagBytes <= sizeof(uint64_t), "the flags fit one word");

// The save writes Sorvane.inf in the current directory: each input is saved
// in a directory of this process, memory-backed when possible since every
// save flushes to disk, and removed at exit, or when an invariant breaks,
// with whatever a save left there. The fuzzer itself stays where it was
// started (its corpus and crash files may be given relative to it).
std::string workspace;

void RemoveWorkspace() {
    if (workspace.empty()) return;
    if (DIR* dir = ::opendir(workspace.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") ::unlink((workspace + "/" + name).c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(workspace.c_str());
    workspace.clear();
}

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    RemoveWorkspace();
    std::abort();
}

const std::string& Workspace() {
    if (workspace.empty()) {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr ? base : "/tmp") + "/sorvane-fuzz-merge-XXXXXX";
        Require(::mkdtemp(pattern.data()) != nullptr, "temporary directory created");
        workspace = pattern;
        std::atexit(RemoveWorkspace);
    }
    return workspace;
}

// The directory the fuzzer was started in, opened once.
int startDirectory = -1;

// Works in `dir` for its lifetime.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) {
        if (startDirectory < 0) startDirectory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        Require(startDirectory >= 0 && ::chdir(dir.c_str()) == 0,
                "moved into the temporary directory");
    }
    ~InDirectory() { Require(::fchdir(startDirectory) == 0, "moved back"); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
};

// Takes the input apart front to back; short input reads as zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    uint8_t Byte() {
        if (rest_.empty()) return 0;
        const auto byte = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }
    std::string_view Counted() {
        const std::size_t wanted = Byte() | (std::size_t{Byte()} << 8);
        const std::size_t length = wanted % (rest_.size() + 1);
        const std::string_view bytes = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return bytes;
    }
    std::string_view Rest() { return std::exchange(rest_, {}); }

private:
    std::string_view rest_;
};

FileSnapshot Snapshot(unsigned state, std::string_view bytes) {
    switch (state & 3u) {
        case 0:
            return {FileSnapshot::State::kRead, std::string(bytes)};
        case 1:
            return {FileSnapshot::State::kAbsent, ""};
        case 2:
            return {FileSnapshot::State::kReadError, std::string(bytes)};
        default:
            return {FileSnapshot::State::kCannotOpen, ""};
    }
}

bool HasBytes(const FileSnapshot& file) {
    return file.state == FileSnapshot::State::kRead ||
           file.state == FileSnapshot::State::kReadError;
}

// The file changed under the save: the first attempt is held back.
struct ChangedBeforeReplacing final : sorvane::settings::ReplaceCheck {
    bool MayReplace() override { return false; }
};

struct Item {
    int32_t section;
    std::string key;
    std::string value;
    bool operator==(const Item&) const = default;
};

int FieldIndex(const char* key) {
    for (std::size_t i = 0; i < kFields; ++i) {
        if (std::strcmp(kGameSettingFields[i].key, key) == 0) return static_cast<int>(i);
    }
    return -1;
}

std::vector<Item> ItemsOf(const COrunInf& inf) {
    std::vector<Item> items;
    for (int32_t i = 0; i < inf.ItemCount; ++i)
        items.push_back({inf.Items[i].Section, inf.Items[i].Key, inf.Items[i].Value});
    return items;
}

// The items a save rewrites: the first of each setting's key, in
// store order and any section.
std::vector<bool> Rewritten(const std::vector<Item>& items) {
    std::array<bool, kFields> seen{};
    std::vector<bool> rewritten(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int field = FieldIndex(items[i].key.c_str());
        if (field < 0 || seen[static_cast<std::size_t>(field)]) continue;
        seen[static_cast<std::size_t>(field)] = true;
        rewritten[i] = true;
    }
    return rewritten;
}

std::vector<std::string> SectionNames(const COrunInf& inf) {
    std::vector<std::string> names;
    for (int32_t s = 1; s < inf.SectionCount; ++s) names.emplace_back(inf.SectionNames[s]);
    return names;
}

}  // namespace

// libFuzzer writes an input that broke something into its current
// directory, which is the temporary one while an input runs: unless told
// otherwise, it writes into the directory the fuzzer was started in.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) return 0;
    }
    std::array<char, 4096> here{};
    if (::getcwd(here.data(), here.size()) == nullptr) return 0;
    static std::string prefix = std::string("-artifact_prefix=") + here.data() + "/";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.push_back(prefix.data());
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InDirectory inWorkspace(Workspace());
    Input input(data, size);
    uint64_t flags = 0;
    for (std::size_t i = 0; i < kFlagBytes; ++i) flags |= uint64_t{input.Byte()} << (8 * i);
    std::array<bool, kFields> userChanged{};
    std::array<int32_t, kFields> userValue{};
    for (std::size_t i = 0; i < kFields; ++i) {
        userChanged[i] = (flags >> i & 1u) != 0;
        if (userChanged[i]) userValue[i] = static_cast<int8_t>(input.Byte());
    }
    const auto states = static_cast<unsigned>(flags >> kFields);
    const unsigned secondLookKind = states >> 4 & 3u;
    const bool secondLook = secondLookKind != 0;
    const FileSnapshot base = Snapshot(states, input.Counted());
    const FileSnapshot first =
        Snapshot(states >> 2, secondLookKind == 1 ? input.Counted() : input.Rest());
    FileSnapshot second = Snapshot(states >> 2, input.Rest());
    if (secondLookKind == 2) second = FileSnapshot{FileSnapshot::State::kAbsent, ""};
    if (secondLookKind == 3) second = base;

    // The window's start: the base loaded, and what it showed remembered.
    COrunInf inf;
    GameSettings settings;
    LoadGameSettings(base, inf, settings);
    SettingsMerge merge;
    merge.SetBase(base);
    merge.SetShown(settings);
    GameSettings wanted = settings;
    for (std::size_t i = 0; i < kFields; ++i) {
        if (userChanged[i]) wanted.*kGameSettingFields[i].field = userValue[i];
    }

    // The save: another program's change is merged; a change right before
    // the rename holds the save back and starts the merge again.
    const FileSnapshot& now = secondLook ? second : first;
    if (secondLook) {
        merge.Prepare(first, wanted, false, inf, settings);
        ChangedBeforeReplacing changed;
        Require(!SaveGameSettings(inf, settings, &changed), "a held-back save reports no success");
    }
    // What the save builds on when it does not load the file now.
    const std::vector<Item> storeBefore = ItemsOf(inf);
    const std::vector<std::string> sectionsBefore = SectionNames(inf);
    const bool merged = merge.Prepare(now, wanted, secondLook, inf, settings);
    Require(merged == merge.ChangedByAnother(now), "merged when another program wrote");
    const bool saved = SaveGameSettings(inf, settings);
    Require(saved || inf.ItemCount == COrunInf::kMaxItems, "a save fails only on a full table");

    // What was written is what the window takes as its new base.
    const FileSnapshot written = sorvane::settings::ReadSnapshot(kSettingsFileName);
    Require(written.state == FileSnapshot::State::kRead, "the saved file is read");
    Require(written.bytes == sorvane::settings::InfText(inf), "the new base is what was written");

    COrunInf reloaded;
    GameSettings read;
    const SettingsLoad load = LoadGameSettings(written, reloaded, read);
    Require(load.file == SettingsFileRead::kWhole, "what was written reloads whole");
    Require(sorvane::settings::InfText(reloaded) == written.bytes, "the reload writes the same");

    // The values the other program left, where the user changed nothing.
    COrunInf theirs;
    GameSettings theirValues;
    if (merged) LoadGameSettings(now, theirs, theirValues);
    if (saved) {
        for (std::size_t i = 0; i < kFields; ++i) {
            const auto field = kGameSettingFields[i].field;
            const bool changed = wanted.*field != merge.Shown().*field;
            const int32_t expected = !merged || changed ? wanted.*field : theirValues.*field;
            Require(read.*field == expected,
                    changed ? "a setting the user changed has the user's value"
                            : "a setting the user did not change keeps the file's value");
        }
    }

    // The other program's items and sections keep their bytes and their
    // places in the store; the save only rewrites the first item of each
    // setting's key (moving it under the last header) and adds the keys
    // that are missing there.
    const bool fromNow = merged || (secondLook && HasBytes(now));
    if (fromNow && !merged) LoadGameSettings(now, theirs, theirValues);
    const std::vector<Item> source = fromNow ? ItemsOf(theirs) : storeBefore;
    const std::vector<bool> rewritten = Rewritten(source);
    const std::vector<Item> items = ItemsOf(inf);
    Require(items.size() >= source.size(), "no item is lost");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i < source.size() && !rewritten[i]) {
            Require(items[i] == source[i], "every other item keeps its bytes, section and place");
            continue;
        }
        Require(FieldIndex(items[i].key.c_str()) >= 0 &&
                    (i >= source.size() || items[i].key == source[i].key),
                "a save writes only the settings' keys");
        Require(items[i].section == inf.CurrentSection,
                "a written key stands under the last header");
    }
    Require(SectionNames(inf) == (fromNow ? SectionNames(theirs) : sectionsBefore),
            "every section keeps its header");

    // The file holds the store section by section, each in store order.
    std::vector<Item> bySection = items;
    std::stable_sort(bySection.begin(), bySection.end(),
                     [](const Item& a, const Item& b) { return a.section < b.section; });
    Require(ItemsOf(reloaded) == bySection, "the file reloads to the saved store");
    Require(SectionNames(reloaded) == SectionNames(inf), "the file reloads every section");
    return 0;
}
