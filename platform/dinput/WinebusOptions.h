// The options of Wine's joystick bus driver (winebus) that change how the
// game sees its pads, as a prefix's system.reg holds them, read the way
// Wine's own registry loader reads that file and winebus reads its key.
//
// The driver's key is System\CurrentControlSet\Services\winebus. Prefixes
// made by Wine 10.0 and later keep CurrentControlSet as a link to
// ControlSet001, so the values stand under that name there. The file is
// read as bytes, never written; a file that is missing, unreadable, not a
// regular file, huge or not a Wine registry leaves every default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A system.reg larger than this is not read (Wine's defaults then hold).
inline constexpr std::size_t kMaxRegistryBytes = 32u << 20;

/// The registry is read through one buffer of this size, whatever its size
/// (a prefix's system.reg is 1.5 MB and more). A longer line is read in
/// pieces: its first piece decides what it is and holds any name or number
/// read here; only a hex value's continuation is looked for to its end.
inline constexpr std::size_t kRegistryReadBytes = 64u << 10;

/// Device keys (Devices\VVVV[/PPPP]) beyond this many are not read.
inline constexpr std::size_t kMaxWinebusDeviceKeys = 256;

struct WinebusOptions {
    /// "Map Controllers" (default 1): pads SDL knows as game controllers
    /// reach the game as a gamepad of 10 buttons.
    bool map_controllers = true;
    /// "Enable SDL" (default 1): 0 starts Wine's udev bus instead, whose
    /// numbering this tool does not model.
    bool enable_sdl = true;
    /// "DisableHidraw" (default 0, Wine 9.1 on): no pad goes through hidraw.
    bool disable_hidraw = false;
    /// "EnableHidraw" (Wine 9.1 on): pads listed as VVVV:PPPP that go
    /// through hidraw.
    struct Id {
        std::uint16_t vendor = 0;
        std::uint16_t product = 0;
        friend bool operator==(const Id&, const Id&) = default;
    };
    std::vector<Id> enable_hidraw;
    /// "Hidraw" of the keys Devices\VVVV and Devices\VVVV/PPPP (Wine 10.13
    /// on): whether a vendor's or a pad's hidraw path is used. In the order
    /// winebus consults them: by vendor, a pad's own key before its vendor's.
    struct DeviceRule {
        std::uint16_t vendor = 0;
        std::int32_t product = -1;  // -1: the whole vendor
        bool hidraw = false;
        friend bool operator==(const DeviceRule&, const DeviceRule&) = default;
    };
    std::vector<DeviceRule> devices;

    friend bool operator==(const WinebusOptions&, const WinebusOptions&) = default;
};

/// The options held by the registry text `system_reg` (the bytes of a
/// prefix's system.reg). A value counts as winebus counts it: a DWORD
/// option only as a REG_DWORD of four bytes (any other type, or a value
/// Wine's loader found malformed, leaves the default; 0 is off, anything else
/// on); the last of several lines for one value wins, as in Wine.
WinebusOptions RegistryWinebusOptions(std::string_view system_reg);

/// RegistryWinebusOptions for `prefix`/system.reg; the defaults for an
/// empty prefix and for a file that cannot be read whole within
/// kMaxRegistryBytes or is not a regular file. Opens the file read-only and
/// never waits on it.
WinebusOptions PrefixWinebusOptions(const std::string& prefix);
