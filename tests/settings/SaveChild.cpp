// Helper program of the settings tests on Windows, where a test cannot fork
// itself into a second process:
//   settings_save_child exit        ends at once (a process id that has gone)
//   settings_save_child wait        waits until it is killed (a running one)
//   settings_save_child save NAME   saves version after version until it is
//                                   killed, to the path and with the progress
//                                   kept in the shared memory named NAME
#include <windows.h>

#include <cstring>
#include <string>

#include "settings/COrunInf.h"
#include "tests/settings/SaveChild.h"
#include "tests/settings/SaveVersions.h"

namespace {

using sorvane::settings::testing::ChildShared;

int SaveUntilKilled(const char* name) {
    HANDLE mapping = ::OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (mapping == nullptr) return 2;
    auto* shared =
        static_cast<ChildShared*>(::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (shared == nullptr) return 2;
    const std::vector<std::string> keys = sorvane::settings::testing::VersionKeys();
    COrunInf inf;
    // Gives up after many saves, should no kill come.
    for (int i = 0; i < 100000; ++i) {
        const int32_t next = shared->progress.started + 1;
        sorvane::settings::testing::SetVersion(inf, keys, next);
        shared->progress.started = next;
        if (!inf.Save(shared->path)) return 3;
        shared->progress.finished = next;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "exit") return 0;
    if (mode == "wait") {
        ::Sleep(INFINITE);
        return 0;
    }
    if (mode == "save" && argc > 2) return SaveUntilKilled(argv[2]);
    return 1;
}
