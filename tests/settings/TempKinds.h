// Runs settings tests under either way of making the temporary file of a
// save: unnamed where the file system allows it, or named as the fallback.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "settings/AtomicFile.h"

namespace sorvane::settings::testing {

// Sets the kind for its lifetime and then restores the previous one.
class TempKindScope {
public:
    explicit TempKindScope(AtomicFile::TempKind kind) : previous_(AtomicFile::SetTempKind(kind)) {}
    ~TempKindScope() { AtomicFile::SetTempKind(previous_); }
    TempKindScope(const TempKindScope&) = delete;
    TempKindScope& operator=(const TempKindScope&) = delete;

private:
    AtomicFile::TempKind previous_;
};

inline const auto kBothTempKinds =
    ::testing::Values(AtomicFile::TempKind::kUnnamedFirst, AtomicFile::TempKind::kNamedOnly);

inline std::string TempKindName(AtomicFile::TempKind kind) {
    return kind == AtomicFile::TempKind::kUnnamedFirst ? "UnnamedFile" : "NamedFile";
}

inline std::string TempKindCaseName(
    const ::testing::TestParamInfo<AtomicFile::TempKind>& testInfo) {
    return TempKindName(testInfo.param);
}

// True when a save into `dir` gets an unnamed temporary file. Call it before
// placing leftovers in `dir`: opening removes those of dead processes.
inline bool UnnamedFilesIn(const std::string& dir) {
    TempKindScope scope(AtomicFile::TempKind::kUnnamedFirst);
    AtomicFile probe;
    return probe.Open((dir + "/probe.inf").c_str()) == AtomicFile::Status::kOk && probe.Unnamed();
}

}  // namespace sorvane::settings::testing
