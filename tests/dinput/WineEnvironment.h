// Test helpers for the Wine prefix the joypad layer looks for: temporary
// folders, and a game folder (current directory) with WINEPREFIX and HOME
// set for the length of a test and put back afterwards.
#pragma once

#include <optional>
#include <string>

/// A new empty folder under the system's temporary folder, removed with
/// everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    /// Creates folder `relative` (and its parents) inside; returns its path.
    std::string MakeFolder(const std::string& relative) const;
    /// Writes `bytes` to file `relative` inside; returns its path.
    std::string WriteFile(const std::string& relative, const std::string& bytes) const;
    /// Makes `relative` a prefix: a drive_c folder and a system.reg with `bytes`.
    std::string MakePrefix(const std::string& relative, const std::string& system_reg) const;

private:
    std::string path_;
};

/// Runs a test in game folder `folder` with WINEPREFIX and HOME as given
/// (nothing: unset); the previous directory and variables come back on
/// destruction.
class ScopedGameFolder {
public:
    ScopedGameFolder(const std::string& folder, std::optional<std::string> wineprefix,
                     std::optional<std::string> home);
    ~ScopedGameFolder();
    ScopedGameFolder(const ScopedGameFolder&) = delete;
    ScopedGameFolder& operator=(const ScopedGameFolder&) = delete;

private:
    std::string previous_folder_;
    std::optional<std::string> previous_wineprefix_;
    std::optional<std::string> previous_home_;
};

/// A Wine registry file whose winebus key holds `value_line` (for example
/// "\"Map Controllers\"=dword:00000000"), among other keys and values.
std::string SystemRegWithBusValue(const std::string& value_line);

/// Keeps the prefix's defaults (no prefix anywhere) for a test: an empty
/// game folder, WINEPREFIX naming a folder without system.reg.
class DefaultWineEnvironment {
public:
    DefaultWineEnvironment();

private:
    TempFolder folder_;
    ScopedGameFolder scope_;
};
