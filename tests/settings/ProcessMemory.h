// The memory this process holds, from /proc/self/status (Linux): what a test
// reads around an operation to see that it stays flat whatever the file.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace sorvane::settings::testing {

/// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); nothing when it
/// cannot be read.
inline std::optional<std::int64_t> StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) != 0) continue;
        return std::stoll(line.substr(field.size() + 1));
    }
    return std::nullopt;
}

/// Starts the peak (VmHWM) afresh at what the process holds now, so that a
/// later peak is the operation's own; false when the kernel does not let it.
inline bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

/// How much a peak may lie above the memory before: a few MiB for what the
/// reading keeps (a snapshot is at most 1 MiB, two may live at once), more
/// under AddressSanitizer, which keeps freed blocks in quarantine.
#if defined(__SANITIZE_ADDRESS__)  // g++
#define SORVANE_TEST_UNDER_ASAN 1
#elif defined(__has_feature)  // clang
#if __has_feature(address_sanitizer)
#define SORVANE_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(SORVANE_TEST_UNDER_ASAN)
inline constexpr std::int64_t kFlatMemoryKiB = 96 * 1024;
#else
inline constexpr std::int64_t kFlatMemoryKiB = 8 * 1024;
#endif

}  // namespace sorvane::settings::testing
