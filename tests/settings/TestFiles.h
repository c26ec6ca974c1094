// File helpers for the settings tests: a private temporary directory per
// test, whole-file reads and writes, and the fixture folder. They work alike
// on POSIX systems and on Windows.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <system_error>

namespace sorvane::settings::testing {

inline std::string FixturePath(const std::string& name) {
    return std::string(SORVANE_SETTINGS_TEST_DATA) + "/" + name;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh directory, removed with everything in it when the object goes.
// Made without mkdtemp, which Windows lacks: a random name is tried until
// create_directory makes a new directory (it reports an existing one).
class TempDir {
public:
    TempDir() {
        static std::atomic<unsigned> made{0};
        std::mt19937_64 random(static_cast<std::uint64_t>(
                                   std::chrono::steady_clock::now().time_since_epoch().count()) +
                               made++);
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                base / ("sorvane-settings-" + std::to_string(random() % 1000000000000ULL));
            std::error_code error;
            if (!std::filesystem::create_directory(candidate, error)) continue;
            // Private, as mkdtemp makes it; a folder other users could write
            // to would change what the save tests see.
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
            path_ = candidate.string();
        }
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Names of the directory's entries, so a test can see stray files.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::string path_;
};

#if !defined(_WIN32)
inline mode_t PermissionsOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}
#endif

}  // namespace sorvane::settings::testing
