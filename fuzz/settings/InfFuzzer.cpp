// Fuzzes the settings file store: loads arbitrary bytes as a file, saves,
// reloads and saves again, and checks that the tables stay within their
// limits and that what Save writes reads back to exactly the same file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/COrunInf.h"

namespace {

// Aborts instead of returning an error, so that libFuzzer sees a crash and keeps the input that
// broke the check.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Taking the array by reference keeps its length in the type: sizeof is the full 256 bytes, and
// the search stops there even when no terminator exists.
bool Terminated(const char (&text)[256]) { return std::memchr(text, '\0', sizeof text) != nullptr; }

// Files of this process, in a directory of its own that is removed at exit.
// Memory-backed when possible, since every save flushes to disk.
class Workspace {
public:
    Workspace() {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/sorvane-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern must be a writable string and is
        // copied into dir_ only afterwards.
        Require(::mkdtemp(pattern.data()) != nullptr, "temporary directory created");
        dir_ = pattern;
        input = dir_ + "/input.inf";
        first = dir_ + "/first.inf";
        second = dir_ + "/second.inf";
    }
    ~Workspace() {
        // rmdir removes only an empty directory, so the files go first; unlinking one that was
        // never written merely fails.
        for (const std::string* file : {&input, &first, &second}) ::unlink(file->c_str());
        ::rmdir(dir_.c_str());
    }

    std::string input, first, second;

private:
    std::string dir_;
};

// Made on the first input and shared by all later ones, which overwrite the same three files.
Workspace& Files() {
    static Workspace workspace;
    return workspace;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    // O_TRUNC matters because the path is reused: without it a shorter input would keep the tail
    // of a longer earlier one.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(fd >= 0, "input file opened");
    // write may take fewer bytes than asked, so the rest is offered again; an empty input skips
    // the loop and leaves an empty file.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        Require(n > 0, "input file written");
        data += n;
        size -= static_cast<size_t>(n);
    }
    ::close(fd);
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    Require(file != nullptr, "saved file opened");
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

// The counts are checked before they bound the loops below. Section 0 holds items that stand
// before any header and has no name to check, hence the loop over names from 1.
void CheckLimits(const COrunInf& inf) {
    Require(inf.ItemCount >= 0 && inf.ItemCount <= COrunInf::kMaxItems, "item count");
    Require(inf.SectionCount >= 1 && inf.SectionCount <= COrunInf::kMaxSections, "section count");
    Require(inf.CurrentSection >= 0 && inf.CurrentSection < inf.SectionCount, "current section");
    for (int32_t i = 0; i < inf.ItemCount; ++i) {
        const InfItem& item = inf.Items[i];
        Require(item.Section >= 0 && item.Section < inf.SectionCount, "item section");
        Require(Terminated(item.Key) && Terminated(item.Value), "item texts terminated");
    }
    for (int32_t s = 1; s < inf.SectionCount; ++s) {
        Require(Terminated(inf.SectionNames[s]), "section name terminated");
    }
    Require(Terminated(inf.LastMessage), "message terminated");
}

// Both stores must have passed CheckLimits, since strcmp relies on the terminators. Equal counts
// come first, as a's counts also index b.
void RequireSameContents(const COrunInf& a, const COrunInf& b) {
    Require(a.ItemCount == b.ItemCount && a.SectionCount == b.SectionCount &&
                a.CurrentSection == b.CurrentSection,
            "reloaded counts");
    for (int32_t i = 0; i < a.ItemCount; ++i) {
        Require(a.Items[i].Section == b.Items[i].Section &&
                    std::strcmp(a.Items[i].Key, b.Items[i].Key) == 0 &&
                    std::strcmp(a.Items[i].Value, b.Items[i].Value) == 0,
                "reloaded item");
    }
    for (int32_t s = 1; s < a.SectionCount; ++s) {
        Require(std::strcmp(a.SectionNames[s], b.SectionNames[s]) == 0, "reloaded section name");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Workspace& files = Files();
    WriteFile(files.input, data, size);

    COrunInf inf;
    // Any bytes at all must load; a complaint in LastMessage is allowed here, but not for the file
    // Save wrote.
    Require(inf.Load(files.input.c_str()), "input loaded");
    CheckLimits(inf);
    // Every header read becomes the current section.
    Require(inf.CurrentSection == inf.SectionCount - 1, "current section is the last read");
    int32_t number = 0;
    // The result is ignored because the value may be no number; the call only has to cope with
    // arbitrary text.
    if (inf.ItemCount > 0) inf.ReadInt(number, inf.Items[0].Key);
    Require(inf.Save(files.first.c_str()), "first save");
    const std::string first = ReadFile(files.first);

    // What Save wrote reads back whole, to the same store and the same file.
    COrunInf again;
    Require(again.Load(files.first.c_str()), "first save loaded");
    CheckLimits(again);
    Require(again.LastMessage[0] == '\0', "saved file read without complaint");
    RequireSameContents(inf, again);
    Require(again.Save(files.second.c_str()), "second save");
    Require(ReadFile(files.second) == first, "second save equals the first");

    // A written number survives a save and a reload.
    const auto value = static_cast<int32_t>(size * 2654435761u);
    int32_t before = again.ItemCount;
    bool rewritten = again.WriteInt("SHOT", value);
    // False with an unchanged count means no item was added, as when the table is full, so there
    // is nothing to read back.
    if (rewritten || again.ItemCount == before + 1) {
        Require(again.Save(files.second.c_str()), "save after a write");
        COrunInf third;
        Require(third.Load(files.second.c_str()), "written file loaded");
        Require(third.ReadInt(number, "SHOT") && number == value, "written number read back");
    }
    return 0;
}
